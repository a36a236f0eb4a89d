/*
 * Tests that `guarded` runs a callable, stops any exception it throws, and returns whether the
 * callable ran through. Two overloads are exercised: one takes a widget, and the other takes a
 * window name plus an inputs string. A `test::Script` records the error reports and messages that
 * the tests then compare. `fail` throws one exception kind per `Failure`, so one data-driven test
 * can pair each kind with the report it expects. Lost connections are checked separately because
 * they are told as a message, not as an error report.
 */
#include <QPushButton>
#include <stdexcept>

#include "core/db/db.h"
#include "core/kit/slot_guard.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// One value per path through the guard: no throw, a failure already told, a database error, a
// standard exception, and a thrown value of no exception class.
enum class Failure { None, Reported, Database, Standard, Unknown };

// With `None` it returns normally, so the guarded body runs through and `guarded` gives true.
void fail(Failure f)
{
    switch (f) {
        case Failure::None:
            return;
        case Failure::Reported:
            // A failure whose message was already shown; its row expects `guarded` to return false
            // with no report at all.
            throw ReportedFailure("told already");
        case Failure::Database:
            // The first argument is the failing statement and the second the driver's text; a row
            // with no label expects the statement as the report's label.
            throw DbError(QStringLiteral("UPDATE osoba"), QStringLiteral("disk I/O error"));
        case Failure::Standard:
            throw std::runtime_error("zlyhalo");
        case Failure::Unknown:
            // An `int` is not a `std::exception`, so it reaches the guard's catch-all, whose
            // report text the row expects to be "Neznáma chyba.".
            throw 42;
    }
}

}  // namespace

