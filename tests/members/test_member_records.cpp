/*
 * Exercises the member record functions against a fresh temporary club database per test, with a
 * test::Script recording the messages, questions and errors the code would show. Writing a member
 * touches three tables together: osoba holds the member and his balance in konto, pokladna gets
 * the opening cash row, and obraty the balance history, which verify_balances_agree checks for
 * agreement. Data-driven tests pair a _data slot that declares columns and rows with a slot that
 * fetches them. Qt Test calls init before every test, so each one starts with the members right
 * granted in the shared program state.
 */
#include <QSqlQuery>

#include "core/settings/settings.h"
#include "members/balances.h"
#include "members/member_records.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Builds an active member with only names and the opening amount filled in; the amount defaults to
// "0", so tests that ignore money get a zero opening balance, and every other field keeps its
// default.
MemberInput person(const QString &priezvisko, const QString &meno, const QString &amount = QStringLiteral("0"))
{
    MemberInput in;
    in.priezvisko = priezvisko;
    in.meno = meno;
    in.amount = amount;
    in.aktivny = true;
    return in;
}

// Each member's balance is the balance of his last history row, and the
// club total is the sum of the balances.
void verify_balances_agree(const Db &db)
{
    Money sum;
    QSqlQuery q = db.exec(QStringLiteral("SELECT ID, konto FROM osoba"));
    while (q.next()) {
        sum += money_of(q.value(1));
        // Rows are ordered newest first, so the first value scalar yields is the latest history
        // row; a member with no history row is skipped here, but his konto still counts in the
        // sum.
        const QVariant last = db.scalar(QStringLiteral("SELECT suma FROM obraty WHERE ID = ? ORDER BY id_obraty DESC"), {q.value(0)});
        if (!last.isValid()) continue;
        QCOMPARE(money_of(last), money_of(q.value(1)));
    }
    // The club total must match the plain sum of every konto, members without history included.
    QCOMPARE(get_total_of_member_balances(db), sum);
}

}  // namespace

class TestMemberRecords : public QObject {
    Q_OBJECT
private slots:
    // program_state is shared, so the right that withoutTheRightNothingIsWritten turns off would
    // leak into later tests without this reset.
    void init() { program_state().rights[kRightMembers] = true; }

