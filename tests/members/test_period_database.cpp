/*
 * Drives create_period_database through its chain of message boxes using scripted answers: create,
 * optional backup, last warning, turnover question, and finally a done message. A Tdm module over
 * the temporary club database is registered with set_dm for the length of the call and
 * unregistered afterwards. Each case checks which captions were shown, whether the backup file
 * exists, and whether the database was left unchanged, or was emptied with turnovers kept or
 * cleared. A second test injects a failure into the opening rows and expects everything to roll
 * back.
 */
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/db/tdm.h"
#include "core/settings/settings.h"
#include "core/settings/shell_hooks.h"
#include "members/widgets/period_database.h"
#include "support/club_fixtures.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// These are the captions of the message boxes in the order they appear; kDone is the caption of
// the final success message.
const QString kCreate = QStringLiteral("Vytvorenie databázy"), kBackup = QStringLiteral("Zálohovanie databázy"),
              kLast = QStringLiteral("Vymazanie dát"), kTurnovers = QStringLiteral("Zmazanie obratov konta"),
              kDone = QStringLiteral("Velmora");

}  // namespace

class TestPeriodDatabase : public QObject {
    Q_OBJECT
private slots:
    // Who may, each answer, and what the database holds after: "backup" is
    // a backup made into a chosen file in the backup step.
    void questionsAndOutcome_data()
    {
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<bool>("backup");
        QTest::addColumn<QString>("outcome");  // unchanged, kept, cleared
        // A pilot sees no box at all, and Cancel at the first box stops everything. Declining the
        // last question leaves the data untouched even though the backup file has already been
        // written.
        QTest::newRow("not the supervisor") << "pilot" << QList<int>{} << QStringList{} << false << "unchanged";
        QTest::newRow("cancelled") << "supervisor" << QList<int>{kCancel} << QStringList{kCreate} << false << "unchanged";
        QTest::newRow("last question declined after a backup")
            << "supervisor" << QList<int>{kOk, kYes, kNo} << QStringList{kCreate, kBackup, kLast} << true << "unchanged";
        // The answers go, in order, to the create box (kOk), the backup question, the last warning
        // and the turnover question. Answering kNo to the backup means no file is written.
        QTest::newRow("turnovers kept") << "supervisor" << QList<int>{kOk, kNo, kYes, kNo}
                                        << QStringList{kCreate, kBackup, kLast, kTurnovers, kDone} << false << "kept";
        QTest::newRow("turnovers cleared, backed up") << "supervisor" << QList<int>{kOk, kYes, kYes, kYes}
                                                      << QStringList{kCreate, kBackup, kLast, kTurnovers, kDone} << true << "cleared";
    }
    void questionsAndOutcome()
    {
        QFETCH(QString, nick);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, captions);
        QFETCH(bool, backup);
        QFETCH(QString, outcome);
        test::TempProgramDir dir;
        test::TempClubDb club;
        QString path = club.path();
        // The module lives on the stack, so set_dm(nullptr) after the call keeps no pointer to it
        // past the test. program_state is reset before the nick is set.
        Tdm module(path);
        set_dm(&module);
        program_state() = ProgramState();
        program_state().user_nick = nick;
        const Db &db = club.db();
        // Member 1 owes 150.5 and member 2 has an empty balance. An existing payment and an obraty
        // row give the run something to clear.
        test::add_member(db, 1, QStringLiteral("Cyril"), QStringLiteral("-150.5"));
        test::add_member(db, 2, QStringLiteral("Adam"), QStringLiteral(""));
        test::add_payment(db, 3, 1, QStringLiteral("10.00"), false);
        db.exec(QStringLiteral("INSERT INTO obraty (ID, suma) VALUES (1, '1.00')"));
        const QStringList before = test::snapshot_all(db);

        QTemporaryDir out;
        const QString target = out.filePath(QStringLiteral("pred_obdobim.vlm"));
        test::Script script;
        // The fixed clock dates the opening rows to 5.3.2026, which the query checking member 1's
        // row relies on. script.file supplies the path for the backup.
        script.setNow(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
        for (int a : answers) script.answer(a);
        script.file(target);
        create_period_database();
        set_dm(nullptr);

        QStringList shown;
        for (const test::ShownMessage &m : script.messages) shown << m.caption;
        QCOMPARE(shown, captions);
        QVERIFY(script.errors.isEmpty());
        QVERIFY(module.connected());
        QCOMPARE(QFileInfo::exists(target), backup);
        if (!captions.isEmpty())
            QVERIFY(script.messages[0].text.startsWith(QStringLiteral("Chystáte sa založiť novú databázu pre obdobie.\r")));
        if (outcome == u"unchanged") {
            QCOMPARE(test::snapshot_all(db), before);
            return;
        }
        QCOMPARE(script.texts().last(), QStringLiteral("Prázdna databáza na obdobie bola vytvorená."));
        for (const char *t : {"let", "zapisnik", "platba_za_let"}) QCOMPARE(test::count_rows(db, QString::fromLatin1(t)), 0);
        QCOMPARE(test::count_rows(db, QStringLiteral("osoba")), 2);
        // Two cash-book rows means the old payment is gone and each of the two members has one
        // opening row. Member 1's debt becomes an expense of 150.50.
        QCOMPARE(test::count_rows(db, QStringLiteral("pokladna")), 2);
        QCOMPARE(test::text(db, QStringLiteral("SELECT suma FROM pokladna WHERE ID = 1 AND vydaj = ? AND datum = ?"),
                            {true, date_value(QDate(2026, 3, 5))}),
                 QStringLiteral("150.50"));
        // If turnovers are kept, the single old obraty row stays. If cleared, member 2 gets a
        // fresh 0.00 row from the empty balance.
        if (outcome == u"kept")
            QCOMPARE(test::count_rows(db, QStringLiteral("obraty")), 1);
        else
            QCOMPARE(test::text(db, QStringLiteral("SELECT suma FROM obraty WHERE ID = 2")), QStringLiteral("0.00"));
    }

    // A failure while the opening rows are written leaves every row as it
    // was and tells no success.
    void failureChangesNothing()
    {
        test::TempProgramDir dir;
        test::TempClubDb club;
        QString path = club.path();
        Tdm module(path);
        set_dm(&module);
        program_state().user_nick = QStringLiteral("supervisor");
        const Db &db = club.db();
        test::add_member(db, 1, QStringLiteral("Cyril"), QStringLiteral("-150.5"));
        test::add_payment(db, 3, 1, QStringLiteral("10.00"), false);
        // Every insert into pokladna fails. The answers are OK, no backup, yes to the last
        // warning, and keep turnovers.
        test::inject_failure(db, QStringLiteral("BEFORE INSERT ON pokladna"));
        const QStringList before = test::snapshot_all(db);
        test::Script script;
        script.answer(kOk).answer(kNo).answer(kYes).answer(kNo);
        create_period_database();
        set_dm(nullptr);
        QCOMPARE(test::snapshot_all(db), before);
        QCOMPARE(script.errors.size(), 1);
        QCOMPARE(script.errors[0].label, QStringLiteral("Databáza na obdobie - inicializácia pokladne"));
        QVERIFY(!script.texts().contains(QStringLiteral("Prázdna databáza na obdobie bola vytvorená.")));
        // Resetting program_state keeps the supervisor nick from carrying over into any later
        // test.
        program_state() = ProgramState();
    }
};

VELMORA_TEST_MAIN(TestPeriodDatabase)
#include "test_period_database.moc"
