#pragma once
// The server backup's transfer window and the menu handler that runs it.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace velmora {

// "Zálohovanie na server": frameless, on top, centred; it shows the
// activity, the file and the bar, and "Zrušiť operáciu" asks to cancel.
class Td_send : public QDialog {
    Q_OBJECT
public:
    explicit Td_send(QWidget *parent = nullptr);
    void setActivity(const QString &text);
    void setProgress(int percent);  // the bar stands still while skryty reads "X"
    void setFile(const QString &name);

    QLabel *cinnost;
    QLabel *skryty;
    QLabel *subor;
    QProgressBar *ProgressBar1;
    QPushButton *Button1;

signals:
    void cancelRequested();

protected:
    void reject() override;
};

// Whether an upload runs: the main window is not closed meanwhile.
bool server_backup_running();

// "Zálohovanie" > "Na server správcu": the local copy, then the upload on a
// worker thread while the window, application-modal, shows it; a second
// call while one runs does nothing.
void Naserversprvcu1Click(QWidget *parent);

}  // namespace velmora
