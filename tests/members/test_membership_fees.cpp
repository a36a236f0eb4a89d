// Membership fees: the write with its checks, the link to the cash-book row
// that paid it, the all-or-nothing transaction, and the fee overview query.
#include <QSqlQuery>

#include "core/settings/date_filter.h"
#include "core/settings/settings.h"
#include "members/membership_fees.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Builds the input for member 4, dated 15.3.2024, with type 2 and payment method 1. It derives
// year and note from the date the same way the dialog does, so year is "2024". fromAccount chooses
// between a fee charged to the account, which also writes a cash-book row, and a fee paid in cash.
MembershipFeeInput fee(const QString &amount, bool fromAccount)
{
    MembershipFeeInput in;
    in.memberNumber = QStringLiteral("4");
    in.date = QStringLiteral("15.3.2024");
    in.amount = amount;
    in.fromAccount = fromAccount;
    in.typeId = QStringLiteral("2");
    in.year = fee_year_of_date(in.date);
    in.paymentMethodId = QStringLiteral("1");
    in.poznamka = fee_note_for_year(in.year);
    return in;
}

void seed(const Db &db)
{
    // Member 4 starts at 100.000, which the balance checks subtract from. Member 5's first name
    // and trailing "V" come back in the overview caption as "Veľký Adam/V".
    add_member(db, 4, QStringLiteral("Malá"), QStringLiteral("100.000"), QStringLiteral("Eva"));
    add_member(db, 5, QStringLiteral("Veľký"), QStringLiteral("0.000"), QStringLiteral("Adam"), QStringLiteral("V"));
}

// A club of two members, with the scripted answers.
struct Fixture {
    // Members are initialised in the order they are declared, so club has to come before db, or
    // the reference would bind to a club that does not exist yet.
    TempClubDb club;
    const Db &db = club.db();
    Script script;
    Fixture() { seed(db); }
};

QStringList fee_tables(const Db &db)
{
    // These are the four tables a fee write can touch. Comparing them before and after shows that
    // a refused or failed write left no trace.
    return snapshot(db, {QStringLiteral("pokladna"), QStringLiteral("clenstvo"), QStringLiteral("osoba"), QStringLiteral("obraty")});
}

// The overview's rows as "ID|za_rok|suma|ID_konto", in the query's order.
QStringList overview(const Db &db, ListQuery q)
{
    // The query is taken by value, so attaching it here does not change the caller's copy. An
    // empty suma shows as nothing between the bars, as in "4|2024||0".
    q.attach(db);
    QStringList out;
    QSqlQuery rows = q.run(db);
    while (rows.next())
        out << QStringList{rows.value(QStringLiteral("ID")).toString(), rows.value(QStringLiteral("za_rok")).toString(),
                           rows.value(QStringLiteral("suma")).toString(), rows.value(QStringLiteral("ID_konto")).toString()}
                   .join(u'|');
    return out;
}

}  // namespace

