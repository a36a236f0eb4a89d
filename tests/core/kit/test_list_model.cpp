// A list with a column of every kind, on either database: the rows read
// straight from the engine give the values and display texts the driver's
// query gives; each kind sorts as a reader expects (texts in the Slovak
// alphabetical order, amounts as numbers, engine hours by their time) and
// the filter panel's values come in the list's order.
#include <QSqlRecord>

#include "core/kit/list_model.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

struct Row {
    const char *note;  // poznamka, nullptr for NULL
    QDate date;
    const char *amount;  // suma
    bool vydaj;
    const char *hours;  // the aircraft's motohodiny, nullptr for no aircraft
};

const Row kRows[] = {
    {"Novák", QDate(2026, 3, 5), "12.50", true, "598:10"},
    {"novotný", QDate(2026, 1, 2), "9", false, "1245:30"},
    {"Čierna", QDate(), "", true, "-0:30"},
    {nullptr, QDate(2025, 12, 31), "-7.5", false, nullptr},
    {"Chmeľ", QDate(2026, 3, 5), "100.00", true, "99:59"},
    {"Hudák", QDate(2026, 2, 1), "0.05", false, "100:00"},
    {"Nováková", QDate(2026, 2, 2), "1000", true, "9:05"},
    {"ŽIAK", QDate(2026, 2, 3), "3.50", false, "12:00"},
    {"Šťastný", QDate(2026, 2, 4), "2.25", true, "13:00"},
    {"Cibuľa", QDate(2026, 2, 5), "1.5", false, "14:00"},
    {"Ďurica", QDate(2026, 2, 6), "4", true, "15:00"},
    {"Dzurinda", QDate(2026, 2, 7), "5", false, "16:00"},
    {"Sabo — dlhá poznámka, ktorá má viac ako štyridsaťdva znakov", QDate(2026, 2, 8), "6", true, "17:00"},
};

// The rows above in a fresh club database, and the list's query over them:
// one cash-book row per note, each with an aircraft of its own number (or
// none) whose engine hours the list joins.
struct ListOfEveryKind {
    test::TempClubDb club;
    const Db &db = club.db();
    ListQuery q;
    ListOfEveryKind()
    {
        qint64 number = 0;
        for (const Row &r : kRows) {
            ++number;
            if (r.hours)
                db.insert(QStringLiteral("lietadlo"), {{QStringLiteral("ID"), number},
                                                       {QStringLiteral("imatrikulacia"), QStringLiteral("OM-%1").arg(number)},
                                                       {QStringLiteral("motohodiny"), QString::fromUtf8(r.hours)}});
            db.insert(QStringLiteral("pokladna"),
                      {{QStringLiteral("ID"), number},
                       {QStringLiteral("datum"), date_value(r.date)},
                       {QStringLiteral("suma"), QString::fromUtf8(r.amount)},
                       {QStringLiteral("vydaj"), r.vydaj},
                       {QStringLiteral("poznamka"), r.note ? QVariant(QString::fromUtf8(r.note)) : text_or_null({})}});
        }
        q.baseSql = QStringLiteral(
            "SELECT p.id_pokladna, p.datum, p.suma, p.vydaj, p.poznamka, l.motohodiny FROM pokladna p LEFT JOIN lietadlo l ON l.ID = p.ID");
        q.kinds = {{QStringLiteral("id_pokladna"), ColumnKind::Number},
                   {QStringLiteral("datum"), ColumnKind::Date},
                   {QStringLiteral("suma"), ColumnKind::Money},
                   {QStringLiteral("vydaj"), ColumnKind::Bool},
                   {QStringLiteral("motohodiny"), ColumnKind::Hours}};
        q.attach(db);
    }
};

void fetch_all(ListModel &m)
{
    while (m.canFetchMore()) m.fetchMore();
}

// A column's display texts in row order.
QStringList shown(const ListModel &m, const QString &field)
{
    const int c = m.record().indexOf(field);
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r) out << m.data(m.index(r, c)).toString();
    return out;
}

QStringList texts(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *t : list) out << QString::fromUtf8(t);
    return out;
}

}  // namespace

