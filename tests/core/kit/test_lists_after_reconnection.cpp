// A list and its exports after the connection broke and was opened again:
// the list reads its rows again and keeps the row the user stands on, an
// export reads its rows from the connection opened anew, and a list or an
// export that could not get all its rows says so rather than passing a
// short list for a whole one.
#include <QFile>
#include <QTableView>

#include "core/kit/grid.h"
#include "core/kit/list_model.h"
#include "core/kit/list_window.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Far more rows than the model reads at first (256).
constexpr int kRows = 700;

ListQuery cash_list(const Db &db)
{
    ListQuery q;
    q.baseSql = QStringLiteral("SELECT ID, poznamka FROM pokladna");
    q.order = {{QStringLiteral("ID")}};
    q.attach(db);
    return q;
}

void fetch_all(ListModel &m)
{
    while (m.canFetchMore()) m.fetchMore();
}

QList<qint64> ids(const ListModel &m)
{
    QList<qint64> out;
    for (int r = 0; r < m.rowCount(); ++r) out.append(int_of(m.value(r, 0)));
    return out;
}

// Reads a table the list has not touched: the engine goes to the file, finds
// the connection broken and opens it again, which ends the list's stream.
void reopen_through(const Db &db) { db.scalar(QStringLiteral("SELECT count(*) FROM osoba")); }

// The connection breaks and is opened again; then another PC changes the
// database.
void reopen_and_change(const test::TempClubDb &club, const std::function<void(const Db &other)> &change)
{
    test::break_connection(club.db(), club.path());
    reopen_through(club.db());
    {
        const Db other = club.openOther(QStringLiteral("other"));
        change(other);
    }
    Db::close(QStringLiteral("other"));
}

const QString kIncomplete = QStringLiteral(
    "Zoznam nie je úplný: spojenie s databázou sa prerušilo skôr, než sa načítali všetky jeho riadky.\r"
    "Otvorte ho znova o chvíľu, prosím.");

class CashList : public ListWindow {
public:
    explicit CashList(const Db &db) : ListWindow(QStringLiteral("z_pokladna_spojenie"), db)
    {
        setBaseQuery(QStringLiteral("SELECT ID, poznamka FROM pokladna"));
        setOrder({{QStringLiteral("ID")}});
        setExportNames(QStringLiteral("pokladna_xml"), QStringLiteral("pokladna_csv"));
    }
};

// The list window open on the numbered cash book, its exports going to a
// program directory of its own.
struct OpenCashList {
    test::TempClubDb club;
    test::TempProgramDir dir;
    test::Script script;
    CashList window{club.db()};
    OpenCashList()
    {
        test::add_numbered_cash_rows(club.db(), kRows);
        window.requery();
    }
};

