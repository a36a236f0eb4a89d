/*
 * Tests how a member is deleted. ask_and_delete_member first asks an OK/Cancel question. It then
 * shows an overview of the member's rows per table and asks Yes/No, or refuses when flights or
 * cash-book rows exist. delete_member rechecks the relations and the balance inside a transaction
 * before deleting anything. Each test builds a fresh Club, scripts the message-box answers with
 * test::Script and compares snapshots of all kTables. Every outcome other than Deleted must
 * therefore leave each row as it was. The tests cover Deleted, Refused, NonZeroBalance, Cancelled,
 * Changed and Failed, and also the case where the members right is missing.
 */
#include <QSqlQuery>

#include "core/settings/settings.h"
#include "members/member_deletion.h"
#include "members/member_list.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// Every table that the snapshots and rowsOf inspect. A table missing from this list would let a
// stray delete or update there go unnoticed by the before/after comparisons.
const QStringList kTables = {QStringLiteral("osoba"),         QStringLiteral("let"),      QStringLiteral("clenstvo"),
                             QStringLiteral("obraty"),        QStringLiteral("pokladna"), QStringLiteral("zapisnik"),
                             QStringLiteral("platba_za_let"), QStringLiteral("PHM"),      QStringLiteral("kvalifikacie")};

// The expected first question, with \r as the line break. The member is named by surname and first
// name only, without his JIK "K".
const QString kFirstQuestion = QStringLiteral("Chystáte sa vymazať záznam člena \rNovák Ján\rz databázy.\r");

// Member 1 "Novák Ján/K" with fees, balance history, logbook rows, a cash
// payment, fuel and two tracked items, but no flight and no cash-book row.
// Member 2 is his namesake "Novák Ján" without JIK; member 3 flies with him.
struct Club {
    // Owns the temporary database. db() returns a reference that is valid only while this fixture
    // lives.
    test::TempClubDb club;
    const Db &db() const { return club.db(); }
    // Keys of the two flights whose osoba2 text is checked after the deletion. They are filled in
    // by the constructor.
    qint64 flightWithHim = 0, flightWithNamesake = 0;

    // Member 1's balance is a parameter so the balance tests can pass a number string, an empty
    // string, a null QVariant or a non-number. The default "0.000" lets the deletion go ahead.
    Club(const QVariant &balance = QStringLiteral("0.000"))
    {
        const Db &d = club.db();
        test::add_member(d, 1, QStringLiteral("Novák"), balance, QStringLiteral("Ján"), QStringLiteral("K"));
        // The namesake has a non-zero balance. That does not matter here, because only member 1 is
        // ever deleted.
        test::add_member(d, 2, QStringLiteral("Novák"), QStringLiteral("5.000"), QStringLiteral("Ján"));
        test::add_member(d, 3, QStringLiteral("Pilot"));
        test::add_aircraft(d, 1, QStringLiteral("OM-1234"), true, false);
        // Both flights are built from this one leg; only the second-person text is changed between
        // them.
        test::Leg l = test::leg(0, 3, 1, 60);
        // Member 1's display text including his JIK. Deleting him must empty exactly this text.
        l.secondPerson = QStringLiteral("Novák Ján/K");
        flightWithHim = test::add_flight(d, l);
        // Member 3's and member 1's logbook rows on the same flight. Only member 1's row is
        // counted, which gives logbook = 1 in kHisRelations.
        test::add_logbook_row(d, flightWithHim, 3, l);
        test::add_logbook_row(d, flightWithHim, 1, l);
        l.secondPerson = QStringLiteral("Novák Ján");
        flightWithNamesake = test::add_flight(d, l);
        test::add_logbook_row(d, flightWithNamesake, 2, l);
        // Both members get one row each in clenstvo, obraty, PHM and kvalifikacie. Deleting member
        // 1 must then leave member 2's identical copies in place, which rowsOf(2) checks.
        for (qint64 member : {1, 2}) {
            d.insert(QStringLiteral("clenstvo"), {{QStringLiteral("ID"), member}, {QStringLiteral("za_rok"), 2025}});
            d.insert(QStringLiteral("obraty"), {{QStringLiteral("ID"), member}, {QStringLiteral("suma"), QStringLiteral("0.000")}});
            d.insert(QStringLiteral("PHM"), {{QStringLiteral("ID"), member}, {QStringLiteral("litrov"), QStringLiteral("10.00")}});
            d.insert(QStringLiteral("kvalifikacie"), {{QStringLiteral("ID"), member}, {QStringLiteral("id_typ_kvalifikacie"), 1}});
        }
        // The extra obraty and kvalifikacie rows raise member 1's counts to balanceRows 2 and
        // trackedData 2, so the per-table counts are not all one.
        d.insert(QStringLiteral("obraty"), {{QStringLiteral("ID"), 1}, {QStringLiteral("suma"), QStringLiteral("0.000")}});
        d.insert(QStringLiteral("kvalifikacie"), {{QStringLiteral("ID"), 1}, {QStringLiteral("id_typ_kvalifikacie"), 2}});
        test::add_payment(d, 1, 1, QStringLiteral("10"), false);
    }
    QStringList rows() const { return test::snapshot(db(), kTables); }
    // Counts the rows that refer to a member across kTables, matching platba_za_let on id_osoba
    // and every other table on ID. Zero after a deletion means nothing of his is left.
    qint64 rowsOf(qint64 member) const
    {
        qint64 n = test::count_rows(db(), QStringLiteral("platba_za_let"), QStringLiteral("id_osoba = ?"), {member});
        for (const QString &t : kTables)
            if (t != QStringLiteral("platba_za_let")) n += test::count_rows(db(), t, QStringLiteral("ID = ?"), {member});
        return n;
    }
    // Reads let.osoba2 for one flight. A NULL there is read as an empty string, which QCOMPARE
    // treats as equal to QString().
    QString secondPerson(qint64 flight) const
    {
        return db().scalar(QStringLiteral("SELECT osoba2 FROM let WHERE id_let = ?"), {flight}).toString();
    }
};

