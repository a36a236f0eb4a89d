// The program run by the process tests in place of the executable: the
// program's own run, its login window answered from the command line.
// Arguments: one answer per login, "nick:password", "-" for "Zrušiť", or
// "?" to leave the login window open.
// Once started it prints "started"; each further answer is given to a login
// asked by "Zamknúť" from under an open settings dialog. The argument
// "flight" instead records the glider flight of the test support on the club
// database once started, then prints "recorded".
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <deque>
#include <functional>

#include "access/widgets/d_start.h"
#include "app/widgets/main_window.h"
#include "app/widgets/program.h"
#include "core/base/interaction.h"
#include "core/db/tdm.h"
#include "core/kit/modal.h"
#include "support/flight_entries.h"

using namespace velmora;

int main(int argc, char **argv)
{
    std::deque<QString> answers;
    bool recordFlight = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == u"flight")
            recordFlight = true;
        else
            answers.push_back(arg);
    }
    int programArgc = 1;
    // Timers run in the login window's own event loop too: "started" waits
    // for the end of the start-up.
    std::function<void()> afterStart;
    return run_program(programArgc, argv, [&answers, &afterStart, recordFlight](TfHlavnyProgram &window) {
        modal_runner() = [&answers, &window](QDialog &d) -> int {
            if (d.objectName() == u"fNastavenie") {
                QTimer::singleShot(200, &window, [&window] { window.lockButton()->click(); });
                return d.exec();
            }
            if (d.objectName() != u"d_start" || answers.empty()) return QDialog::Rejected;
            const QString answer = answers.front();
            answers.pop_front();
            auto &login = static_cast<Td_start &>(d);
            if (answer == u"-") return QDialog::Rejected;
            if (answer == u"?") return login.exec();
            login.LabeledEdit1->setText(answer.section(u':', 0, 0));
            login.LabeledEdit2->setText(answer.section(u':', 1));
            login.Button1->click();
            return login.result();
        };
        afterStart = [&answers, &window, &afterStart, recordFlight] {
            if (!window.startupComplete()) {
                QTimer::singleShot(100, &window, afterStart);
                return;
            }
            std::puts("started");
            std::fflush(stdout);
            if (recordFlight) {
                // A refused flight goes to stderr for the test to show, not
                // into an error report window nobody closes.
                interaction().reportError = [](const QString &, const QString &, const QString &, const QString &message) {
                    std::fprintf(stderr, "%s\n", qPrintable(message));
                };
                if (add_glider_logbook_flight(dm()->db(), test::glider_flight())) std::puts("recorded");
                std::fflush(stdout);
            }
            if (!answers.empty()) window.action(QStringLiteral("Nastavenia1"))->trigger();
        };
        QTimer::singleShot(300, &window, afterStart);
    });
}
