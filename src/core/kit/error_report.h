#pragma once
// The error report window TfChyba: what failed, in four aligned lines, with a
// note the user may add, handed to the desktop's e-mail client as a mailto
// message.
#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

// What the report needs from the settings and the online test, supplied by
// the program at start (this library sits below them).
struct ErrorReportSource {
    std::function<QString()> address;  // settings().adresa_hlasenia_chyb
    std::function<bool()> online;      // the last online test succeeded
};
ErrorReportSource &error_report_source();

// The four lines of a report, colons aligned.
QStringList error_report_lines(const QString &window, const QString &label, const QString &inputs, const QString &message);
// The mailto address with subject and body ("<p>" + line + "</p>" per line),
// percent-encoded.
QUrl error_report_mail(const QString &address, const QStringList &lines);

class TfChyba : public QDialog {
    Q_OBJECT
public:
    explicit TfChyba(QWidget *parent = nullptr);
    void setLines(const QStringList &lines);
    QStringList lines() const;
    QPlainTextEdit *memo() const { return memo_; }
    QPushButton *sendButton() const { return send_; }

public slots:
    void PoslatSpravuClick();

private:
    QLabel *label_;
    QPlainTextEdit *memo_;
    QPushButton *send_;
};

// Shows TfChyba modally with the four lines; installed as interaction().reportError.
void show_error_report(const QString &window, const QString &label, const QString &inputs, const QString &message);
void install_error_report();

// The menu item "Nahlásenie chyby": the "E-mail klient" question, then an empty report.
void report_error_from_menu();

}  // namespace velmora