class TestMembershipFees : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Every right is granted and both date filters are turned off. The global filter is
        // rebuilt so the cleared settings take effect, as after each settings change in these
        // tests.
        for (bool &r : program_state().rights) r = true;
        settings().filtrovat_rok = settings().filtrovat_vyber = false;
        rebuild_global_date_filter();
    }

    void dialogFieldsFollowTheDate()
    {
        // An impossible date gives an empty year rather than a guess. The note text is compared
        // exactly as the function builds it.
        QCOMPARE(fee_year_of_date(QStringLiteral("15.3.2024")), QStringLiteral("2024"));
        QCOMPARE(fee_year_of_date(QStringLiteral("31.2.2024")), QString());
        QCOMPARE(fee_note_for_year(QStringLiteral("2024")), QStringLiteral("členský poplatok za rok za rok 2024"));
        MembershipFeeInput in = fee(QStringLiteral("500"), true);
        QVERIFY(membership_fee_complete(in));
        // The note may be empty, but a payment method made only of a space counts as missing and
        // makes the input incomplete.
        in.poznamka.clear();
        QVERIFY(membership_fee_complete(in));
        in.paymentMethodId = QStringLiteral(" ");
        QVERIFY(!membership_fee_complete(in));
    }

    void fromTheAccount()
    {
        Fixture fixture;
        const Db &db = fixture.db;
        Script &script = fixture.script;
        // The returned key is the new clenstvo row's id_clenstvo; any value above 0 means the
        // write went through.
        const qint64 key = add_membership_fee(db, fee(QStringLiteral("500"), true));
        QVERIFY(key > 0);
        QVERIFY(script.messages.isEmpty());
        QSqlQuery f =
            db.exec(QStringLiteral("SELECT ID, datum, za_rok, suma, typ_clenstva, poznamka, ID_sposob_platby, ID_konto FROM clenstvo "
                                   "WHERE id_clenstvo = ?"),
                    {key});
        QVERIFY(f.next());
        QCOMPARE(int_of(f.value(0)), 4);
        QCOMPARE(date_of(f.value(1)), QDate(2024, 3, 15));
        QCOMPARE(int_of(f.value(2)), 2024);
        QCOMPARE(f.value(3).toString(), QStringLiteral("500.00"));
        // The fee row stores type 2 by its name, while the cash-book row checked below keeps the
        // number 2 in id_typ_clenstva.
        QCOMPARE(f.value(4).toString(), QStringLiteral("hosťujúci"));
        QCOMPARE(f.value(5).toString(), QStringLiteral("členský poplatok za rok za rok 2024"));
        QCOMPARE(int_of(f.value(6)), 1);
        // ID_konto holds the id_pokladna of the cash-book row that paid the fee. finish() releases
        // this result before the next statement runs on the same connection.
        const qint64 cash = int_of(f.value(7));
        f.finish();
        QSqlQuery p = db.exec(QStringLiteral("SELECT ID, suma, vydaj, z_konta, je_clenske, je_prevod, za_let, typ_platby, id_typ_clenstva, "
                                             "ID_sposob_platby, poznamka, datum FROM pokladna WHERE id_pokladna = ?"),
                              {cash});
        QVERIFY(p.next());
        QCOMPARE(int_of(p.value(0)), 4);
        QCOMPARE(p.value(1).toString(), QStringLiteral("500.00"));
        // The flags are, in order, vydaj, z_konta, je_clenske, je_prevod and za_let: a member's
        // expense from the account, marked as a fee, neither a transfer nor a flight.
        QCOMPARE(QList<bool>({p.value(2).toBool(), p.value(3).toBool(), p.value(4).toBool(), p.value(5).toBool(), p.value(6).toBool()}),
                 QList<bool>({true, true, true, false, false}));
        QCOMPARE(p.value(7).toString(), QStringLiteral("členský poplatok za rok"));
        QCOMPARE(int_of(p.value(8)), 2);
        QCOMPARE(int_of(p.value(9)), 1);
        QCOMPARE(p.value(10).toString(), QStringLiteral("členský poplatok za rok za rok 2024"));
        QCOMPARE(date_of(p.value(11)), QDate(2024, 3, 15));
        p.finish();
        QCOMPARE(count_rows(db, QStringLiteral("pokladna")), 1);
        // 100.000 - 500 = -400.000, with exactly one obraty row recording the change for member 4.
        QCOMPARE(balance_of(db, 4), QStringLiteral("-400.000"));
        QCOMPARE(count_rows(db, QStringLiteral("obraty"), QStringLiteral("ID = 4")), 1);
    }

    // The same amount, rounded once, goes into all three places.
    void oneRoundedAmountEverywhere()
    {
        Fixture f;
        const Db &db = f.db;
        // "12,345" uses a decimal comma and rounds to 12.35 before anything is written. The
        // account is charged that rounded amount, so 100.000 - 12.35 = 87.650 rather than 87.655.
        const qint64 key = add_membership_fee(db, fee(QStringLiteral("12,345"), true));
        QVERIFY(key > 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT suma FROM clenstvo")).toString(), QStringLiteral("12.35"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT suma FROM pokladna")).toString(), QStringLiteral("12.35"));
        QCOMPARE(balance_of(db, 4), QStringLiteral("87.650"));
    }

    // In cash: only the fee row, unlinked, shown as 0; each new fee is
    // found by its own key.
    void inCash()
    {
        Fixture f;
        const Db &db = f.db;
        // Cash fees leave the cash book, the turnovers and the balance alone. Both fee rows have a
        // NULL ID_konto, which the overview shows as 0.
        const qint64 first = add_membership_fee(db, fee(QStringLiteral("300"), false));
        const qint64 second = add_membership_fee(db, fee(QStringLiteral("200"), false));
        QVERIFY(first > 0 && second > first);
        QCOMPARE(count_rows(db, QStringLiteral("pokladna")), 0);
        QCOMPARE(count_rows(db, QStringLiteral("obraty")), 0);
        QCOMPARE(balance_of(db, 4), QStringLiteral("100.000"));
        QCOMPARE(count_rows(db, QStringLiteral("clenstvo"), QStringLiteral("ID_konto IS NULL")), 2);
        // Reading back by the second key finds the 200.00 row, so each call returns its own new
        // row's key and not an earlier one.
        QCOMPARE(db.scalar(QStringLiteral("SELECT suma FROM clenstvo WHERE id_clenstvo = ?"), {second}).toString(),
                 QStringLiteral("200.00"));
        QCOMPARE(overview(db, build_fee_overview_query(4)),
                 (QStringList{QStringLiteral("4|2024|300.00|0"), QStringLiteral("4|2024|200.00|0")}));
    }

    // A lone surrogate in the note becomes U+FFFD on the second fee too, when
    // the insert is a statement the connection already holds prepared:
    // bound raw, the engine would swallow the next character into it.
    void aLoneSurrogateIsCleanedOnEveryRun()
    {
        Fixture f;
        const Db &db = f.db;
        MembershipFeeInput in = fee(QStringLiteral("10"), true);
        // The note starts with a low surrogate that has no high surrogate before it. The same
        // input is written twice so that the second run goes through the statement already
        // prepared.
        in.poznamka = QString(QChar(0xDC00)) + QStringLiteral("lone");
        const qint64 first = add_membership_fee(db, in);
        const qint64 second = add_membership_fee(db, in);
        QVERIFY(first > 0 && second > first);
        const QString cleaned = QString(QChar(0xFFFD)) + QStringLiteral("lone");
        for (const qint64 key : {first, second})
            QCOMPARE(db.scalar(QStringLiteral("SELECT poznamka FROM clenstvo WHERE id_clenstvo = ?"), {key}).toString(), cleaned);
        QSqlQuery cash = db.exec(QStringLiteral("SELECT poznamka FROM pokladna"));
        int rows = 0;
        // Both cash-book rows must carry the replaced character, not only the fee rows.
        for (; cash.next(); ++rows) QCOMPARE(cash.value(0).toString(), cleaned);
        QCOMPARE(rows, 2);
    }

    void refusedInputsWriteNothing_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // "1,2,3" is not a number and "0,00" is zero. "0,004" is below a cent and gets the same
        // message as zero.
        const QString amount = QStringLiteral("Zadaná hodnota je nesprávna.\rZadajte číslo väčšie ako 0.");
        QTest::newRow("fee 1,2,3") << 0 << "1,2,3" << amount;
        QTest::newRow("fee 0") << 0 << "0,00" << amount;
        QTest::newRow("fee below a cent") << 0 << "0,004" << amount;
        // The year must be four digits: both a decimal comma and three digits are refused.
        QTest::newRow("year 20,24") << 1 << "20,24"
                                    << "Zadaná hodnota je nesprávna.\rZadajte rok štyrmi číslicami.";
        QTest::newRow("year 202") << 1 << "202"
                                  << "Zadaná hodnota je nesprávna.\rZadajte rok štyrmi číslicami.";
        QTest::newRow("impossible date") << 2 << "31.2.2024"
                                         << "Zadaná hodnota nie je dátumom.\rZadajte dátum v tvare d.m.rrrr, prosím.";
        QTest::newRow("no such member") << 3 << "99"
                                        << "Člen číslo 99 neexistuje.";
        QTest::newRow("no such type") << 4 << "9"
                                      << "Typ členstva číslo 9 neexistuje.";
        QTest::newRow("no such payment way") << 5 << "9"
                                             << "Spôsob platby číslo 9 neexistuje.";
        // An empty member number gets the general "fill in everything" message instead of "does
        // not exist".
        QTest::newRow("member missing") << 3 << ""
                                        << "Zadajte člena, dátum, sumu, rok, typ členstva a spôsob platby, prosím.";
    }
    void refusedInputsWriteNothing()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        Fixture f;
        const Db &db = f.db;
        Script &script = f.script;
        MembershipFeeInput in = fee(QStringLiteral("500"), true);
        // The index in the data column picks the field: 0 amount, 1 year, 2 date, 3 member, 4
        // type, 5 payment method. The two lists must stay in the same order.
        QString *fields[] = {&in.amount, &in.year, &in.date, &in.memberNumber, &in.typeId, &in.paymentMethodId};
        *fields[field] = value;
        const QStringList before = fee_tables(db);
        QCOMPARE(add_membership_fee(db, in), qint64(0));
        QCOMPARE(fee_tables(db), before);
        // A refused write shows exactly one message, under the fee caption.
        QCOMPARE(script.texts(), QStringList{message});
        QCOMPARE(script.messages[0].caption, QStringLiteral("Členský poplatok"));
    }

    void failureAtEachStepRollsBack_data()
    {
        QTest::addColumn<QString>("event");
        // Each row makes a different step of the write fail through a trigger, so a rollback is
        // proved at every point, including after the cash-book insert.
        QTest::newRow("cash-book row") << "AFTER INSERT ON pokladna";
        QTest::newRow("fee row") << "AFTER INSERT ON clenstvo";
        QTest::newRow("balance") << "AFTER UPDATE ON osoba";
        QTest::newRow("balance history") << "AFTER INSERT ON obraty";
    }
    void failureAtEachStepRollsBack()
    {
        QFETCH(QString, event);
        Fixture f;
        const Db &db = f.db;
        inject_failure(db, event);
        const QStringList before = fee_tables(db);
        QCOMPARE(add_membership_fee(db, fee(QStringLiteral("500"), true)), qint64(0));
        QCOMPARE(fee_tables(db), before);
        // The failure is reported once, as an error whose text includes the trigger's message.
        QCOMPARE(f.script.errors.size(), 1);
        QVERIFY(f.script.errors[0].message.contains(QStringLiteral("injected")));
    }

    // Another PC holds the database: "Áno" reruns the whole write once it
    // lets go, and exactly one fee with one charge results.
    void lockRetryWritesOneFee()
    {
        Fixture f;
        const Db &db = f.db;
        // OtherWriter keeps the tables locked. Every box is answered kYes, and on the second
        // "Tabuľka zamknutá" box the other writer rolls back. So the first retry still meets the
        // lock, and the second succeeds.
        OtherWriter other(f.club);
        int asked = 0;
        interaction().messageBox = [&](const QString &, const QString &caption, int) {
            if (caption == u"Tabuľka zamknutá" && ++asked == 2) other.rollback();
            return int(kYes);
        };
        QVERIFY(add_membership_fee(db, fee(QStringLiteral("500"), true)) > 0);
        QCOMPARE(asked, 2);
        // One fee, one cash-book row and a single charge of 500 show that the retries did not
        // repeat the write.
        QCOMPARE(count_rows(db, QStringLiteral("clenstvo")), 1);
        QCOMPARE(count_rows(db, QStringLiteral("pokladna")), 1);
        QCOMPARE(balance_of(db, 4), QStringLiteral("-400.000"));
    }

    void rightsAreChecked()
    {
        Fixture f;
        const Db &db = f.db;
        Script &script = f.script;
        // Without the members right even a cash fee is refused. Without the accounts right only
        // fees charged to an account are refused. Each refusal shows its own message, in that
        // order.
        program_state().rights[kRightMembers] = false;
        QCOMPARE(add_membership_fee(db, fee(QStringLiteral("500"), false)), qint64(0));
        program_state().rights[kRightMembers] = true;
        program_state().rights[kRightAccounts] = false;
        QCOMPARE(add_membership_fee(db, fee(QStringLiteral("500"), true)), qint64(0));
        QCOMPARE(count_rows(db, QStringLiteral("clenstvo")), 0);
        // A fee in cash touches no account.
        QVERIFY(add_membership_fee(db, fee(QStringLiteral("500"), false)) > 0);
        QCOMPARE(script.texts(),
                 (QStringList{QStringLiteral("Nemáte oprávnenie na správu členov."), QStringLiteral("Nemáte oprávnenie na správu kont.")}));
    }

    // All members or one, by za_rok descending; the global date filter and
    // the predefined order; the caption names the member with his JIK.
    void overviewQuery()
    {
        Fixture f;
        const Db &db = f.db;
        // The rows go straight into clenstvo, bypassing add_membership_fee. This allows an empty
        // suma, and a fee dated 5.1.2025 that is for the year 2024.
        const auto row = [&](qint64 member, const char *date, int year, const char *suma) {
            db.insert(QStringLiteral("clenstvo"), {{QStringLiteral("ID"), member},
                                                   {QStringLiteral("datum"), date_value(parse_date_text(QString::fromLatin1(date)))},
                                                   {QStringLiteral("za_rok"), year},
                                                   {QStringLiteral("suma"), QString::fromLatin1(suma)}});
        };
        row(4, "1.2.2023", 2023, "20.00");
        row(5, "1.3.2025", 2025, "30.00");
        row(4, "5.1.2025", 2024, "");
        row(4, "1.1.2026", 2026, "40.00");
        // With member 0 every member is listed, sorted by za_rok from 2026 down to 2023. ID_konto
        // reads 0 because none is set.
        QCOMPARE(overview(db, build_fee_overview_query(0)), (QStringList{QStringLiteral("4|2026|40.00|0"), QStringLiteral("5|2025|30.00|0"),
                                                                         QStringLiteral("4|2024||0"), QStringLiteral("4|2023|20.00|0")}));
        QCOMPARE(overview(db, build_fee_overview_query(5)), QStringList{QStringLiteral("5|2025|30.00|0")});
        ListQuery q = build_fee_overview_query(4);
        // For member 4, the predefined order gives the same za_rok descending order as the
        // default.
        q.order = fee_overview_predefined_order();
        QCOMPARE(overview(db, q),
                 (QStringList{QStringLiteral("4|2026|40.00|0"), QStringLiteral("4|2024||0"), QStringLiteral("4|2023|20.00|0")}));
        settings().filtrovat_vyber = true;
        // With the range set to 2025 only, the 2024 fee dated 5.1.2025 stays while the 2026 row
        // goes, which shows the filter works on datum and not on za_rok.
        settings().rok_od = settings().rok_do = QStringLiteral("2025");
        rebuild_global_date_filter();
        QCOMPARE(overview(db, build_fee_overview_query(0)), (QStringList{QStringLiteral("5|2025|30.00|0"), QStringLiteral("4|2024||0")}));
        // Member 0 gives the general caption and names. A member number appends the member's name
        // to the caption and the number to the report and export names.
        QCOMPARE(fee_overview_caption(db, 0), QStringLiteral("Prehľad členských poplatkov"));
        QCOMPARE(fee_overview_caption(db, 5), QStringLiteral("Prehľad členských poplatkov - Veľký Adam/V"));
        QCOMPARE(fee_report_name(0), QStringLiteral("clenstvo"));
        QCOMPARE(fee_report_name(5), QStringLiteral("clenstvo_5"));
        QCOMPARE(fee_export_name(5), QStringLiteral("zoznam_poplatkov_5"));
    }

    void cleanupTestCase()
    {
        // Turns off the selection filter that overviewQuery switched on, and rebuilds the global
        // filter so the change takes effect.
        settings().filtrovat_vyber = false;
        rebuild_global_date_filter();
    }
};

VELMORA_TEST_MAIN(TestMembershipFees)
#include "test_membership_fees.moc"
