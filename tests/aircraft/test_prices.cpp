#include <QSqlQuery>

#include "aircraft/calculator.h"
#include "aircraft/prices.h"
#include "core/db/lookups.h"
#include "core/settings/settings.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

PriceInput price(qint64 aircraft, qint64 type, const QString &label, const QString &amount)
{
    return PriceInput{aircraft, type, label, amount};
}

struct Row {
    qint64 type, aircraft;
    QString label, amount;
};

QList<Row> rows(const Db &db)
{
    QList<Row> r;
    QSqlQuery q = db.exec(QStringLiteral("SELECT ID, id_lietadlo, typ_ceny, cena_ FROM cena ORDER BY id_cena"));
    while (q.next()) r.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toString()});
    return r;
}

const QString kClub = QStringLiteral("aeroklubová");
const QString kCommercial = QStringLiteral("komerčná");

}  // namespace

class TestPrices : public QObject {
    Q_OBJECT
private slots:
    void init() { std::fill(std::begin(program_state().rights), std::end(program_state().rights), true); }

    void amountIsStoredCanonically()
    {
        test::TempClubDb club;
        test::Script script;
        QVERIFY(add_price(price(3, 1, kClub, QStringLiteral("120,5")), club.db()));
        QVERIFY(add_price(price(3, 2, kCommercial, QStringLiteral("99.999")), club.db()));
        const QList<Row> r = rows(club.db());
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0].type, 1);
        QCOMPARE(r[0].aircraft, 3);
        QCOMPARE(r[0].label, kClub);
        QCOMPARE(r[0].amount, QStringLiteral("120.50"));
        QCOMPARE(r[1].amount, QStringLiteral("100.00"));
        QVERIFY(script.messages.isEmpty());

        // The flight dialogs find the price back from its display text.
        const std::optional<QString> shown = get_price_text_by_id(club.db(), QStringLiteral("3"), QStringLiteral("1"));
        QCOMPARE(shown, std::optional<QString>(QStringLiteral("aeroklubová (120.50)")));
        QCOMPARE(find_price_id_by_text(club.db(), QStringLiteral("3"), *shown), std::optional<QString>(QStringLiteral("1")));
    }

    void amountMustRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("comma") << QStringLiteral("120,5") << true;
        QTest::newRow("whole") << QStringLiteral("80") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("separator only") << QStringLiteral(",") << false;
        QTest::newRow("two separators") << QStringLiteral("1,2,3") << false;
    }
    void amountMustRead()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(is_valid_price_amount(text), valid);
    }

    // A price past the bound of Money is refused with the bound's message.
    void amountPastTheBoundIsRefused()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        QVERIFY(!add_price(price(3, 1, kClub, QStringLiteral("922337203685477")), db));
        QVERIFY(add_price(price(3, 1, kClub, QStringLiteral("999999999,99")), db));
        const qint64 key = int_of(db.scalar(QStringLiteral("SELECT id_cena FROM cena")));
        QVERIFY(!update_price(key, price(3, 1, kClub, QStringLiteral("1000000000")), db));
        QCOMPARE(rows(db).size(), 1);
        QCOMPARE(rows(db)[0].amount, QStringLiteral("999999999.99"));
        QCOMPARE(script.texts(), QStringList(2, QString::fromUtf8(kAmountBoundMessage)));
    }

    void oneAircraftHoldsATypeOnce()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        QVERIFY(add_price(price(3, 1, kClub, QStringLiteral("100")), db));
        // The same type by id or by label; another aircraft may have it.
        QVERIFY(!add_price(price(3, 1, QStringLiteral("iný"), QStringLiteral("5")), db));
        QVERIFY(!add_price(price(3, 7, kClub, QStringLiteral("5")), db));
        QVERIFY(add_price(price(4, 1, kClub, QStringLiteral("5")), db));
        QCOMPARE(script.texts(), (QStringList{QString::fromUtf8(kDuplicatePriceType), QString::fromUtf8(kDuplicatePriceType)}));
        QCOMPARE(rows(db).size(), 2);
    }

    void changeRewritesTypeAndAmountOnly()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        QVERIFY(add_price(price(3, 1, kClub, QStringLiteral("100")), db));
        QVERIFY(add_price(price(3, 2, kCommercial, QStringLiteral("150")), db));
        const qint64 first = int_of(db.scalar(QStringLiteral("SELECT id_cena FROM cena WHERE ID = 1")));

        // Keeping its own type is allowed; the aircraft passed in is ignored.
        QVERIFY(update_price(first, price(99, 1, kClub, QStringLiteral("110,25")), db));
        QCOMPARE(rows(db)[0].amount, QStringLiteral("110.25"));
        QCOMPARE(rows(db)[0].aircraft, 3);
        const std::optional<PriceInput> read = read_price(db, first);
        QVERIFY(read);
        QCOMPARE(read->aircraftNumber, 3);
        QCOMPARE(read->priceTypeText, kClub);
        QCOMPARE(read->amountText, QStringLiteral("110.25"));

        // Another row's type is refused.
        QVERIFY(!update_price(first, price(3, 2, kCommercial, QStringLiteral("1")), db));
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kDuplicatePriceType)});

        // A free type changes both the id and the label.
        db.exec(QStringLiteral("INSERT INTO typ_ceny (id, text_) VALUES (3, 'víkendová')"));
        QVERIFY(update_price(first, price(3, 3, QStringLiteral("víkendová"), QStringLiteral("90")), db));
        QCOMPARE(rows(db)[0].type, 3);
        QCOMPARE(rows(db)[0].label, QStringLiteral("víkendová"));
        QCOMPARE(rows(db)[0].aircraft, 3);

        // A row deleted meanwhile is told, not taken for a success.
        db.exec(QStringLiteral("DELETE FROM cena WHERE id_cena = ?"), {first});
        script.messages.clear();
        QVERIFY(!update_price(first, price(3, 3, QStringLiteral("víkendová"), QStringLiteral("90")), db));
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kPriceGone)});
    }

    void deletionAndItsQuestion()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        QVERIFY(add_price(price(3, 1, kClub, QStringLiteral("120,5")), db));
        QCOMPARE(price_delete_question(kClub, rows(db)[0].amount, QStringLiteral("€")),
                 QStringLiteral("Skutočne si prajete vymazať cenu\raeroklubová - 120,50 €?"));
        const qint64 key = int_of(db.scalar(QStringLiteral("SELECT id_cena FROM cena")));
        QVERIFY(delete_price(key, db));
        QVERIFY(rows(db).isEmpty());

        // A failing delete rolls back and opens the error report.
        db.exec(QStringLiteral("DROP TABLE cena"));
        QVERIFY(!delete_price(key, db));
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(script.errors[0].label, QStringLiteral("Zmazanie ceny"));
        QCOMPARE(script.errors[0].window, QStringLiteral("z_cena"));
        QVERIFY(!db.inTransaction());
    }

    void writingPricesNeedsTheAircraftRight()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        QVERIFY(add_price(price(3, 1, kClub, QStringLiteral("100")), db));
        const qint64 key = int_of(db.scalar(QStringLiteral("SELECT id_cena FROM cena")));
        program_state().rights[kRightAircraft] = false;
        QVERIFY(!add_price(price(3, 2, kCommercial, QStringLiteral("1")), db));
        QVERIFY(!update_price(key, price(3, 1, kClub, QStringLiteral("1")), db));
        QVERIFY(!delete_price(key, db));
        QCOMPARE(rows(db).size(), 1);
        QCOMPARE(rows(db)[0].amount, QStringLiteral("100.00"));
        QCOMPARE(script.messages.size(), 3);
    }

    void calculatorIsTheFirstInstalled()
    {
        test::Script script;
        const CalculatorLauncher saved = calculator_launcher();
        QStringList started;
        calculator_launcher().find = [](const QString &program) {
            return program == u"galculator" || program == u"xcalc" ? QStringLiteral("/usr/bin/") + program : QString();
        };
        calculator_launcher().start = [&](const QString &path) {
            started << path;
            return true;
        };
        QVERIFY(open_calculator());
        QCOMPARE(started, QStringList{QStringLiteral("/usr/bin/galculator")});
        QVERIFY(script.messages.isEmpty());

        calculator_launcher().find = [](const QString &) { return QString(); };
        QVERIFY(!open_calculator());
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kNoCalculator)});
        calculator_launcher() = saved;
    }
};

VELMORA_TEST_MAIN(TestPrices)
#include "test_prices.moc"
