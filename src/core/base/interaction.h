#pragma once
// Every message, question, file choice, URL opening, clock reading and random
// draw of the program goes through these routines. The window layer installs
// the real implementations at start; tests install scripted ones, so no test
// ever waits for a human or launches a program.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

namespace velmora {

// Message box kinds: 1 question Yes/No, 2 information, 3 error; 4 is the
// OK/Cancel question that a few places ask; 5 the Yes/No/Cancel question.
enum MessageKind { kQuestion = 1, kInformation = 2, kError = 3, kOkCancel = 4, kYesNoCancel = 5 };
// Answers, numbered as the original's message box results.
enum Answer { kNone = 0, kOk = 1, kCancel = 2, kYes = 6, kNo = 7 };

struct FileRequest {
    bool save = false;
    QString title;
    QString directory;
    QString fileName;  // proposed name (save)
    QString filter;    // Qt form: "súbor databázy Velmora (*.vlm)"
};

struct Interaction {
    std::function<int(const QString &text, const QString &caption, int kind)> messageBox;
    std::function<void(const QString &window, const QString &label, const QString &inputs, const QString &message)> reportError;
    std::function<QString(const FileRequest &)> chooseFile;
    std::function<bool(const QUrl &)> openUrl;
    std::function<QDateTime()> now;
    std::function<int(int bound)> random;  // 0 <= result < bound
    // A one-line input whose characters are not shown: what was typed, or
    // nothing when cancelled.
    std::function<std::optional<QString>(const QString &caption, const QString &prompt)> askPassword;
};

// The installed routines (defaults: nothing shown, answers "No"/"Cancel",
// system clock, Qt's global random generator).
Interaction &interaction();

// "\r" in a message text is a line break.
QString message_text(const QString &text);

// Kind 1 returns kYes or kNo; kind 4 returns kOk or kCancel; kind 5 kYes,
// kNo or kCancel (a box closed otherwise is kCancel); kinds 2, 3 and
// any other kind return 0 (any other kind shows nothing).
int show_message_box(const QString &text, const QString &caption, int kind);
// The window the service routines of the main window (balances, member,
// aircraft and flight writes) report their failures under.
inline constexpr const char *kMainWindowName = "fHlavnyProgram";
// Opens the error report with its four lines.
void report_error(const QString &window, const QString &label, const QString &inputs, const QString &message);
QString choose_file(const FileRequest &request);
// Nothing when cancelled (or when no input is installed).
std::optional<QString> ask_password(const QString &caption, const QString &prompt);
// Hands the address to the desktop (browser, e-mail program); when nothing
// takes it, a message names the address so the user can use it by hand.
bool open_url(const QUrl &url);
// The same without the message, for callers that tell the user their own
// way (a report's "Súbor vytvorený").
bool try_open_url(const QUrl &url);
// The message open_url shows when nothing takes the address.
QString url_not_opened_text(const QUrl &url);
QDateTime current_date_time();
QDate current_date();
int random_below(int bound);

}  // namespace velmora