class TestListModel : public QObject {
    Q_OBJECT
private slots:
    // What the grid shows and holds is what the driver's query gave: value,
    // type, display text and alignment of every cell.
    void engineRowsAreTheDriversRows()
    {
        ListOfEveryKind list;
        const Db &db = list.db;
        ListQuery &q = list.q;
        q.order = {{QStringLiteral("id_pokladna"), false}};
        ListModel engine, driver;
        engine.setKinds(q.kinds);
        driver.setKinds(q.kinds);
        engine.open(q, db);
        fetch_all(engine);
        driver.setQuery(q.run(db));
        fetch_all(driver);
        QCOMPARE(engine.rowCount(), int(std::size(kRows)));
        QCOMPARE(driver.rowCount(), engine.rowCount());
        QCOMPARE(engine.columnCount(), 6);
        for (int c = 0; c < engine.columnCount(); ++c) {
            QCOMPARE(engine.record().fieldName(c), driver.record().fieldName(c));
            QCOMPARE(engine.kind(c), driver.kind(c));
        }
        for (int r = 0; r < engine.rowCount(); ++r) {
            for (int c = 0; c < engine.columnCount(); ++c) {
                const QModelIndex e = engine.index(r, c), d = driver.index(r, c);
                QCOMPARE(engine.data(e).toString(), driver.data(d).toString());
                QCOMPARE(engine.data(e, Qt::EditRole).metaType(), driver.data(d, Qt::EditRole).metaType());
                QCOMPARE(engine.data(e, Qt::EditRole).isNull(), driver.data(d, Qt::EditRole).isNull());
                QCOMPARE(engine.data(e, Qt::EditRole), driver.data(d, Qt::EditRole));
                QCOMPARE(engine.data(e, Qt::TextAlignmentRole), driver.data(d, Qt::TextAlignmentRole));
            }
        }
        const QStringList first{QStringLiteral("1"),    QStringLiteral("5.3.2026"), QStringLiteral("12,50"),
                                QStringLiteral("True"), QStringLiteral("Novák"),    QStringLiteral("598:10")};
        for (int c = 0; c < 6; ++c) QCOMPARE(engine.data(engine.index(0, c)).toString(), first[c]);
        // NULL and empty values show nothing.
        QCOMPARE(engine.data(engine.index(2, 1)).toString(), QString());
        QCOMPARE(engine.data(engine.index(2, 2)).toString(), QString());
        QCOMPARE(engine.data(engine.index(3, 4)).toString(), QString());
    }

    // Each kind sorts by what it means, ascending and descending; a text
    // sorts by the Slovak alphabet whatever its case: "ch" after "h", "č"
    // after "c", capitals among the small letters.
    void everyKindSortsByItsMeaning_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QString>("shownField");
        QTest::addColumn<QStringList>("expected");
        const QStringList alphabet = texts({"", "Cibuľa", "Čierna", "Ďurica", "Dzurinda", "Hudák", "Chmeľ", "Novák", "Nováková", "novotný",
                                            "Sabo — dlhá poznámka, ktorá má viac ako štyridsaťdva znakov", "Šťastný", "ŽIAK"});
        QTest::newRow("text") << "poznamka" << false << "poznamka" << alphabet;
        QStringList reversed = alphabet;
        std::reverse(reversed.begin(), reversed.end());
        QTest::newRow("text, descending") << "poznamka" << true << "poznamka" << reversed;
        QTest::newRow("engine hours") << "motohodiny" << false << "motohodiny"
                                      << texts({"", "-0:30", "9:05", "12:00", "13:00", "14:00", "15:00", "16:00", "17:00", "99:59",
                                                "100:00", "598:10", "1245:30"});
        QTest::newRow("amounts") << "suma" << false << "suma"
                                 << texts({"-7,50", "", "0,05", "1,50", "2,25", "3,50", "4,00", "5,00", "6,00", "9,00", "12,50", "100,00",
                                           "1000,00"});
        QTest::newRow("dates, descending") << "datum" << true << "poznamka"
                                           << texts({"Novák", "Chmeľ", "Sabo — dlhá poznámka, ktorá má viac ako štyridsaťdva znakov",
                                                     "Dzurinda", "Ďurica", "Cibuľa", "Šťastný", "ŽIAK", "Nováková", "Hudák", "novotný", "",
                                                     "Čierna"});
    }
    void everyKindSortsByItsMeaning()
    {
        QFETCH(QString, field);
        QFETCH(bool, descending);
        QFETCH(QString, shownField);
        QFETCH(QStringList, expected);
        ListOfEveryKind list;
        const Db &db = list.db;
        ListQuery &q = list.q;
        // Equal dates keep the order of their keys.
        q.order = {{field, descending}, {QStringLiteral("id_pokladna"), false}};
        ListModel m;
        m.setKinds(q.kinds);
        m.open(q, db);
        fetch_all(m);
        QCOMPARE(shown(m, shownField), expected);
    }

    // The filter panel's value list follows the list's order.
    void filterValuesComeInTheListsOrder()
    {
        ListOfEveryKind list;
        const Db &db = list.db;
        ListQuery &q = list.q;
        q.order = {{QStringLiteral("poznamka"), false}};
        QStringList notes;
        for (const auto &[text, value] : q.distinctValues(db, QStringLiteral("poznamka"))) notes << text;
        QCOMPARE(notes.mid(0, 4), texts({"Cibuľa", "Čierna", "Ďurica", "Dzurinda"}));
        QCOMPARE(notes.size(), 12);
        q.order = {{QStringLiteral("motohodiny"), true}};
        QStringList hours;
        for (const auto &[text, value] : q.distinctValues(db, QStringLiteral("motohodiny"))) hours << text;
        QCOMPARE(hours.mid(0, 4), texts({"1245:30", "598:10", "100:00", "99:59"}));
        QCOMPARE(hours.last(), QStringLiteral("-0:30"));
    }
};

VELMORA_TEST_MAIN(TestListModel)
#include "test_list_model.moc"
