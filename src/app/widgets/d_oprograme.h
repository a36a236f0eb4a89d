#pragma once
// The about box Td_oprograme ("O programe"): what the program is for, and
// the version read from verzia at the start (so it shows with the login off
// too).
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

class Td_oprograme : public QDialog {
    Q_OBJECT
public:
    explicit Td_oprograme(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1;
    QLabel *lVerzia;
    QLabel *lDatumVerzie;
    QPushButton *closeButton;

protected:
    void showEvent(QShowEvent *event) override;
};

// Shows the about box modally; it is freed when closed.
void show_about_box(QWidget *parent);

}  // namespace velmora