    void addWritesMemberOpeningRowAndHistory_data()
    {
        // Each row gives the typed amount, the konto text expected in osoba, the v_minuse flag and
        // the suma of the opening cash row.
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("konto");
        QTest::addColumn<bool>("minus");
        QTest::addColumn<QString>("suma");
        QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("0.000") << false << QStringLiteral("0.00");
        QTest::newRow("empty counts zero") << QString() << QStringLiteral("0.000") << false << QStringLiteral("0.00");
        // The sign does not reach pokladna: "-150,5" stores konto "-150.500" with three decimals
        // and v_minuse set, while the cash row holds "150.50" with two decimals and vydaj true. A
        // comma and a point both work as the separator, and an empty amount is taken as zero.
        QTest::newRow("negative with comma") << QStringLiteral("-150,5") << QStringLiteral("-150.500") << true << QStringLiteral("150.50");
        QTest::newRow("positive with point") << QStringLiteral("20.25") << QStringLiteral("20.250") << false << QStringLiteral("20.25");
    }
    void addWritesMemberOpeningRowAndHistory()
    {
        QFETCH(QString, amount);
        QFETCH(QString, konto);
        QFETCH(bool, minus);
        QFETCH(QString, suma);
        test::TempClubDb club;
        test::Script script;
        // Fixing the clock lets the opening cash row's date be compared exactly.
        script.setNow(QDateTime(QDate(2026, 3, 9), QTime(8, 0)));
        const Db &db = club.db();
        MemberInput in = person(QStringLiteral("Nováková"), QStringLiteral("Eva"), amount);
        in.datumNarodenia = QStringLiteral("5.6.1990");
        in.pohlavie = 1;
        in.bezmoto = true;
        in.rolaBezmoto = 1;
        in.balon = true;
        in.rolaBalon = 0;
        // add_member returns the new member number, which is 1 in an empty database; other tests
        // show 0 for a refused or failed write.
        QCOMPARE(add_member(db, in), 1);
        QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM osoba"));
        QVERIFY(q.next());
        // spojene_pole joins surname and first name with one space.
        QCOMPARE(q.value(QStringLiteral("spojene_pole")).toString(), QStringLiteral("Nováková Eva"));
        QCOMPARE(q.value(QStringLiteral("konto")).toString(), konto);
        QCOMPARE(q.value(QStringLiteral("v_minuse")).toBool(), minus);
        // The d.m.yyyy text is read day first, then month.
        QCOMPARE(date_of(q.value(QStringLiteral("datum_narodenia"))), QDate(1990, 6, 5));
        // An empty clenOd is stored as NULL, not as a date.
        QVERIFY(q.value(QStringLiteral("clen_od")).isNull());
        QCOMPARE(q.value(QStringLiteral("pohlavie")).toInt(), 1);
        // The role index picks the column among i, z and p: rolaBezmoto 1 sets z_bmoto and
        // rolaBalon 0 sets i_balon. Each section flag also sets its prislusnost column, and
        // aktivny sets aktivny_zaznam. Every other flag checked below, vlekar included, must stay
        // false.
        const QStringList trueFlags = {QStringLiteral("z_bmoto"), QStringLiteral("i_balon"), QStringLiteral("prislusnost_bezmoto"),
                                       QStringLiteral("prislusnost_balon"), QStringLiteral("aktivny_zaznam")};
        for (const char *flag : {"i_moto", "z_moto", "p_moto", "i_bmoto", "z_bmoto", "p_bmoto", "i_balon", "z_balon", "p_balon",
                                 "prislusnost_moto", "prislusnost_bezmoto", "prislusnost_balon", "aktivny_zaznam", "vlekar"})
            QCOMPARE(q.value(QString::fromLatin1(flag)).toBool(), trueFlags.contains(QString::fromLatin1(flag)));

        // Exactly one cash row is written: tied to member 1, dated by the fixed clock, drawn from
        // the account, carrying the opening-balance note and no payment type.
        QSqlQuery p = db.exec(QStringLiteral("SELECT ID, datum, vydaj, suma, z_konta, poznamka, typ_platby FROM pokladna"));
        QVERIFY(p.next());
        QCOMPARE(int_of(p.value(0)), 1);
        QCOMPARE(date_of(p.value(1)), QDate(2026, 3, 9));
        QCOMPARE(p.value(2).toBool(), minus);
        QCOMPARE(p.value(3).toString(), suma);
        QVERIFY(p.value(4).toBool());
        QCOMPARE(p.value(5).toString(), QStringLiteral("úvodný stav konta"));
        QVERIFY(p.value(6).isNull());
        QVERIFY(!p.next());
        // A single history row is written, and verify_balances_agree confirms that its suma equals
        // konto.
        QCOMPARE(test::count_rows(db, QStringLiteral("obraty")), 1);
        verify_balances_agree(db);
        QVERIFY(script.errors.isEmpty());
    }

