#pragma once
// The members list without its window: the filter panel and the quick search
// as conditions of the list SQL builder, the fee year, the member counts of
// the national report and the e-mail links to members.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "core/db/db.h"
#include "core/db/list_query.h"

namespace velmora {

inline constexpr const char *kMembersWindow = "z_clen";
inline constexpr const char *kMembersCaption = "Správa členov";
inline constexpr const char *kNoMembersRight = "Nemáte oprávnenie na správu členov.";
inline constexpr const char *kNoEmailAddresses = "Žiadne adresy elektronickej pošty neboli nájdené.";

// True with the members right; otherwise tells the user and gives false.
bool ensure_members_right();

// The fee year: this year, or last year with the setting predosly_rok.
int member_fee_year(const QDate &today, bool predoslyRok);
int member_fee_year();  // from the clock and the settings
// "Nezaplatené členské za rok " + year: the unpaid-fees button and its
// selection caption.
QString unpaid_fees_caption(int year);

// How the list shows, compares and sorts the columns of osoba (lower-case
// names); the filter's flags bind as Booleans only with these.
QHash<QString, ColumnKind> member_column_kinds();

// The choices of the filter panel. Roles: 0 inštruktor, 1 žiak, 2 pilot,
// -1 none; gender: 0 muž, 1 žena, -1 "OBIDVE".
struct MemberFilterChoices {
    QString membershipType;  // the type box; "" = none chosen
    int pohlavie = -1;
    bool para = false, aeromodel = false, zavesne = false;
    bool aktivny = false;
    bool moto = false, bezmoto = false, balon = false;
    bool vlekar = false, junior = false, vMinuse = false;
    bool bezPrislusnosti = false;  // member of no section
    int rolaMoto = -1, rolaBezmoto = -1, rolaBalon = -1;
};

// The panel's conditions, all joined by AND, in the order the panel adds
// them. A chosen membership type contributes the selection mark
// (pravo_hlasovat), which "Výber podľa členstva" must have set first. No
// condition means "Deaktivovať": the filter off and the panel reset to a
// default MemberFilterChoices.
QList<FilterCondition> member_filter_conditions(const MemberFilterChoices &choices);

// "Aktivovať": with a membership type chosen, runs "Výber podľa členstva"
// for the fee year first, then gives the panel's conditions. False when that
// selection failed (the user has been told; the filter stays as it was).
bool activate_member_filter(const Db &db, const MemberFilterChoices &choices, QList<FilterCondition> *conditions);

// The quick search: surnames that begin with the text, letters of either
// case, "%" and "_" taken literally. No condition for an empty text.
QList<FilterCondition> member_quick_search(const QString &text);

// The number of members of category n (1..16), inactive ones included:
// n = 4 × (group − 1) + column, groups all / motor / glider / balloon
// section, columns all / men / women / juniors. Any other n gives 0.
int daj_pocet(const Db &db, int n);

// E-mail --------------------------------------------------------------

// The addresses that contain "@", joined by "; " as "Všetkým" collects them.
QString collect_email_addresses(const QStringList &kontaktEmails);
// posli_email's link: the text before the first ";" after "mailto:", the
// rest in bcc with the subject "Správa systému Velmora". Every part is
// percent-encoded, so an address holding "?" or "&" adds no header.
QUrl posli_email_url(const QString &addressList);
bool posli_email(const QString &addressList);
// "Všetkým": the message when no address was found, else posli_email.
bool email_all_members(const QStringList &kontaktEmails);
// "Členovi": the member's address as it is stored.
QUrl member_email_url(const QString &kontaktEmail);

}  // namespace velmora
