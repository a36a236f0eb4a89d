/*
 * Shows the server backup's progress window and drives one backup run from the menu.
 * Naserversprvcu1Click first checks the password file and makes the local copy. It then creates
 * the window and a ServerBackupJob, connects the job's signals to the window and to a queue of
 * messages, and blocks in a local event loop until the job reports finished. A file-level flag,
 * raised by a guard object from the start of the upload to its end, makes a second call return at
 * once and answers server_backup_running.
 */
#include "online/widgets/td_send.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <deque>
#include <functional>

#include "core/base/interaction.h"
#include "core/base/paths.h"
#include "core/db/backup.h"
#include "core/settings/settings.h"
#include "online/backup_job.h"
#include "online/ftp_transfer.h"

namespace velmora {

// Frameless and kept on top, so it has no title bar to close it; cancelling goes only through the
// button's signal.
Td_send::Td_send(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("d_send"));
    setWindowTitle(QStringLiteral("Zálohovanie na server"));
    auto *title = new QLabel(QStringLiteral("Zálohovanie na server správcu"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *label = new QLabel(QStringLiteral("činnosť: "), this);
    cinnost = new QLabel(this);
    cinnost->setObjectName(QStringLiteral("cinnost"));
    skryty = new QLabel(this);
    skryty->setObjectName(QStringLiteral("skryty"));
    // skryty stays hidden; its text only decides whether setProgress moves the bar.
    skryty->hide();
    subor = new QLabel(this);
    subor->setObjectName(QStringLiteral("subor"));
    // Hidden until setUnencrypted(true) shows it.
    nesifrovane = new QLabel(QString::fromUtf8(kFtpUnencrypted), this);
    nesifrovane->setObjectName(QStringLiteral("nesifrovane"));
    nesifrovane->hide();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    Button1 = new QPushButton(QStringLiteral("Zrušiť operáciu"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // The button only emits cancelRequested; the window does not close itself.
    connect(Button1, &QPushButton::clicked, this, &Td_send::cancelRequested);

    auto *activity = new QHBoxLayout;
    activity->addWidget(label);
    activity->addWidget(cinnost, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(activity);
    layout->addWidget(skryty);
    layout->addWidget(subor);
    layout->addWidget(nesifrovane);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    // The bar sets the least width, not the window: a window's own minimum
    // would hold it narrower than a line shown later.
    ProgressBar1->setMinimumWidth(340);
    fitAndCentre();
}

void Td_send::fitAndCentre()
{
    adjustSize();
    // Centred on the primary screen's available area, not on the parent; with no screen the window
    // stays where it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
}

// Escape would hide the window while the transfer goes on; the button cancels.
void Td_send::reject() {}

void Td_send::setActivity(const QString &text) { cinnost->setText(text); }

void Td_send::setProgress(int percent)
{
    // The percentage is clamped to 0..100, so 120 shows as 100 and -5 as 0.
    if (skryty->text() != u"X") ProgressBar1->setValue(qBound(0, percent, 100));
}

void Td_send::setFile(const QString &name) { subor->setText(name); }

void Td_send::setUnencrypted(bool unencrypted)
{
    nesifrovane->setVisible(unencrypted);
    // Fitted again because the extra line changes the window's height.
    fitAndCentre();
}

namespace {
// Only one run at a time: checked on entry and read by server_backup_running.
bool g_running = false;
// Scope guard that clears the flag on every way out of the run.
struct Running {
    Running() { g_running = true; }
    ~Running() { g_running = false; }
};

// The run's messages in the order they came. A message box waits in an
// event loop of its own, where the next report arrives: it waits here
// until the box before it was closed, instead of covering it.
class Notices {
public:
    // The first call drains the queue, and a call that comes while a message is open only appends
    // to it. Example: error A opens a box; while it waits, message B arrives and is queued; when A
    // is closed, the first call's loop shows B.
    void add(std::function<void()> show)
    {
        pending_.push_back(std::move(show));
        if (showing_) return;
        showing_ = true;
        while (!pending_.empty()) {
            // Moved out of the deque before it runs, so the running message holds no reference
            // into a deque that a nested add grows.
            const std::function<void()> next = std::move(pending_.front());
            pending_.pop_front();
            next();
        }
        showing_ = false;
    }

private:
    std::deque<std::function<void()>> pending_;
    bool showing_ = false;
};

}  // namespace

bool server_backup_running() { return g_running; }

void Naserversprvcu1Click(QWidget *parent, const QString &caFile)
{
    // A call during an upload returns without any message.
    if (g_running) return;
    const ProgramSettings &s = settings();
    const QString title = QStringLiteral("Velmora");
    BackupReporter toUser;
    // Errors go out as message boxes under the program title, which the lambda holds by reference.
    toUser.error = [&title](const QString &text) { show_message_box(text, title, kError); };
    FtpAccount account;
    account.server = s.ftp_server;
    account.user = s.ftp_pouzivatel;
    account.plain = s.ftp_bez_tls;
    account.caFile = caFile;
    // Before a copy is made: the password file must be the user's alone.
    if (const QString refused = netrc_refusal(netrc_path(account)); !refused.isEmpty()) {
        toUser.error(refused);
        return;
    }
    // The database is copied by the callback given here, to whatever path make_backup_copy passes
    // it.
    const ServerBackupInput in{s.klub_ICO, s.ftp_adresar, program_dir(), current_date_time(),
                               [database = s.data](const QString &path) { return copy_file_replacing(database, path); }};
    const std::optional<QString> local = make_backup_copy(in, toUser);
    // Without a local copy there is no upload; make_backup_copy was given the reporter for its
    // messages.
    if (!local) return;

    // The flag is raised only now, after the copy, and drops when this function returns.
    const Running running;
    Notices notices;
    // Declared after notices and before job, so on return the job is destroyed first, then the
    // window, then the queue.
    Td_send window(parent);
    window.setWindowModality(Qt::ApplicationModal);
    window.setFile(QFileInfo(*local).fileName());
    window.setUnencrypted(account.plain);
    // Each transfer is built by the factory from a copy of the account and the job's cancel flag.
    ServerBackupJob job(*local, backup_server_directory(s.ftp_adresar, s.klub_ICO),
                        [account](const std::atomic<bool> &cancel) { return std::make_unique<CurlFtpTransfer>(account, cancel); });
    QObject::connect(&job, &ServerBackupJob::activity, &window, &Td_send::setActivity);
    QObject::connect(&job, &ServerBackupJob::progress, &window, &Td_send::setProgress);
    // The window stays on top: it steps aside so the messages show above it.
    QObject::connect(&job, &ServerBackupJob::error, &window, [&](const QString &text) {
        window.hide();
        notices.add([&toUser, text] { toUser.error(text); });
    });
    // Detailed reports are queued too, but the window stays visible for them.
    QObject::connect(&job, &ServerBackupJob::errorReport, &window, [&](const QString &text, const QString &detail) {
        notices.add([text, detail] { report_error(QStringLiteral("d_send"), QString::fromUtf8(kFtpReportLabel), detail, text); });
    });
    QObject::connect(&job, &ServerBackupJob::sent, &window, [&](const QString &text) {
        window.hide();
        notices.add([&title, text] { show_message_box(text, title, kInformation); });
    });
    // The button's request goes to the job; the loop below keeps running until the job emits
    // finished.
    QObject::connect(&window, &Td_send::cancelRequested, &job, &ServerBackupJob::cancel);
    QEventLoop loop;
    QObject::connect(&job, &ServerBackupJob::finished, &loop, &QEventLoop::quit);
    window.show();
    job.start();
    // Blocks here, with events still processed, until the job's finished signal quits the loop.
    loop.exec();
}

}  // namespace velmora
