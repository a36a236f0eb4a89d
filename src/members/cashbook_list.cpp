/*
 * Supplies the accounts list with its right check, the query and column kinds for the list
 * builder, the sort orders, the filter conditions, and the report and export names, and fills the
 * cash book with test rows. Every write here begins with ensure_accounts_right. The test generator
 * works in two steps: inside reads_before_write it checks that members exist and asks the
 * question, and only then does run_write insert kTestCashbookRowCount rows in one transaction. The
 * rows go straight into pokladna without change_member_balance, so member balances stay as they
 * were.
 */
#include "members/cashbook_list.h"

#include "core/base/interaction.h"
#include "core/settings/settings.h"
#include "members/balances.h"
#include "members/cashbook.h"
#include "members/random_pick.h"

namespace velmora {

namespace {

const QString kTestCaption = QStringLiteral("Vloženie testovacích dát");
const QString kTestQuestion = QStringLiteral(
    "Táto procedúra vloží cca 100 testovacích záznamov do pokladne.\rProcedúra neovplyvní stav kont členov.\rProcedúra "
    "nevkladá plný údaj pokladne.\rDôrazne upozorňujeme, že touto funkciou zasiahnete do vašich ostrých dát pokladne!!!\r"
    "Nepoužívajte túto funkciu, ak ste už začali zadávať ostré dáta do pokladne.\r\rTestovacie dáta odstránite z databázy "
    "použitím menu: \r° Databáza -> Nová -> Pre obdobie (ak už máte v databáze ostré dáta, ktoré chcete zachovať) alebo \r"
    "° Databáza -> Nová -> Prázdna (ak ste zadali fiktívne dáta do databázy).\r\rStlačte Áno, ak si prajete pridať "
    "záznamy.\rStlačte Nie, ak chcete prerušiť túto operáciu");

// A draw of 1..bound-1: a 0 is drawn again, as the original did.
int nonzero_below(int bound)
{
    // The drawn value is below bound, so narrowing it back to int loses nothing.
    return int(draw_until_found([&] { return qint64(random_below(bound)); }));
}

void write_test_row(const Db &db)
{
    // draw_until_found repeats random_member_id until it finds a member;
    // generate_test_cashbook_rows has already refused an empty osoba table before any row is
    // written.
    const qint64 member = draw_until_found([&] { return random_member_id(db); });
    // A whole-unit amount from 1 to 49, stored through Money::fromUnits.
    const int amount = nonzero_below(50);
    const int r1 = nonzero_below(100);
    const int r2 = nonzero_below(100);
    // Up to 1824 days before today, so the dates spread over about five years back.
    const QDate date = current_date().addDays(-random_below(1825));
    // r1 runs from 1 to 99, so 49 of its 99 values make the row an expense.
    const bool vydaj = r1 < 50;
    // za_let can only be set on an expense, and then for r2 from 1 to 79. The account, transfer
    // and fee flags are not written, which keeps the row out of every member's balance.
    db.insert(QStringLiteral("pokladna"), {{QStringLiteral("datum"), date_value(date)},
                                           {QStringLiteral("ID"), member},
                                           {QStringLiteral("suma"), money_value(Money::fromUnits(amount))},
                                           {QStringLiteral("vydaj"), vydaj},
                                           {QStringLiteral("za_let"), vydaj && r2 < 80}});
}

}  // namespace

bool ensure_accounts_right()
{
    if (has_right(kRightAccounts)) return true;
    show_message_box(QString::fromUtf8(kNoAccountsRight), QString::fromUtf8(kAccountsCaption), kError);
    return false;
}

void refresh_club_total_after_write(const Db &db)
{
    // Only DbError is caught; the club total text then waits for a later refresh, and the
    // committed or rolled-back write is not affected.
    try {
        refresh_club_total_text(db);
    } catch (const DbError &) {}
}

ListQuery cashbook_list_query(qint64 memberNumber)
{
    // The list reuses the accounts query's SQL and parameters, so both filter by member number in
    // the same way.
    const AccountsQuery a = accounts_list_query(memberNumber);
    ListQuery q;
    q.baseSql = a.sql;
    q.baseParams = a.params;
    q.kinds.insert(QStringLiteral("datum"), ColumnKind::Date);
    q.kinds.insert(QStringLiteral("suma"), ColumnKind::Money);
    for (const char *f : {"id_pokladna", "id", "id_sposob_platby", "id_typ_clenstva"})
        q.kinds.insert(QString::fromLatin1(f), ColumnKind::Number);
    for (const char *f : {"vydaj", "z_konta", "je_prevod", "je_clenske", "za_let"})
        q.kinds.insert(QString::fromLatin1(f), ColumnKind::Bool);
    // true sorts descending, so the highest id_pokladna, the newest row, comes first.
    if (settings().auto_zoradovanie) q.order = {{QStringLiteral("id_pokladna"), true}};
    return q;
}

QList<SortKey> cashbook_predefined_order() { return {{QStringLiteral("ID"), true}, {QStringLiteral("datum"), true}}; }

QList<FilterCondition> cashbook_flag_conditions(const CashbookFlagChoices &c)
{
    QList<FilterCondition> out;
    const auto flag = [&](bool checked, const char *field, bool value) {
        // Each checked box adds an equality test on a flag column; boxes that are not checked add
        // nothing.
        if (checked) out.append({QString::fromLatin1(field), FilterCondition::Equal, value});
    };
    flag(c.clenske, "je_clenske", true);
    flag(c.prevody, "je_prevod", true);
    flag(c.zaLet, "za_let", true);
    flag(c.vydaj, "vydaj", true);
    flag(c.prijem, "vydaj", false);
    return out;
}

QString name_for_member(const char *base, qint64 memberNumber)
{
    const QString name = QString::fromLatin1(base);
    // For example, ("pokladna_export", 12) gives "pokladna_export_12", while 0 or a negative
    // number leaves "pokladna_export".
    return memberNumber > 0 ? name + u'_' + QString::number(memberNumber) : name;
}

QString cashbook_report_name(qint64 windowMember) { return name_for_member("pokladna_export", windowMember); }

QString cashbook_export_name(qint64 memberNumber) { return name_for_member("export_pokladne", memberNumber); }

bool generate_test_cashbook_rows(const Db &db, const std::function<void(int)> &progress)
{
    if (!ensure_accounts_right()) return false;
    // Reported, not swallowed: a run that wrote nothing must not look like
    // one that worked.
    const WriteContext ctx{QString::fromLatin1(kCashbookWindow), QStringLiteral("testovacie data"), QString(), false};
    const bool wanted = reads_before_write(db, ctx, [&] {
        // The count is checked first, so the user is never asked about test data when no member
        // exists to own the rows.
        if (int_of(db.scalar(QStringLiteral("SELECT count(*) FROM osoba"))) == 0) {
            show_message_box(QStringLiteral("Nemôžem vykonať, žiadne osoby v databáze."), kTestCaption, kInformation);
            return false;
        }
        return show_message_box(kTestQuestion, kTestCaption, kQuestion) == kYes;
    });
    if (!wanted) return false;
    // The result is run_write's commit result; a failure in any row rolls back all rows written so
    // far in this run.
    return run_write(db, ctx, [&] {
        for (int i = 1; i <= kTestCashbookRowCount; ++i) {
            write_test_row(db);
            if (progress) progress(i);
        }
    });
}

}  // namespace velmora
