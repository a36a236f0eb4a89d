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
    // Shows that the connection goes without TLS.
    void setUnencrypted(bool unencrypted);

    QLabel *cinnost;
    QLabel *skryty;
    QLabel *subor;
    QLabel *nesifrovane;
    QProgressBar *ProgressBar1;
    QPushButton *Button1;

signals:
    void cancelRequested();

protected:
    void reject() override;

private:
    // As wide as its lines, centred on the desktop.
    void fitAndCentre();
};

// Whether an upload runs: the main window is not closed meanwhile.
bool server_backup_running();

// "Zálohovanie" > "Na server správcu": the local copy, then the upload on a
// worker thread while the window, application-modal, shows it; a second
// call while one runs does nothing. The messages come one after another,
// each after the one before it was closed. caFile: certificate authorities
// trusted in place of the system's, for a test's own server; the menu
// passes none.
void Naserversprvcu1Click(QWidget *parent, const QString &caFile = QString());

inline constexpr const char *kFtpUnencrypted = "Spojenie so serverom nie je šifrované (nastavenie ftp_bez_tls).";

}  // namespace velmora