    void badInputWritesNothing_data()
    {
        // Each row spoils one field of an otherwise valid input and names the one message
        // expected.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        const QString notAmount = QStringLiteral("Zadaná suma nie je číslom.\rZadajte sumu v tvare 150,50 alebo -150,50, prosím.");
        const QString notDate = QStringLiteral("Zadaná hodnota nie je dátumom.\rZadajte dátum v tvare d.m.rrrr, prosím.");
        QTest::newRow("two separators") << "amount"
                                        << "1,2,3" << notAmount;
        QTest::newRow("minus alone") << "amount"
                                     << "-" << notAmount;
        QTest::newRow("comma alone") << "amount"
                                     << "," << notAmount;
        QTest::newRow("impossible birth date") << "birth"
                                               << "31.2.2000" << notDate;
        QTest::newRow("five-digit year") << "since"
                                         << "1.1.99999" << notDate;
        // Both a too large positive amount and a long negative one are answered with
        // kAmountBoundMessage rather than the not-a-number text.
        QTest::newRow("amount past the bound") << "amount"
                                               << "1000000000" << QString::fromUtf8(kAmountBoundMessage);
        QTest::newRow("amount past 64 bits") << "amount"
                                             << "-922337203685478" << QString::fromUtf8(kAmountBoundMessage);
        // Membership from the day before the birth date is refused; the same day is accepted
        // further down.
        QTest::newRow("member before birth") << "since"
                                             << "4.6.1990" << QStringLiteral("Člen nemôže získať členstvo v klube skôr, ako sa narodil.");
        QTest::newRow("no first name") << "meno"
                                       << "" << QStringLiteral("Zadajte meno a priezvisko osoby, prosím.");
    }
    void badInputWritesNothing()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        MemberInput in = person(QStringLiteral("Kráľ"), QStringLiteral("Ján"));
        in.datumNarodenia = QStringLiteral("5.6.1990");
        // Only the named field changes, so every row tests a single check.
        if (field == u"amount") in.amount = value;
        if (field == u"birth") in.datumNarodenia = value;
        if (field == u"since") in.clenOd = value;
        if (field == u"meno") in.meno = value;
        QCOMPARE(add_member(db, in), 0);
        // Validation must refuse before any write: all three tables stay empty and exactly one
        // message is shown.
        QCOMPARE(test::count_rows(db, QStringLiteral("osoba")) + test::count_rows(db, QStringLiteral("pokladna")) +
                     test::count_rows(db, QStringLiteral("obraty")),
                 0);
        QCOMPARE(script.texts(), QStringList{message});
        // The same day for both dates passes.
        in = person(QStringLiteral("Kráľ"), QStringLiteral("Ján"));
        in.datumNarodenia = in.clenOd = QStringLiteral("5.6.1990");
        // The member still gets number 1, so the refused attempt used up no number.
        QCOMPARE(add_member(db, in), 1);
    }

    void failureInAnyStepLeavesNoRow_data()
    {
        // Each row names the table whose insert is made to fail.
        QTest::addColumn<QString>("table");
        QTest::newRow("member") << QStringLiteral("osoba");
        QTest::newRow("history") << QStringLiteral("obraty");
        QTest::newRow("opening row") << QStringLiteral("pokladna");
    }
    void failureInAnyStepLeavesNoRow()
    {
        QFETCH(QString, table);
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        // Inserts into the chosen table now fail with a message containing "injected"; with amount
        // "12", all three inserts would otherwise happen.
        test::inject_failure(db, QStringLiteral("BEFORE INSERT ON ") + table);
        QCOMPARE(add_member(db, person(QStringLiteral("Kráľ"), QStringLiteral("Ján"), QStringLiteral("12"))), 0);
        // Whatever step fails, none of the three tables keeps a row, so add_member writes them as
        // one unit.
        for (const char *t : {"osoba", "obraty", "pokladna"}) QCOMPARE(test::count_rows(db, QString::fromLatin1(t)), 0);
        // The failure is reported once, under the combined label, with the database message
        // inside.
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(script.errors.first().label, QStringLiteral("nová osoba/pokladňa/obrat"));
        QVERIFY(script.errors.first().message.contains(QStringLiteral("injected")));
    }

    void lockedWriteIsRetriedOnYes()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        // OtherWriter keeps the database busy from another connection until rollback is called.
        test::OtherWriter other(club);
        int questions = 0;
        // The stub records each question and always answers Yes. Trace: the first write meets the
        // lock and asks; the retry still meets it and asks again; that second question releases
        // the other writer, and the next retry succeeds.
        interaction().messageBox = [&](const QString &text, const QString &caption, int) {
            script.messages.append({text, caption, kQuestion});
            // The other PC finishes after the second retry was asked for.
            if (++questions == 2) other.rollback();
            return int(kYes);
        };
        QCOMPARE(add_member(db, person(QStringLiteral("Kráľ"), QStringLiteral("Ján"))), 1);
        QCOMPARE(questions, 2);
        // The caption of the question reports the locked table.
        QCOMPARE(script.messages.first().caption, QStringLiteral("Tabuľka zamknutá"));
        // Each table ends with exactly one row, so the failed attempts left nothing behind and the
        // retries did not write twice.
        QCOMPARE(test::count_rows(db, QStringLiteral("osoba")), 1);
        QCOMPARE(test::count_rows(db, QStringLiteral("pokladna")), 1);
        QCOMPARE(test::count_rows(db, QStringLiteral("obraty")), 1);
        QVERIFY(script.errors.isEmpty());
    }

    void numbersAreDrawnWhenWriting()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        // Two dialogs opened at once both proposed number 1.
        const qint64 proposed = highest_member_number(db) + 1;
        QCOMPARE(proposed, 1);
        // The proposed number is never passed in. Each add_member draws the next number at write
        // time, so the second member gets 2 instead of clashing.
        const qint64 a = add_member(db, person(QStringLiteral("A"), QStringLiteral("A")));
        const qint64 b = add_member(db, person(QStringLiteral("B"), QStringLiteral("B")));
        QCOMPARE(a, 1);
        QCOMPARE(b, 2);
        // highest_member_number now reports the last number drawn.
        QCOMPARE(highest_member_number(db), 2);
    }

    void withoutTheRightNothingIsWritten()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        QCOMPARE(add_member(db, person(QStringLiteral("A"), QStringLiteral("A"))), 1);
        // init turns the right back on before the next test.
        program_state().rights[kRightMembers] = false;
        // Both refusals leave the first member untouched, and each shows one message, hence the
        // count of two.
        QCOMPARE(add_member(db, person(QStringLiteral("B"), QStringLiteral("B"))), 0);
        QVERIFY(!update_member(db, 1, person(QStringLiteral("C"), QStringLiteral("C"))));
        QCOMPARE(test::count_rows(db, QStringLiteral("osoba")), 1);
        QCOMPARE(load_member(db, 1)->priezvisko, QStringLiteral("A"));
        QCOMPARE(script.messages.size(), 2);
    }

    void renameReachesExactlyTheOldDisplayText()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        MemberInput in = person(QStringLiteral("Kráľ"), QStringLiteral("Ján"));
        in.jik = QStringLiteral("st");
        in.datumNarodenia = QStringLiteral("1.2.1980");
        QCOMPARE(add_member(db, in), 1);
        const QStringList texts = {QStringLiteral("Kráľ Ján"), QStringLiteral("Kráľ Ján/st"), QStringLiteral("Kráľ Jána"),
                                   QStringLiteral("Iný")};
        // Every text goes into both tables once, so each table holds four rows.
        for (const QString &t : texts)
            for (const char *table : {"let", "zapisnik"}) db.insert(QString::fromLatin1(table), {{QStringLiteral("osoba2"), t}});

        // The nickname alone renames nothing.
        MemberInput edit = *load_member(db, 1);
        QCOMPARE(edit.jik, QStringLiteral("st"));
        edit.jik = QStringLiteral("ml");
        QVERIFY(update_member(db, 1, edit));
        // The display text holds only surname and first name, so changing jik leaves "Kráľ Ján"
        // where it was.
        QCOMPARE(test::count_rows(db, QStringLiteral("let"), QStringLiteral("osoba2 = ?"), {QStringLiteral("Kráľ Ján")}), 1);

        // An emptied birth date keeps the stored one.
        edit.priezvisko = QStringLiteral("Kráľová");
        edit.datumNarodenia.clear();
        QVERIFY(update_member(db, 1, edit));
        // Only the exact old text became "Kráľová Ján"; "Kráľ Ján/st", "Kráľ Jána" and "Iný" are
        // left alone. Both lists are sorted, so row order does not matter.
        for (const char *table : {"let", "zapisnik"}) {
            QSqlQuery q = db.exec(QStringLiteral("SELECT osoba2 FROM %1 ORDER BY 1").arg(QString::fromLatin1(table)));
            QStringList got;
            while (q.next()) got << q.value(0).toString();
            got.sort();
            QStringList want = {QStringLiteral("Iný"), QStringLiteral("Kráľ Ján/st"), QStringLiteral("Kráľ Jána"),
                                QStringLiteral("Kráľová Ján")};
            want.sort();
            QCOMPARE(got, want);
        }
        const MemberInput stored = *load_member(db, 1);
        // The stored birth date reads back as d.m.yyyy text, and the new jik is kept.
        QCOMPARE(stored.datumNarodenia, QStringLiteral("1.2.1980"));
        QCOMPARE(stored.jik, QStringLiteral("ml"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT spojene_pole FROM osoba WHERE ID = 1")).toString(), QStringLiteral("Kráľová Ján"));
        // An edit with a balance keeps the account as it is.
        QCOMPARE(test::count_rows(db, QStringLiteral("obraty")), 1);
        // The loaded amount is formatted with a comma and two decimals.
        QCOMPARE(stored.amount, QStringLiteral("0,00"));
    }

    void emptyBalanceIsRebuiltFromAccountMovements()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        QCOMPARE(add_member(db, person(QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("40"))), 1);
        QCOMPARE(add_member(db, person(QStringLiteral("B"), QStringLiteral("B"))), 2);
        const auto cash = [&](qint64 id, const QDate &d, const char *suma, bool vydaj, bool zKonta) {
            db.insert(QStringLiteral("pokladna"), {{QStringLiteral("ID"), id},
                                                   {QStringLiteral("datum"), date_value(d)},
                                                   {QStringLiteral("suma"), QString::fromLatin1(suma)},
                                                   {QStringLiteral("vydaj"), vydaj},
                                                   {QStringLiteral("z_konta"), zKonta}});
        };
        cash(1, QDate(2026, 1, 5), "100.00", false, true);
        cash(1, QDate(2026, 1, 6), "30.50", true, true);
        cash(1, QDate(2026, 1, 7), "999.00", true, false);  // not through the account
        cash(2, QDate(2026, 1, 7), "5.00", false, true);
        db.exec(QStringLiteral("UPDATE osoba SET konto = NULL WHERE ID = 1"));

        MemberInput edit = *load_member(db, 1);
        // A NULL konto loads as an empty amount.
        QCOMPARE(edit.amount, QString());
        edit.amount = QStringLiteral("0");  // what the dialog makes of the empty field
        QVERIFY(update_member(db, 1, edit));
        // Only rows with z_konta count, and vydaj subtracts. Starting from the new opening of 0,
        // adding 100.00 and taking away 30.50 gives "69.500". The 999.00 row outside the account
        // and member 2's 5.00 are ignored.
        QCOMPARE(db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = 1")).toString(), QStringLiteral("69.500"));
        // find_cashbook_id_by_note locates member 1's opening row, whose suma now carries the
        // entered amount as "0.00" instead of the original 40.
        QCOMPARE(db.scalar(QStringLiteral("SELECT suma FROM pokladna WHERE id_pokladna = ?"),
                           {find_cashbook_id_by_note(db, QStringLiteral("1"))})
                     .toString(),
                 QStringLiteral("0.00"));
        // The history is rewritten as a running balance: the opening row dated today, then one row
        // per counted movement in date order.
        QSqlQuery q = db.exec(QStringLiteral("SELECT datum, suma FROM obraty WHERE ID = 1 ORDER BY id_obraty"));
        const QList<QPair<QDate, QString>> want = {{current_date(), QStringLiteral("0.000")},
                                                   {QDate(2026, 1, 5), QStringLiteral("100.000")},
                                                   {QDate(2026, 1, 6), QStringLiteral("69.500")}};
        for (const auto &w : want) {
            QVERIFY(q.next());
            QCOMPARE(date_of(q.value(0)), w.first);
            QCOMPARE(q.value(1).toString(), w.second);
        }
        QVERIFY(!q.next());
        // Member 2 keeps his single history row, so the rebuild touches no other member.
        QCOMPARE(test::count_rows(db, QStringLiteral("obraty"), QStringLiteral("ID = 2")), 1);
        verify_balances_agree(db);
    }

    void emptyBalanceWithoutOpeningRowStaysEmpty()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        db.insert(QStringLiteral("osoba"), {{QStringLiteral("ID"), 5},
                                            {QStringLiteral("priezvisko"), QStringLiteral("X")},
                                            {QStringLiteral("meno"), QStringLiteral("Y")},
                                            {QStringLiteral("konto"), QString()},
                                            {QStringLiteral("v_minuse"), true}});
        db.insert(QStringLiteral("pokladna"),
                  {{QStringLiteral("ID"), 5}, {QStringLiteral("suma"), QStringLiteral("3.00")}, {QStringLiteral("z_konta"), true}});
        MemberInput edit = *load_member(db, 5);
        edit.amount = QStringLiteral("0");
        QVERIFY(update_member(db, 5, edit));
        // konto stays empty while v_minuse is cleared, and no cash or history row is added.
        QCOMPARE(db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = 5")).toString(), QString());
        QCOMPARE(db.scalar(QStringLiteral("SELECT v_minuse FROM osoba WHERE ID = 5")).toBool(), false);
        QCOMPARE(test::count_rows(db, QStringLiteral("pokladna")), 1);
        QCOMPARE(test::count_rows(db, QStringLiteral("obraty")), 0);
        // Updating a number that has no member fails and reports one error.
        QVERIFY(!update_member(db, 77, edit));
        QCOMPARE(script.errors.size(), 1);
    }

    void storedBalanceThatIsNoNumberDoesNotBlockAnEdit()
    {
        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        db.insert(QStringLiteral("osoba"), {{QStringLiteral("ID"), 6},
                                            {QStringLiteral("priezvisko"), QStringLiteral("X")},
                                            {QStringLiteral("meno"), QStringLiteral("Y")},
                                            {QStringLiteral("konto"), QStringLiteral("12x")}});
        MemberInput edit = *load_member(db, 6);
        // A konto that is not a number loads unchanged as the amount.
        QCOMPARE(edit.amount, QStringLiteral("12x"));
        edit.priezvisko = QStringLiteral("Z");
        // The amount is left as loaded, so the edit saves the name without rejecting the balance:
        // konto keeps "12x", no history is written and no message is shown.
        QVERIFY(update_member(db, 6, edit));
        QCOMPARE(db.scalar(QStringLiteral("SELECT spojene_pole FROM osoba WHERE ID = 6")).toString(), QStringLiteral("Z Y"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT konto FROM osoba WHERE ID = 6")).toString(), QStringLiteral("12x"));
        QCOMPARE(test::count_rows(db, QStringLiteral("obraty")), 0);
        QVERIFY(script.messages.isEmpty());
        // A new member's opening balance is still checked.
        QCOMPARE(add_member(db, person(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("12x"))), 0);
        // The same text as an opening amount is refused with one message.
        QCOMPARE(script.messages.size(), 1);
    }

    void openingRowIsTheNewestOfTheMember()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        const auto row = [&](qint64 id, const QDate &d, const QString &note) {
            return db.insert(QStringLiteral("pokladna"),
                             {{QStringLiteral("ID"), id}, {QStringLiteral("datum"), date_value(d)}, {QStringLiteral("poznamka"), note}},
                             QStringLiteral("id_pokladna"));
        };
        const QString note = QStringLiteral("úvodný stav konta");
        row(1, QDate(2020, 1, 1), note);
        const qint64 newest = row(1, QDate(2024, 1, 1), note);
        row(1, QDate(2022, 1, 1), note);
        row(1, QDate(2025, 1, 1), QStringLiteral("vklad"));
        row(2, QDate(2026, 1, 1), note);
        // Among member 1's rows with the opening note, the row dated latest wins over the one
        // inserted after it, and the newer row with another note is ignored; member 2's row never
        // counts.
        QCOMPARE(find_cashbook_id_by_note(db, QStringLiteral("1")), newest);
        // A member with no such row gives 0, and so does an empty number.
        QCOMPARE(find_cashbook_id_by_note(db, QStringLiteral("3")), 0);
        QCOMPARE(find_cashbook_id_by_note(db, QString()), 0);
    }

    void pastMemberships()
    {
        // For a day in 2026, the years run from 2025 down to 2000, 26 in all; in 2000 itself no
        // earlier year is offered.
        QCOMPARE(past_membership_years(QDate(2026, 1, 1)).first(), QStringLiteral("2025"));
        QCOMPARE(past_membership_years(QDate(2026, 1, 1)).last(), QStringLiteral("2000"));
        QCOMPARE(past_membership_years(QDate(2026, 1, 1)).size(), 26);
        QVERIFY(past_membership_years(QDate(2000, 6, 1)).isEmpty());

        test::TempClubDb club;
        test::Script script;
        const Db &db = club.db();
        QCOMPARE(add_member(db, person(QStringLiteral("A"), QStringLiteral("A"))), 1);
        // A number not saved yet gets nothing.
        QVERIFY(!add_past_membership(db, 2, QStringLiteral("2019"), QStringLiteral("riadny")));
        // The refusal shows one message.
        QCOMPARE(script.messages.size(), 1);
        // For member 1, a clenstvo row is written dated the last day of January of that year, with
        // the year, the type and a fee note, but no amount and no account link.
        QVERIFY(add_past_membership(db, 1, QStringLiteral("2019"), QStringLiteral("riadny")));
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT id_clenstvo, ID, datum, za_rok, typ_clenstva, poznamka, suma, ID_konto FROM clenstvo"));
        QVERIFY(q.next());
        QCOMPARE(int_of(q.value(1)), 1);
        QCOMPARE(date_of(q.value(2)), QDate(2019, 1, 31));
        QCOMPARE(int_of(q.value(3)), 2019);
        QCOMPARE(q.value(4).toString(), QStringLiteral("riadny"));
        QCOMPARE(q.value(5).toString(), QStringLiteral("členský poplatok za rok 2019"));
        QVERIFY(q.value(6).isNull());
        QVERIFY(q.value(7).isNull());
        const qint64 key = q.value(0).toLongLong();
        // finish ends the open read on clenstvo before the row is deleted.
        q.finish();
        // Only the opening rows from add_member exist, so a past membership adds no cash or
        // history row.
        QCOMPARE(test::count_rows(db, QStringLiteral("pokladna")), 1);
        QCOMPARE(test::count_rows(db, QStringLiteral("obraty")), 1);
        // delete_membership_row removes the row by its id_clenstvo key.
        delete_membership_row(db, key);
        QCOMPARE(test::count_rows(db, QStringLiteral("clenstvo")), 0);
    }
};

VELMORA_TEST_MAIN(TestMemberRecords)
#include "test_member_records.moc"