class TestSlotGuard : public QObject {
    Q_OBJECT
private slots:
    // `failure` is stored as an `int` and cast back to `Failure` in the test. An empty `report`
    // means both calls must report nothing.
    void eachFailureIsToldOnceOrNotAtAll_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("ranThrough");
        QTest::addColumn<QStringList>("report");  // label, message; empty: nothing reported
        QTest::newRow("no failure") << int(Failure::None) << QStringLiteral("uloz") << true << QStringList();
        QTest::newRow("already told") << int(Failure::Reported) << QStringLiteral("uloz") << false << QStringList();
        QTest::newRow("database") << int(Failure::Database) << QStringLiteral("uloz") << false
                                  << QStringList{QStringLiteral("uloz"), QStringLiteral("disk I/O error")};
        // With an empty label the report's label falls back to the statement, "UPDATE osoba",
        // while the message stays the driver's text.
        QTest::newRow("database, no label: the operation") << int(Failure::Database) << QString() << false
                                                           << QStringList{QStringLiteral("UPDATE osoba"), QStringLiteral("disk I/O error")};
        QTest::newRow("std::exception") << int(Failure::Standard) << QStringLiteral("uloz") << false
                                        << QStringList{QStringLiteral("uloz"), QStringLiteral("zlyhalo")};
        QTest::newRow("unknown type") << int(Failure::Unknown) << QStringLiteral("uloz") << false
                                      << QStringList{QStringLiteral("uloz"), QStringLiteral("Neznáma chyba.")};
    }
    // Both overloads get the same failure, so a reporting row yields exactly two errors, the first
    // from the widget call and the second from the named call.
    void eachFailureIsToldOnceOrNotAtAll()
    {
        QFETCH(int, failure);
        QFETCH(QString, label);
        QFETCH(bool, ranThrough);
        QFETCH(QStringList, report);
        test::Script script;
        QWidget window;
        // The widget overload reports the window by its object name, so both reports must carry
        // "d_okno".
        window.setObjectName(QStringLiteral("d_okno"));
        bool ran = false;
        QCOMPARE(guarded(&window, label, [&] { fail(Failure(failure)); }), ranThrough);
        QCOMPARE(guarded(QStringLiteral("d_okno"), label, QStringLiteral("7"),
                         [&] {
                             ran = true;
                             fail(Failure(failure));
                         }),
                 ranThrough);
        // `ran` proves the body is entered even when it throws at once.
        QVERIFY(ran);
        QCOMPARE(script.errors.size(), report.isEmpty() ? 0 : 2);
        for (int i = 0; i < script.errors.size(); ++i) {
            const test::ReportedError &e = script.errors[i];
            QCOMPARE(e.window, QStringLiteral("d_okno"));
            QCOMPARE(e.label, report[0]);
            QCOMPARE(e.message, report[1]);
            // Index 0 comes from the widget overload, which has no inputs; index 1 comes from the
            // named call with "7".
            QCOMPARE(e.inputs, i == 0 ? QString() : QStringLiteral("7"));
        }
        // Every failure here goes to the error report and never to a message box.
        QVERIFY(script.messages.isEmpty());
    }

    // A lost connection is told each time the user acts; a timer or an
    // activation tells nothing.
    void lostConnectionIsToldToTheUserOnly()
    {
        test::Script script;
        const auto lost = [] {
            // A `DbError` built with three trailing flags; the test expects it to be told as
            // `kConnectionLostText` rather than as an error report.
            throw DbError(QStringLiteral("SELECT 1"), QStringLiteral("server closed the connection"), false, false, true);
        };
        QVERIFY(!guarded(QStringLiteral("z_zoznam"), QStringLiteral("klik"), QString(), lost));
        {
            // While `unprompted` lives, the same failure shows nothing, so the three calls give
            // only two messages: the first and the third.
            const UnpromptedWork unprompted;
            QVERIFY(!guarded(QStringLiteral("z_zoznam"), QStringLiteral("klik"), QString(), lost));
        }
        QVERIFY(!guarded(QStringLiteral("z_zoznam"), QStringLiteral("klik"), QString(), lost));
        QCOMPARE(script.texts(), QStringList(2, QString::fromUtf8(kConnectionLostText)));
        QCOMPARE(script.messages[0].caption, QStringLiteral("Spojenie s databázou"));
        QCOMPARE(script.messages[0].kind, int(kError));
        QVERIFY(script.errors.isEmpty());
    }

    // Through a real slot: the failure stops at the guard, the event loop and
    // the window go on, and the next click is handled again.
    void nothingLeavesASlot()
    {
        test::Script script;
        QPushButton button;
        button.setObjectName(QStringLiteral("z_zoznam"));
        int clicks = 0;
        // The lambda runs inside the button's real `clicked` slot, so any escaping exception would
        // leave the slot.
        QObject::connect(&button, &QPushButton::clicked, &button, [&] {
            guarded(&button, QStringLiteral("klik"), [&] {
                ++clicks;
                // Click one throws an `int` and click two a `DbError`; `clicks == 2` shows the
                // second click was handled after the first failed.
                fail(clicks == 1 ? Failure::Unknown : Failure::Database);
            });
        });
        button.click();
        button.click();
        QCOMPARE(clicks, 2);
        QCOMPARE(script.errors.size(), 2);
        QCOMPARE(script.errors[0].window, QStringLiteral("z_zoznam"));
        QCOMPARE(script.errors[1].message, QStringLiteral("disk I/O error"));
    }

    // A list or a lookup of a window while the database cannot be reached:
    // the user reads the Slovak words, neither the statement nor the
    // driver's text, and the next action finds the connection back.
    void lostConnectionIsToldInSlovak()
    {
        // A real club database; `read` counts rows through `scalar` inside `guarded` and returns
        // the guard's result.
        test::TempClubDb club;
        test::Script script;
        const auto read = [&] {
            return guarded(QStringLiteral("z_zoznam"), QStringLiteral("zoznam"), QString(),
                           [&] { club.db().scalar(QStringLiteral("SELECT count(*) FROM osoba")); });
        };
        {
            // For this scope the club database cannot be reached; when `away` ends, the next
            // `read` must succeed again.
            test::UnreachableDatabase away(club);
            QVERIFY(!read());
        }
        QVERIFY(script.errors.isEmpty());
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kConnectionLostText)});
        QCOMPARE(script.messages[0].caption, QString::fromUtf8(kConnectionLostCaption));
        QVERIFY(read());
        // The successful read adds no message, so the count stays at the single one from the
        // failed read.
        QCOMPARE(script.messages.size(), 1);
    }
};

VELMORA_TEST_MAIN(TestSlotGuard)
#include "test_slot_guard.moc"