// The counts read_member_relations must report for member 1, and what delete_member is told the
// user saw. Flights and cash-book rows are left at their defaults, which are zero since neither is
// set here, and that is what allows the deletion.
const MemberRelations kHisRelations = [] {
    MemberRelations r;
    r.fees = 1;
    r.balanceRows = 2;
    r.logbook = 1;
    r.flightPayments = 1;
    r.fuel = 1;
    r.trackedData = 2;
    return r;
}();

}  // namespace

class TestMemberDeletion : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test. withoutTheRightNothingIsAsked clears the members right, and the
    // balance message ends with this currency symbol.
    void init()
    {
        program_state().rights[kRightMembers] = true;
        settings().symbol_meny = QStringLiteral("€");
    }

    void deletesMemberWithHisRowsAfterBothQuestions()
    {
        Club c;
        test::Script script;
        // Answers are used in the order the questions are asked: OK to the first, Yes to the
        // overview.
        script.answer(kOk).answer(kYes);
        // Taken before the deletion so the test can prove that only member 1's rows were removed.
        const qint64 others = c.rowsOf(2) + c.rowsOf(3);
        QCOMPARE(read_member_relations(c.db(), 1), kHisRelations);
        QCOMPARE(ask_and_delete_member(c.db(), 1), MemberDeletionOutcome::Deleted);
        QCOMPARE(c.rowsOf(1), 0);
        QCOMPARE(c.rowsOf(2) + c.rowsOf(3), others);
        // His own display text is emptied; the namesake keeps his flights.
        QCOMPARE(c.secondPerson(c.flightWithHim), QString());
        QCOMPARE(c.secondPerson(c.flightWithNamesake), QStringLiteral("Novák Ján"));

        // Every table appears in a fixed order with its count, including the two zero lines (lety
        // and pokladňa), followed by an empty line before the question.
        const QString overview = QStringLiteral(
            "Prehľad vzťahov člena Novák Ján v tabuľkách:\r\r- lety: 0\r- clenstvo: 1\r- obraty: 2\r- pokladňa: 0\r"
            "- zápisník: 1\r- platba za let: 1\r- správa PHM: 1\r- kvalifikácia: 2\r\r");
        QCOMPARE(script.texts(), (QStringList{kFirstQuestion, overview + QStringLiteral("Skutočne si prajete vymazať člena aj vzťahy?")}));
        // The first question is OK/Cancel. The second is a Yes/No question with its own caption.
        QCOMPARE(script.messages[0].kind, int(kOkCancel));
        QCOMPARE(script.messages[1].kind, int(kQuestion));
        QCOMPARE(script.messages[1].caption, QStringLiteral("Vymazanie záznamu"));
        QVERIFY(script.errors.isEmpty());
    }

    // The bare name is his only when no other member is shown by it.
    void secondPersonTextsOfThisMemberOnly_data()
    {
        QTest::addColumn<QString>("namesakeJik");
        QTest::addColumn<QString>("bareNameAfter");
        // With no JIK, member 2 is shown by the bare name, so that text is his and survives. With
        // JIK "B" the bare name can only mean member 1, so it is emptied.
        QTest::newRow("namesake shown by the bare name") << QString() << QStringLiteral("Novák Ján");
        QTest::newRow("namesake told apart by JIK") << QStringLiteral("B") << QString();
    }
    void secondPersonTextsOfThisMemberOnly()
    {
        QFETCH(QString, namesakeJik);
        QFETCH(QString, bareNameAfter);
        Club c;
        test::Script script;
        c.db().exec(QStringLiteral("UPDATE osoba SET JIK = ? WHERE ID = 2"), {namesakeJik});
        // Calls delete_member directly with the relations as if shown, which skips both questions.
        QCOMPARE(delete_member(c.db(), {1, kHisRelations}), MemberDeletionOutcome::Deleted);
        QCOMPARE(c.secondPerson(c.flightWithHim), QString());
        QCOMPARE(c.secondPerson(c.flightWithNamesake), bareNameAfter);
    }

    void flightOrCashBookRowRefuses_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("count");
        QTest::newRow("flight as pilot") << QStringLiteral("let") << QStringLiteral("- lety: 1\r");
        QTest::newRow("cash-book row") << QStringLiteral("pokladna") << QStringLiteral("- pokladňa: 1\r");
    }
    void flightOrCashBookRowRefuses()
    {
        QFETCH(QString, table);
        QFETCH(QString, count);
        Club c;
        // A bare row with ID 1 in let or pokladna is enough to count as one flight or one
        // cash-book row for member 1.
        c.db().insert(table, {{QStringLiteral("ID"), 1}});
        const QStringList before = c.rows();
        test::Script script;
        script.answer(kOk).answer(kYes);
        QCOMPARE(ask_and_delete_member(c.db(), 1), MemberDeletionOutcome::Refused);
        QCOMPARE(c.rows(), before);
        // Two messages: the first question, then an information message shown in place of the
        // Yes/No question.
        QCOMPARE(script.messages.size(), 2);
        QVERIFY(script.messages[1].text.startsWith(QStringLiteral("Prehľad vzťahov člena Novák Ján v tabuľkách:\r\r")));
        QVERIFY(script.messages[1].text.contains(count));
        QVERIFY(script.messages[1].text.endsWith(QStringLiteral("\r\rOdstráňte vzťahy člena z letov a pokladne, až potom vymažte člena.")));
        QCOMPARE(script.messages[1].kind, int(kInformation));
        QCOMPARE(script.answers.size(), size_t(1));  // the second question was not asked
    }

    // The balance is read first: not zero, nothing is deleted.
    void balanceDecidesBeforeAnythingIsDeleted_data()
    {
        QTest::addColumn<QVariant>("konto");
        QTest::addColumn<QString>("shown");
        QTest::newRow("credit 12") << QVariant(QStringLiteral("12.000")) << QStringLiteral("12,00");
        QTest::newRow("debt") << QVariant(QStringLiteral("-0.500")) << QStringLiteral("-0,50");
        // Any non-zero balance blocks the deletion, even 0.001, which the message rounds to
        // "0,00". Empty and null balances count as zero and are deleted.
        QTest::newRow("a tenth of a cent") << QVariant(QStringLiteral("0.001")) << QStringLiteral("0,00");
        QTest::newRow("zero") << QVariant(QStringLiteral("0.000")) << QString();
        QTest::newRow("empty counts zero") << QVariant(QString()) << QString();
        QTest::newRow("none counts zero") << QVariant() << QString();
    }
    void balanceDecidesBeforeAnythingIsDeleted()
    {
        QFETCH(QVariant, konto);
        QFETCH(QString, shown);
        Club c(konto);
        const QStringList before = c.rows();
        test::Script script;
        script.answer(kOk).answer(kYes);
        const MemberDeletionOutcome outcome = ask_and_delete_member(c.db(), 1);
        // An empty expected text marks the zero-balance rows, which must end in a full deletion.
        if (shown.isEmpty()) {
            QCOMPARE(outcome, MemberDeletionOutcome::Deleted);
            QCOMPARE(c.rowsOf(1), 0);
            return;
        }
        QCOMPARE(outcome, MemberDeletionOutcome::NonZeroBalance);
        QCOMPARE(c.rows(), before);
        // The message shows the balance with two decimals, a decimal comma and the symbol set in
        // init.
        QCOMPARE(script.messages.last().text, QStringLiteral("Osoba nemá vynulovaný stav konta. \rStav účtu je ") + shown +
                                                  QStringLiteral(" €. \rVynulujte cez Správu kont konto tohto člena a zopakujte "
                                                                 "operáciu Zmazať, prosím."));
        QCOMPARE(script.messages.last().caption, QStringLiteral("Nenulový stav konta"));
    }

    void declinedQuestionChangesNothing_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("asked");
        // Cancel at the first question asks only one question. OK followed by No asks both. Either
        // way nothing changes.
        QTest::newRow("Zrušiť") << int(kCancel) << int(kYes) << 1;
        QTest::newRow("Nie") << int(kOk) << int(kNo) << 2;
    }
    void declinedQuestionChangesNothing()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, asked);
        Club c;
        const QStringList before = c.rows();
        test::Script script;
        script.answer(first).answer(second);
        QCOMPARE(ask_and_delete_member(c.db(), 1), MemberDeletionOutcome::Cancelled);
        QCOMPARE(c.rows(), before);
        QCOMPARE(script.messages.size(), asked);
    }

    // What another PC writes between the questions and the deletion is
    // found inside the transaction: nothing is deleted and the user is told.
    void changesSinceTheOverviewDeleteNothing()
    {
        Club c;
        test::Script script;
        // The user "saw" one tracked item while the database holds two. The mismatch found inside
        // the transaction gives Changed and exactly one message.
        MemberRelations shown = kHisRelations;
        shown.trackedData = 1;
        const QStringList before = c.rows();
        QCOMPARE(delete_member(c.db(), {1, shown}), MemberDeletionOutcome::Changed);
        QCOMPARE(c.rows(), before);
        QCOMPARE(script.messages.size(), 1);

        // With a flight added after the overview, the same relations now give Refused, and the
        // information message reports the flight.
        c.db().insert(QStringLiteral("let"), {{QStringLiteral("ID"), 1}});
        const QStringList withFlight = c.rows();
        QCOMPARE(delete_member(c.db(), {1, kHisRelations}), MemberDeletionOutcome::Refused);
        QCOMPARE(c.rows(), withFlight);
        QVERIFY(script.messages.last().text.contains(QStringLiteral("- lety: 1\r")));

        // A member number that does not exist, with empty relations, also counts as Changed rather
        // than as an error.
        QCOMPARE(delete_member(c.db(), {99, {}}), MemberDeletionOutcome::Changed);
        QVERIFY(script.errors.isEmpty());
    }

    // A failure at any step rolls every step back.
    void failureAtEachStepRollsBack_data()
    {
        QTest::addColumn<QString>("event");
        // Each row names the statement that inject_failure makes fail: a delete from each of the
        // member's tables and the osoba row, or the update that empties let.osoba2.
        for (const char *t : {"clenstvo", "obraty", "zapisnik", "platba_za_let", "PHM", "kvalifikacie", "osoba"})
            QTest::newRow(t) << QStringLiteral("BEFORE DELETE ON %1").arg(QLatin1String(t));
        QTest::newRow("let.osoba2") << QStringLiteral("BEFORE UPDATE ON let");
    }
    void failureAtEachStepRollsBack()
    {
        QFETCH(QString, event);
        Club c;
        test::inject_failure(c.db(), event);
        const QStringList before = c.rows();
        test::Script script;
        // Whichever step fails, the outcome is Failed, every table is left unchanged, and exactly
        // one error is reported for window z_clen.
        QCOMPARE(delete_member(c.db(), {1, kHisRelations}), MemberDeletionOutcome::Failed);
        QCOMPARE(c.rows(), before);
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(script.errors[0].window, QStringLiteral("z_clen"));
        QCOMPARE(script.errors[0].label, QStringLiteral("Zmazanie osoby"));
    }

    void balanceThatIsNoNumberIsReported()
    {
        // A balance that is not a number is reported as an error with Failed, unlike empty or null
        // balances, which count as zero.
        Club c(QStringLiteral("abc"));
        const QStringList before = c.rows();
        test::Script script;
        QCOMPARE(delete_member(c.db(), {1, kHisRelations}), MemberDeletionOutcome::Failed);
        QCOMPARE(c.rows(), before);
        QCOMPARE(script.errors.size(), 1);
    }

    void withoutTheRightNothingIsAsked()
    {
        Club c;
        const QStringList before = c.rows();
        test::Script script;
        script.answer(kOk).answer(kYes);
        program_state().rights[kRightMembers] = false;
        // Without the right, both entry points return Cancelled before any question and show
        // kNoMembersRight once each; the scripted answers stay unused.
        QCOMPARE(ask_and_delete_member(c.db(), 1), MemberDeletionOutcome::Cancelled);
        QCOMPARE(delete_member(c.db(), {1, kHisRelations}), MemberDeletionOutcome::Cancelled);
        QCOMPARE(c.rows(), before);
        QCOMPARE(script.texts(), (QStringList{QString::fromUtf8(kNoMembersRight), QString::fromUtf8(kNoMembersRight)}));
    }
};

VELMORA_TEST_MAIN(TestMemberDeletion)
#include "test_member_deletion.moc"
