#pragma once
// The help window Td_help ("Pomocník"): a read-only text beside the window
// that shows it. At most one exists; it is freed when closed.
#include <QPointer>
#include <QWidget>

class QPlainTextEdit;

namespace velmora {

class Td_help : public QWidget {
    Q_OBJECT
public:
    explicit Td_help(QWidget *parent = nullptr);
    void setLines(const QStringList &lines);
    QPlainTextEdit *memo() const { return memo_; }

private:
    QPlainTextEdit *memo_;
};

// The open help window (created when none exists) and closing it.
Td_help *show_help(const QStringList &lines, QWidget *owner = nullptr);
Td_help *help_window();
void close_help();

}  // namespace velmora
