#include "core/db/code_list.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Every code table as text, to compare before and after an editing run.
QStringList snapshot(const Db &db)
{
    QStringList all;
    for (const CodeListPage &p : code_list_pages()) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT kluc, id, text_ FROM %1 ORDER BY kluc").arg(p.table));
        while (q.next()) all << p.table + u'|' + q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString();
    }
    return all;
}

qint64 rows_with_text(const Db &db, const QString &table, const QString &text)
{
    return int_of(db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE text_ = ?").arg(table), {text}));
}

int page_of(const QString &table)
{
    for (int i = 0; i < code_list_pages().size(); ++i)
        if (code_list_pages()[i].table == table) return i;
    return -1;
}

int row_with_text(const CodeListTable &t, const QString &text)
{
    for (int r = 0; r < t.rowCount(); ++r)
        if (t.row(r).text == text) return r;
    return -1;
}

// Edits three pages: a new payment type, a renamed membership type and a
// deleted airfield.
void edit_three_pages(CodeListTable &t)
{
    t.open(page_of(QStringLiteral("typ_platby")));
    const int r = t.insert(t.rowCount());
    t.setField(r, kCodeIdColumn, QStringLiteral("3"));
    t.setField(r, kCodeTextColumn, QStringLiteral("poplatok"));
    t.post();
    t.open(page_of(QStringLiteral("typ_clenstva")));
    t.setField(row_with_text(t, QStringLiteral("riadny")), kCodeTextColumn, QStringLiteral("riadny člen"));
    t.post();
    t.open(page_of(QStringLiteral("letisko")));
    t.remove(row_with_text(t, QStringLiteral("LZOC")));
}

}  // namespace

class TestCodeList : public QObject {
    Q_OBJECT
private slots:
    void pagesNameEveryCodeTable()
    {
        test::TempClubDb club;
        QCOMPARE(code_list_pages().size(), 16);
        QCOMPARE(code_list_help_lines().size(), 32);
        QCOMPARE(code_list_help_lines().at(0), QStringLiteral("Typ platby "));
        QCOMPARE(code_list_help_lines().at(31), QStringLiteral("  napríklad 50 hodinová, 100 hodinová"));
        // Every page opens on the shipped database, whether its number column
        // is spelled id or ID.
        CodeListStore store(club.db(), CodeListMode::Immediate);
        CodeListTable t(store);
        for (int p = 0; p < 16; ++p) {
            t.open(p);
            QVERIFY2(t.rowCount() > 0, qPrintable(code_list_pages()[p].table));
            QVERIFY(!t.row(0).key.isNull());
            QVERIFY(!t.row(0).id.isNull());
        }
    }