// The lines of an export written as CSV (the title line first).
QList<QByteArray> csv_lines(const test::TempProgramDir &dir)
{
    QList<QByteArray> lines = dir.bytes(QStringLiteral("exports/csv/pokladna_csv.csv")).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace

class TestListsAfterReconnection : public QObject {
    Q_OBJECT
private slots:
    // The connection broke and was opened again while a list stood at its
    // 201st row, and then another PC deleted two rows. On SQLite the
    // list, its statement ended by the reopening, reads its rows again, as
    // they are now, and stays on the same row; a PostgreSQL list had all
    // its rows when it opened. Nothing is told.
    void listGoesOnAfterReopeningOnTheSameRow()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        test::add_numbered_cash_rows(db, kRows);
        test::Script script;
        ListModel m;
        m.open(cash_list(db), db);
        QTableView view;
        view.setModel(&m);
        QCOMPARE(m.rowCount(), 256);
        view.setCurrentIndex(m.index(200, 1));

        reopen_and_change(
            club, [](const Db &other) { QCOMPARE(other.execAffected(QStringLiteral("DELETE FROM pokladna WHERE ID IN (10, 500)")), 2); });
        fetch_all(m);

        QCOMPARE(ids(m), club.isPostgres() ? test::numbers_to(kRows) : test::numbers_to(kRows, {10, 500}));
        QVERIFY(!m.incomplete());
        QCOMPARE(view.currentIndex().column(), 1);
        QCOMPARE(view.currentIndex().data().toString(), QStringLiteral("riadok 201"));
        QCoreApplication::processEvents();
        QVERIFY(script.messages.isEmpty());
        QVERIFY(script.errors.isEmpty());
    }

    // The same, and the other PC also edited the row the user stands on: a
    // list with a key field finds that row by its key, where the same
    // values are no more, rather than standing on the row after it.
    void editedRowIsFoundByItsKey()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        test::add_numbered_cash_rows(db, kRows);
        test::Script script;
        ListQuery q;
        q.baseSql = QStringLiteral("SELECT id_pokladna, ID, poznamka FROM pokladna");
        q.order = {{QStringLiteral("id_pokladna")}};
        q.attach(db);
        ListModel m;
        m.setKeyField(QStringLiteral("ID_POKLADNA"));
        m.open(q, db);
        QTableView view;
        view.setModel(&m);
        view.setCurrentIndex(m.index(200, 2));
        const QVariant key = m.value(200, 0);

        reopen_and_change(club, [&](const Db &other) {
            other.execAffected(QStringLiteral("DELETE FROM pokladna WHERE ID = 10"));
            other.execAffected(QStringLiteral("UPDATE pokladna SET poznamka = ? WHERE id_pokladna = ?"),
                               {QStringLiteral("riadok 201, opravený"), key});
        });
        fetch_all(m);

        QCOMPARE(m.value(view.currentIndex().row(), 0), key);
        QCOMPARE(view.currentIndex().column(), 2);
        QCOMPARE(view.currentIndex().data().toString(),
                 club.isPostgres() ? QStringLiteral("riadok 201") : QStringLiteral("riadok 201, opravený"));
        QVERIFY(!m.incomplete());
        QCoreApplication::processEvents();
        QVERIFY(script.messages.isEmpty() && script.errors.isEmpty());
    }

    // The reopening failed: the list keeps the rows it has, tells once that
    // it is incomplete, and an export of it writes nothing but says so
    // again. A list taken over as a query cannot read its rows again at all.
    void listThatCannotReadItsRowsAgainSaysSo_data()
    {
        QTest::addColumn<bool>("fromItsQuery");
        QTest::newRow("opened from its query") << true;
        QTest::newRow("taken over as a query") << false;
    }
    void listThatCannotReadItsRowsAgainSaysSo()
    {
        VELMORA_SQLITE_ONLY("a PostgreSQL list has all its rows once it is open");
        QFETCH(bool, fromItsQuery);
        test::TempClubDb club;
        const Db &db = club.db();
        test::add_numbered_cash_rows(db, kRows);
        test::Script script;
        ListModel m;
        fromItsQuery ? m.open(cash_list(db), db) : m.setQuery(cash_list(db).run(db));
        QTableView view;
        view.setModel(&m);
        {
            test::UnreachableDatabase away(club);
            QVERIFY_THROWS_EXCEPTION(DbError, reopen_through(db));
            fetch_all(m);
            QCOMPARE(m.rowCount(), 256);
            QVERIFY(m.incomplete());
            // Told once the grid's own call has returned.
            QVERIFY(script.messages.isEmpty());
            QCoreApplication::processEvents();
            QCOMPARE(script.texts(), QStringList{kIncomplete});
            QCOMPARE(script.messages[0].caption, QString::fromUtf8(kConnectionLostCaption));
        }
        int written = 0;
        QVERIFY_THROWS_EXCEPTION(ReportedFailure, for_each_grid_row(&view, false, [&](const QStringList &, bool) { ++written; }));
        QCOMPARE(written, 0);
        QCoreApplication::processEvents();
        QCOMPARE(script.texts(), QStringList(2, kIncomplete));
        QVERIFY(script.errors.isEmpty());
    }

    // After a server restart or with the file's handles broken, a list
    // window's export reads every row from the connection opened anew.
    void exportAfterReopeningIsWhole()
    {
        OpenCashList list;
        test::break_connection(list.club.db(), list.club.path());
        list.window.csvButton()->click();
        QVERIFY(list.script.messages.isEmpty());
        QVERIFY(list.script.errors.isEmpty());
        const QList<QByteArray> lines = csv_lines(list.dir);
        QCOMPARE(lines.size(), 1 + kRows);
        QVERIFY(lines.last().startsWith("700;riadok 700"));
    }

    // The connection opened again in the middle of an export ends its
    // stream: the user is told in Slovak and no file is written.
    void exportCutByAReopeningWritesNothing()
    {
        VELMORA_SQLITE_ONLY("nothing else runs on a PostgreSQL connection while a stream reads from it");
        OpenCashList list;
        const Db &db = list.club.db();
        const ProgressHooks saved = progress_hooks();
        progress_hooks() = {{},
                            [&](int row) {
                                if (row != 100) return;
                                test::break_connection(db, list.club.path());
                                reopen_through(db);
                            },
                            {}};
        list.window.csvButton()->click();
        progress_hooks() = saved;
        QCOMPARE(list.script.texts(), QStringList{QString::fromUtf8(kConnectionLostText)});
        QCOMPARE(list.script.messages[0].caption, QString::fromUtf8(kConnectionLostCaption));
        QVERIFY(list.script.errors.isEmpty());
        QVERIFY(!QFile::exists(list.dir.file(QStringLiteral("exports/csv/pokladna_csv.csv"))));
    }
};

VELMORA_TEST_MAIN(TestListsAfterReconnection)
#include "test_lists_after_reconnection.moc"
