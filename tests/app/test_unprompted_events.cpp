// In the running program every timer's tick and every window's activation
// is unprompted work: once opening the club connection again failed, none of
// them tries it again, while the user's own action does.
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include "app/widgets/application.h"
#include "core/kit/modal.h"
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

// The club database went away and opening it again failed, at a read of
// the user's; then it came back.
void fail_a_reopening(const test::TempClubDb &club)
{
    test::UnreachableDatabase away(club);
    QCOMPARE(read_of(club.db()), QStringLiteral("lost"));
}

// The timer's interval ended.
void tick(QTimer &timer)
{
    QTimerEvent event(timer.timerId());
    QCoreApplication::sendEvent(&timer, &event);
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
        fail_a_reopening(club);
        QStringList seen;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] { seen << read_of(db); });
        timer.start(60000);
        tick(timer);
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
        tick(timer);
        QCOMPARE(seen.last(), QStringLiteral("read"));
    }

    // A window a timer opened is the user's to answer: what he does in it
    // tries the connection again, while a tick meanwhile still does not.
    void whatTheUserDoesInAWindowATimerOpenedIsHisOwn()
    {
        test::TempClubDb club;
        const Db &db = club.db();
        fail_a_reopening(club);
        QStringList seen;
        QTimer inner;
        connect(&inner, &QTimer::timeout, this, [&] { seen << read_of(db); });
        inner.start(60000);
        const ModalRunner saved = modal_runner();
        modal_runner() = [&](QDialog &dialog) {
            tick(inner);
            dialog.findChild<QPushButton *>()->click();
            return dialog.result();
        };
        QTimer opener;
        connect(&opener, &QTimer::timeout, this, [&] {
            seen << read_of(db);
            QDialog window;
            auto *button = new QPushButton(QStringLiteral("OK"), &window);
            connect(button, &QPushButton::clicked, &window, [&] {
                seen << read_of(db);
                window.accept();
            });
            run_modal(window);
        });
        opener.start(60000);
        tick(opener);
        modal_runner() = saved;
        QCOMPARE(seen, (QStringList{QStringLiteral("lost"), QStringLiteral("lost"), QStringLiteral("read")}));
        QVERIFY(db.isOpen());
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