    void transactionRunCommitsOnlyWhenConfirmed()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        const QStringList before = snapshot(db);
        // Cancelled, and ended by an error half-way: every table as it was.
        {
            CodeListStore store(db, CodeListMode::InTransaction);
            CodeListTable t(store);
            edit_three_pages(t);
            store.finish(false);
        }
        QCOMPARE(snapshot(db), before);
        try {
            CodeListStore store(db, CodeListMode::InTransaction);
            CodeListTable t(store);
            edit_three_pages(t);
            throw std::runtime_error("the editing ended");
        } catch (const std::runtime_error &) {}
        QCOMPARE(snapshot(db), before);
        QVERIFY(!db.inTransaction());
        // Confirmed: the edits of all three pages are stored together.
        {
            CodeListStore store(db, CodeListMode::InTransaction);
            CodeListTable t(store);
            edit_three_pages(t);
            store.finish(true);
        }
        QCOMPARE(rows_with_text(db, QStringLiteral("typ_platby"), QStringLiteral("poplatok")), 1);
        QCOMPARE(rows_with_text(db, QStringLiteral("typ_clenstva"), QStringLiteral("riadny člen")), 1);
        QCOMPARE(rows_with_text(db, QStringLiteral("letisko"), QStringLiteral("LZOC")), 0);
        QCOMPARE(snapshot(db).size(), before.size());
    }

    void visibilityToOthersFollowsTheMode()
    {
        test::TempClubDb club;
        Db other = club.openOther(QStringLiteral("other_pc"));
        for (const CodeListMode mode : {CodeListMode::Immediate, CodeListMode::InTransaction}) {
            CodeListStore store(club.db(), mode);
            CodeListTable t(store);
            t.open(page_of(QStringLiteral("letisko")));
            const int r = t.insert(0);
            t.setField(r, kCodeIdColumn, mode == CodeListMode::Immediate ? QStringLiteral("7") : QStringLiteral("8"));
            const QString name = mode == CodeListMode::Immediate ? QStringLiteral("LZTN") : QStringLiteral("LZPP");
            t.setField(r, kCodeTextColumn, name);
            t.post();
            // From the menu the post is stored at once; inside the dialog's
            // transaction nobody else sees it yet.
            QCOMPARE(rows_with_text(other, QStringLiteral("letisko"), name), mode == CodeListMode::Immediate ? 1 : 0);
            store.finish(false);
            // Not confirming takes back only what the transaction held.
            QCOMPARE(rows_with_text(other, QStringLiteral("letisko"), name), mode == CodeListMode::Immediate ? 1 : 0);
        }
        Db::close(QStringLiteral("other_pc"));
    }

    void refusedPostKeepsTheRowAndTheEditingGoesOn()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        CodeListStore store(db, CodeListMode::InTransaction);
        CodeListTable t(store);
        t.open(page_of(QStringLiteral("typ_letu")));
        // A post before the refused one must survive it.
        t.setField(0, kCodeTextColumn, QStringLiteral("školský"));
        t.post();
        const int r = t.insert(t.rowCount());
        t.setField(r, kCodeTextColumn, QStringLiteral("akrobatický"));
        // no number, a duplicate number, a number that is no number
        QVERIFY_THROWS_EXCEPTION(DbError, t.post());
        t.setField(r, kCodeIdColumn, QStringLiteral("1"));
        QVERIFY_THROWS_EXCEPTION(DbError, t.post());
        QCOMPARE(t.state(), CodeListTable::Insert);
        QCOMPARE(t.pendingRow(), r);
        QCOMPARE(t.row(r).text, QStringLiteral("akrobatický"));
        QVERIFY_THROWS_EXCEPTION(DbError, t.setField(r, kCodeIdColumn, QStringLiteral("tri")));
        QCOMPARE(t.row(r).id, QVariant(qint64(1)));
        // Moving on to another row posts first, so it is refused as well.
        QVERIFY_THROWS_EXCEPTION(DbError, t.setField(0, kCodeTextColumn, QStringLiteral("x")));
        QCOMPARE(t.row(0).text, QStringLiteral("školský"));
        // Corrected, it goes through within the same transaction.
        t.setField(r, kCodeIdColumn, QStringLiteral("3"));
        t.post();
        QCOMPARE(t.state(), CodeListTable::Browse);
        store.finish(true);
        QCOMPARE(rows_with_text(db, QStringLiteral("typ_letu"), QStringLiteral("akrobatický")), 1);
        QCOMPARE(rows_with_text(db, QStringLiteral("typ_letu"), QStringLiteral("školský")), 1);
    }

    // A row posted while the database cannot be reached is refused in the
    // data layer's Slovak words, never the driver's, and stays pending:
    // posted again once the database is back, it is stored.
    void postWithoutConnectionKeepsTheRow()
    {
        test::TempClubDb club;
        CodeListStore store(club.db(), CodeListMode::Immediate);
        CodeListTable t(store);
        t.open(page_of(QStringLiteral("letisko")));
        const int r = t.insert(0);
        for (const auto &[column, value] :
             {std::pair{kCodeIdColumn, QStringLiteral("3")}, std::pair{kCodeTextColumn, QStringLiteral("LZTT")}})
            t.setField(r, column, value);
        {
            test::UnreachableDatabase away(club);
            try {
                t.post();
                QFAIL("posted to a database out of reach");
            } catch (const DbError &e) {
                QVERIFY(e.isConnectionLost());
                QCOMPARE(e.message(), QString::fromUtf8(kNotStoredText));
            }
            QCOMPARE(t.pendingRow(), r);
        }
        t.post();
        QCOMPARE(rows_with_text(club.db(), QStringLiteral("letisko"), QStringLiteral("LZTT")), 1);
    }

    // The number is what the lookups refer to: a row without it is refused
    // in words the user understands, not with the database's constraint
    // message, and stays as entered for the correction.
    void rowWithoutNumberIsRefused_data()
    {
        QTest::addColumn<bool>("newRow");
        QTest::newRow("inserted") << true;
        QTest::newRow("number cleared") << false;
    }
    void rowWithoutNumberIsRefused()
    {
        QFETCH(bool, newRow);
        test::TempClubDb club;
        const Db &db = club.db();
        const QStringList before = snapshot(db);
        CodeListStore store(db, CodeListMode::Immediate);
        CodeListTable t(store);
        t.open(page_of(QStringLiteral("typ_lietadla")));  // only "Zlín Z-43" is shipped
        const int r = newRow ? t.insert(t.rowCount()) : 0;
        t.setField(r, kCodeTextColumn, QStringLiteral("L-13 Blaník"));
        t.setField(r, kCodeIdColumn, QStringLiteral(" "));
        try {
            t.post();
            QFAIL("a row without its number was stored");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), QStringLiteral("Pole „Por. číslo“ musí mať hodnotu."));
        }
        QCOMPARE(code_row_problem(t.row(r)), QStringLiteral("Pole „Por. číslo“ musí mať hodnotu."));
        QCOMPARE(t.state(), newRow ? CodeListTable::Insert : CodeListTable::Edit);
        QCOMPARE(t.pendingRow(), r);
        QCOMPARE(t.row(r).text, QStringLiteral("L-13 Blaník"));
        QCOMPARE(snapshot(db), before);
        t.setField(r, kCodeIdColumn, QStringLiteral("2"));
        t.post();
        QCOMPARE(rows_with_text(db, QStringLiteral("typ_lietadla"), QStringLiteral("L-13 Blaník")), 1);
        QVERIFY(code_row_problem(t.row(r)).isEmpty());
    }

    void sortingAndCancelKeepThePendingRow()
    {
        test::TempClubDb club;
        CodeListStore store(club.db(), CodeListMode::InTransaction);
        CodeListTable t(store);
        t.open(page_of(QStringLiteral("typ_startu")));  // 1 aerovlek, 2 naviják, 3 vlastnou silou
        QCOMPARE(t.recordCount(), 3);
        t.setField(0, kCodeTextColumn, QStringLiteral("zo svahu"));
        t.sortBy(kCodeTextColumn);
        QCOMPARE(t.row(0).text, QStringLiteral("naviják"));
        QCOMPARE(t.pendingRow(), 2);
        QCOMPARE(t.row(2).text, QStringLiteral("zo svahu"));
        t.cancel();
        QCOMPARE(t.row(2).text, QStringLiteral("aerovlek"));  // values restored, order kept
        QCOMPARE(t.state(), CodeListTable::Browse);
        // Slovak order ("č" before "n", not after "z" as by code point),
        // and numbers sort as numbers.
        t.setField(1, kCodeTextColumn, QStringLiteral("čakanie"));  // was "vlastnou silou", 3
        t.setField(1, kCodeIdColumn, QStringLiteral("10"));
        t.post();
        t.sortBy(kCodeTextColumn);
        QCOMPARE(t.row(1).text, QStringLiteral("čakanie"));
        t.sortBy(kCodeIdColumn);
        QCOMPARE(t.row(2).id, QVariant(qint64(10)));
        // The order chosen stays with its page when the page is opened again.
        t.open(page_of(QStringLiteral("typ_letu")));
        t.open(page_of(QStringLiteral("typ_startu")));
        QCOMPARE(t.sortColumn(), kCodeIdColumn);
        QCOMPARE(t.row(2).id, QVariant(qint64(10)));
        // A row being inserted is not counted and is dropped by cancel.
        t.insert(1);
        QCOMPARE(t.rowCount(), 4);
        QCOMPARE(t.recordCount(), 3);
        t.cancel();
        QCOMPARE(t.rowCount(), 3);
    }
};

VELMORA_TEST_MAIN(TestCodeList)
#include "test_code_list.moc"
