// The application's last net: what escapes an event handler that no slot
// guard wraps is told as the slot guard tells it, a lost connection in
// Slovak without the statement or the driver's words.
#include <QEvent>
#include <functional>
#include <stdexcept>

#include "app/widgets/application.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

// A handler outside any slot guard: it runs what it is given on each event
// posted to it.
class Handler : public QObject {
public:
    std::function<void()> body;
    int handled = 0;

protected:
    void customEvent(QEvent *) override
    {
        ++handled;
        body();
    }
};

// Posts one event to the handler and lets the event loop deliver it, as a
// queued call or a timer reaches a window.
void deliver(Handler &handler)
{
    QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&handler);
}

}  // namespace

class TestApplication : public QObject {
    Q_OBJECT
private slots:
    void lostConnectionIsToldInSlovak()
    {
        test::TempClubDb club;
        test::Script script;
        Handler handler;
        handler.body = [&] { club.db().scalar(QStringLiteral("SELECT count(*) FROM osoba")); };
        {
            test::UnreachableDatabase away(club);
            deliver(handler);
        }
        QVERIFY(script.errors.isEmpty());
        QCOMPARE(script.texts(), QStringList{QString::fromUtf8(kConnectionLostText)});
        QCOMPARE(script.messages[0].caption, QString::fromUtf8(kConnectionLostCaption));

        // The program goes on, and the next event reads again.
        deliver(handler);
        QCOMPARE(handler.handled, 2);
        QCOMPARE(script.messages.size(), 1);
    }

    void otherFailuresAsTheErrorReportShowsThem_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QStringList>("report");  // label, message; empty: nothing told
        QTest::newRow("database") << 0 << QStringList{QStringLiteral("UPDATE setup"), QStringLiteral("UNIQUE constraint failed")};
        QTest::newRow("already told") << 1 << QStringList();
        QTest::newRow("std::exception") << 2 << QStringList{QString(), QStringLiteral("zlyhalo")};
        QTest::newRow("unknown type") << 3 << QStringList{QString(), QStringLiteral("Neznáma chyba.")};
    }
    void otherFailuresAsTheErrorReportShowsThem()
    {
        QFETCH(int, failure);
        QFETCH(QStringList, report);
        test::Script script;
        Handler handler;
        handler.body = [failure] {
            switch (failure) {
                case 0:
                    throw DbError(QStringLiteral("UPDATE setup"), QStringLiteral("UNIQUE constraint failed"));
                case 1:
                    throw ReportedFailure("told already");
                case 2:
                    throw std::runtime_error("zlyhalo");
                default:
                    throw 42;
            }
        };
        deliver(handler);
        QVERIFY(script.messages.isEmpty());
        QCOMPARE(script.errors.size(), report.isEmpty() ? 0 : 1);
        if (report.isEmpty()) return;
        QCOMPARE(script.errors[0].label, report[0]);
        QCOMPARE(script.errors[0].message, report[1]);
    }
};

int main(int argc, char **argv)
{
    VelmoraApplication app(argc, argv);
    init_program_locale();
    TestApplication tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "test_application.moc"
