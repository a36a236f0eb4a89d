/*
 * Turns the members list's filter panel, quick search and category numbers into filter conditions
 * or count queries, works out the fee year, and builds mailto links for writing to members. The
 * conditions are plain FilterCondition values for the list query builder. Only
 * activate_member_filter touches the database before producing them: it runs the paid-membership
 * selection that sets the pravo_hlasovat mark the condition then filters on. The e-mail helpers
 * pass a "; "-joined list from collect_email_addresses into posli_email_url, which splits it at
 * the first semicolon.
 */
#include "members/member_list.h"

#include "core/base/interaction.h"
#include "core/base/report.h"
#include "core/settings/settings.h"
#include "members/member_selections.h"

namespace velmora {

namespace {

// An equality test on a flag column. Passing false is used only for "member of no section".
FilterCondition is_set(const char *field, bool value = true) { return {QString::fromLatin1(field), FilterCondition::Equal, value}; }

// The three roles of a section in the panel's order: inštruktor, žiak, pilot.
void add_role(QList<FilterCondition> &out, int choice, const char *section)
{
    // A choice outside 0..2, such as -1 for none, adds nothing.
    if (choice < 0 || choice > 2) return;
    static const char *const kPrefixes[] = {"i_", "z_", "p_"};
    // Example: choice 1 with section "bmoto" adds z_bmoto = true.
    out.append({QLatin1String(kPrefixes[choice]) + QLatin1String(section), FilterCondition::Equal, true});
}

// Leaves only "@" unencoded. Every other reserved character, such as "?", "&" or ";", is escaped,
// so it cannot start a header in the mailto link.
QByteArray encoded(const QString &text) { return QUrl::toPercentEncoding(text, "@"); }

}  // namespace

bool ensure_members_right()
{
    if (has_right(kRightMembers)) return true;
    show_message_box(QString::fromUtf8(kNoMembersRight), QString::fromUtf8(kMembersCaption), kError);
    return false;
}

int member_fee_year(const QDate &today, bool predoslyRok) { return today.year() - (predoslyRok ? 1 : 0); }

int member_fee_year() { return member_fee_year(current_date(), settings().predosly_rok); }

QString unpaid_fees_caption(int year) { return QStringLiteral("Nezaplatené členské za rok ") + QString::number(year); }

// Keys are lower-case column names. A column not listed here gets no kind from this table.
QHash<QString, ColumnKind> member_column_kinds()
{
    QHash<QString, ColumnKind> kinds;
    for (const char *f : {"id", "id_osoba", "pohlavie"}) kinds.insert(QString::fromLatin1(f), ColumnKind::Number);
    for (const char *f : {"datum_narodenia", "clen_od"}) kinds.insert(QString::fromLatin1(f), ColumnKind::Date);
    kinds.insert(QStringLiteral("konto"), ColumnKind::Money);
    for (const char *f : {"junior",
                          "aktivny_zaznam",
                          "prislusnost_moto",
                          "prislusnost_bezmoto",
                          "prislusnost_balon",
                          "prislusnost_para",
                          "prislusnost_aeromodel",
                          "prislusnost_zavesne_lietanie",
                          "vlekar",
                          "i_moto",
                          "z_moto",
                          "p_moto",
                          "i_bmoto",
                          "z_bmoto",
                          "p_bmoto",
                          "i_balon",
                          "z_balon",
                          "p_balon",
                          "v_minuse",
                          "pravo_hlasovat"})
        kinds.insert(QString::fromLatin1(f), ColumnKind::Bool);
    return kinds;
}

QList<FilterCondition> member_filter_conditions(const MemberFilterChoices &c)
{
    QList<FilterCondition> out;
    // The type itself is not compared here. select_paid_membership must already have marked the
    // matching members in pravo_hlasovat.
    if (!c.membershipType.isEmpty()) out.append(is_set("pravo_hlasovat"));
    // Any other value, such as -1 for both, adds no gender condition.
    if (c.pohlavie == 0 || c.pohlavie == 1) out.append({QStringLiteral("pohlavie"), FilterCondition::Equal, c.pohlavie});
    const struct {
        bool chosen;
        const char *field;
    } flags[] = {{c.para, "prislusnost_para"},
                 {c.aeromodel, "prislusnost_aeromodel"},
                 {c.zavesne, "prislusnost_zavesne_lietanie"},
                 {c.aktivny, "aktivny_zaznam"},
                 {c.moto, "prislusnost_moto"},
                 {c.bezmoto, "prislusnost_bezmoto"},
                 {c.balon, "prislusnost_balon"},
                 {c.vlekar, "vlekar"},
                 {c.junior, "junior"},
                 {c.vMinuse, "v_minuse"}};
    // Each chosen flag adds an "= true" condition, in the order of the table above.
    for (const auto &f : flags)
        if (f.chosen) out.append(is_set(f.field));
    // Requires all six section flags to be false.
    if (c.bezPrislusnosti) {
        for (const char *f : {"prislusnost_para", "prislusnost_aeromodel", "prislusnost_zavesne_lietanie", "prislusnost_bezmoto",
                              "prislusnost_moto", "prislusnost_balon"})
            out.append(is_set(f, false));
    }
    // Role conditions come last. The section names match the i_/z_/p_ columns listed in
    // member_column_kinds.
    add_role(out, c.rolaMoto, "moto");
    add_role(out, c.rolaBezmoto, "bmoto");
    add_role(out, c.rolaBalon, "balon");
    return out;
}

bool activate_member_filter(const Db &db, const MemberFilterChoices &choices, QList<FilterCondition> *conditions)
{
    // The selection runs for the fee year before any condition is produced. On failure *conditions
    // is not touched.
    if (!choices.membershipType.isEmpty() && !select_paid_membership(db, choices.membershipType, member_fee_year())) return false;
    *conditions = member_filter_conditions(choices);
    return true;
}

QList<FilterCondition> member_quick_search(const QString &text)
{
    // An empty text gives no condition, so the whole list shows.
    if (text.isEmpty()) return {};
    return {{QStringLiteral("priezvisko"), FilterCondition::StartsWithNoCase, text}};
}

// Example: n = 7 gives group 1 (prislusnost_moto) and column 2, so the query is moto section
// members with pohlavie = 1. With n = 1 there is no WHERE clause at all, and with n = 16 the
// conditions are balloon section and junior.
int daj_pocet(const Db &db, int n)
{
    if (n < 1 || n > 16) return 0;
    // Entry 0 is null, so group 0 adds no section condition.
    static const char *const kGroups[] = {nullptr, "prislusnost_moto", "prislusnost_bezmoto", "prislusnost_balon"};
    const int group = (n - 1) / 4;
    const int column = (n - 1) % 4;
    QStringList where;
    QVariantList params;
    if (kGroups[group]) {
        where << QLatin1String(kGroups[group]) + QStringLiteral(" = ?");
        params << true;
    }
    if (column == 1 || column == 2) {
        where << QStringLiteral("pohlavie = ?");
        // Column 1 becomes pohlavie 0 and column 2 becomes pohlavie 1.
        params << column - 1;
    } else if (column == 3) {
        where << QStringLiteral("junior = ?");
        params << true;
    }
    QString sql = QStringLiteral("SELECT count(*) FROM osoba");
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return int(int_of(db.scalar(sql, params)));
}

QString collect_email_addresses(const QStringList &kontaktEmails)
{
    QStringList found;
    // The only test is for "@": entries without one, including empty ones, are dropped, and the
    // order is kept.
    for (const QString &e : kontaktEmails)
        if (e.contains(u'@')) found.append(e);
    return found.join(QStringLiteral("; "));
}

QUrl posli_email_url(const QString &addressList)
{
    // The list uses "; " as separator, so mid(semicolon + 2) skips the semicolon and the space.
    // Example: "a@x; b@y; c@z" gives mailto a@x with bcc "b@y; c@z".
    const qsizetype semicolon = addressList.indexOf(u';');
    QByteArray url = "mailto:" + encoded(semicolon < 0 ? addressList : addressList.left(semicolon));
    // Only a list with a semicolon gets the bcc, subject and empty body; a single address gets a
    // bare mailto link.
    if (semicolon >= 0)
        url += "?bcc=" + encoded(addressList.mid(semicolon + 2)) +
               "&subject=" + encoded(QStringLiteral("Správa systému ") + QLatin1String(kProgramTitle)) + "&body=";
    // StrictMode makes QUrl reject malformed encoding instead of correcting it. Here every part
    // has already been percent-encoded.
    return QUrl::fromEncoded(url, QUrl::StrictMode);
}

bool posli_email(const QString &addressList) { return open_url(posli_email_url(addressList)); }

bool email_all_members(const QStringList &kontaktEmails)
{
    const QString list = collect_email_addresses(kontaktEmails);
    // With no address found, the user is told, no link is opened, and false is returned.
    if (list.isEmpty()) {
        show_message_box(QString::fromUtf8(kNoEmailAddresses), QLatin1String(kProgramTitle), kInformation);
        return false;
    }
    return posli_email(list);
}

QUrl member_email_url(const QString &kontaktEmail) { return QUrl::fromEncoded("mailto:" + encoded(kontaktEmail), QUrl::StrictMode); }

}  // namespace velmora
