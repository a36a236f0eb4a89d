#pragma once
// The accounts list ("Správa kont") without its window: its query for the
// list SQL builder, its two orders, the conditions of its filter check
// boxes, its file names and the "Test" button's rows.
#include <QList>
#include <QString>
#include <functional>

#include "core/db/db.h"
#include "core/db/list_query.h"

namespace velmora {

inline constexpr const char *kCashbookWindow = "z_pokladna";
inline constexpr const char *kAccountsCaption = "Správa kont";
inline constexpr const char *kNoAccountsRight = "Nemáte oprávnenie na správu kont.";

// True with the accounts right; otherwise tells the user and gives false.
bool ensure_accounts_right();
// After a write that changed balances, committed or rolled back: the club
// total text from what is stored now. A failure leaves the text for the
// next change to rewrite; the write itself stands.
void refresh_club_total_after_write(const Db &db);

// Every cash-book row, or one member's rows (by number), with the global
// date filter, the kinds of the columns, and the opening order: newest key
// first while auto_zoradovanie is set, else as stored.
ListQuery cashbook_list_query(qint64 memberNumber);
// "Zoradiť preddefinovane": pokladna.ID, then datum, both descending.
QList<SortKey> cashbook_predefined_order();

// The check boxes of the filter panel; each checked one adds its condition.
// "výdaj" and "príjem" together leave no row, as they always did.
struct CashbookFlagChoices {
    bool clenske = false;  // "členské poplatky"
    bool prevody = false;  // "prevody medzi kontami"
    bool zaLet = false;    // "len platby za lety"
    bool vydaj = false;    // "výdaj"
    bool prijem = false;   // "príjem"
};
QList<FilterCondition> cashbook_flag_conditions(const CashbookFlagChoices &choices);

// A report or export name: the base, in a one-member window + "_" + the
// member number (0 for all members leaves the base alone).
QString name_for_member(const char *base, qint64 memberNumber);
// "pokladna_export", in a one-member window + "_" + his number.
QString cashbook_report_name(qint64 windowMember);
// "export_pokladne", in a one-member window + "_" + the selected row's
// member number (pass 0 in the all-members window).
QString cashbook_export_name(qint64 memberNumber);

// "Test": the question, then 100 random rows in one transaction, none of
// them through an account, so no balance changes. progress is called after
// each row with the number written so far. True when written; a failure is
// reported.
inline constexpr int kTestCashbookRowCount = 100;
bool generate_test_cashbook_rows(const Db &db, const std::function<void(int)> &progress = {});

}  // namespace velmora
