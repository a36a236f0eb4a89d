// In the running program every timer's tick and every window's activation
// is unprompted work: once opening the club connection again failed, none of
// them tries it again, while the user's own action does.
#include <QPushButton>
#include <QTimer>

#include "app/widgets/application.h"
#include "support/test_support.h"

using namespace velmora;

namespace {

const QString kCount = QStringLiteral("SELECT count(*) FROM osoba");

// What a read of db did: "read", "lost" or another failure's message.
QString read_of(const Db &db)
{
    try {
        db.scalar(kCount);
        return QStringLiteral("read");
    } catch (const DbError &e) {
        return e.isConnectionLost() ? QStringLiteral("lost") : e.message();
    }
}

class ActivationWatch : public QWidget {
public:
    std::function<void()> onActivation;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::WindowActivate) onActivation();
        return QWidget::event(e);
    }
};

}  // namespace

class TestUnpromptedEvents : public QObject {
    Q_OBJECT
private slots:
    void timersAndActivationsLeaveAFailedReopeningToTheUser()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        {
            test::UnreachableDatabase away(club);
            QCOMPARE(read_of(db), QStringLiteral("lost"));
        }
        QStringList seen;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] { seen << read_of(db); });
        timer.start(60000);
        QTimerEvent tick(timer.timerId());
        QCoreApplication::sendEvent(&timer, &tick);
        ActivationWatch window;
        window.onActivation = [&] { seen << read_of(db); };
        QEvent activation(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&window, &activation);
        QCOMPARE(seen, QStringList(2, QStringLiteral("lost")));
        QVERIFY(!db.isOpen());

        QPushButton button;
        connect(&button, &QPushButton::clicked, this, [&] { seen << read_of(db); });
        button.click();
        QCOMPARE(seen.last(), QStringLiteral("read"));
        QCoreApplication::sendEvent(&timer, &tick);
        QCOMPARE(seen.last(), QStringLiteral("read"));
    }
};

int main(int argc, char **argv)
{
    VelmoraApplication app(argc, argv);
    init_program_locale();
    TestUnpromptedEvents tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "test_unprompted_events.moc"
