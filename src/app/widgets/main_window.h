#pragma once
// The main window TfHlavnyProgram: its start-up (FormCreate), what happens on
// activation, and the stop sequence (FormCloseQuery) with the restart and
// the shutdown flag. Menus open the other modules' windows through the
// window registry.
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "core/settings/settings.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace velmora {

class Tdm;
class SingleInstance;

class TfHlavnyProgram : public QMainWindow {
    Q_OBJECT
public:
    explicit TfHlavnyProgram(Tdm &module, QWidget *parent = nullptr);
    ~TfHlavnyProgram() override;

    // The start-up in its order. false: the program ends (any message was
    // already shown); the window must not be shown then.
    bool FormCreate();
    // The stop sequence; false when the user chose to stay.
    bool FormCloseQuery();
    void FormActivate();

    // "Reštartovať program": the stop skips the question, the backup and the
    // compaction; main starts the program again after the lock is released.
    void request_restart();
    // The session ends (SIGTERM, logout): the stop runs without any box.
    void request_shutdown();
    bool restartRequested() const { return restart_; }
    bool shutdownRequested() const { return shutdown_; }
    bool startupComplete() const { return started_; }

    // Enabled state of the module items from the rights and the registry,
    // "Nová" for "supervisor" only. Runs after every login.
    void apply_rights();
    // After a repeated login: the windows opened from a module item whose
    // right the new user lacks are closed (a question among them as "Nie").
    void close_windows_without_rights();
    // A failed repeated login ends the program at once, from under any open
    // window: no stop sequence (neither velmora.ini nor setup nor a backup is
    // written), no box; both connections are closed and the single-instance
    // lock released before the event loops end.
    void end_program_now();
    bool programEnded() const { return ended_; }
    // The lock that end_program_now releases.
    void setSingleInstance(SingleInstance *instance) { instance_ = instance; }

    // The item of the menus by its objectName (tests and the side panel).
    QAction *action(const QString &name) const;
    QMenu *weatherMenu() const { return mPocasie; }
    QMenu *linksMenu() const { return mWWW; }
    QTimer *statusTimer() const { return timerViditelnost; }
    QTimer *inactivityTimer() const { return timerNeaktivita; }
    QTimer *newsTimer() const { return timerNovinky; }
    QWidget *statusBarWidget() const;
    QWidget *infoPanel() const { return Panel1; }
    QWidget *sidePanel() const { return panCoUrobit; }
    QWidget *newsPanel() const { return Panel5; }
    QPushButton *lockButton() const { return bZamknut; }
    QPlainTextEdit *newsMemo() const { return memoNovinky; }

    // How long the splash window stays (tests set 0).
    static int &splash_milliseconds();

public slots:
    void koniec1Click();
    void Vber1Click();
    void NahlasenieChybyClick();
    void timerViditelnostTimer();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Item {
        QString registryId;  // empty: handled here
        int right = -1;      // index into the rights, -1: none
    };
    // A module item's window while it is open: its right, and the windows
    // that were there before it opened.
    struct OpenModule {
        int right = -1;
        QList<QPointer<QWidget>> before;
    };
    QAction *addItem(QMenu *menu, const QString &name, const QString &text, const QString &registryId, int right = -1);
    void build_menus();
    void build_panels();
    void build_status_bar();
    void open_module(const QString &registryId, int right);
    // A side-panel button's task (the popup's items run the same): the
    // focus to the visible side panel, then the menu item when enabled.
    void run_side_task(QAction *item);
    void show_splash();
    void restore_placement();
    void save_placement();
    void refresh_database_labels();
    void apply_visibilities();
    void take_visibilities();
    void list_background_pictures();
    void load_background_picture(bool random);
    void choose_background_picture();
    void stop_timers();
    // From now on no box is shown (a question counts as "Nie"), no report
    // and no dialog waits.
    void silence_interaction();

    Tdm &dm_;
    bool restart_ = false;
    bool shutdown_ = false;
    bool started_ = false;
    bool placed_ = false;
    bool stopped_ = false;
    bool ended_ = false;
    SingleInstance *instance_ = nullptr;
    QList<OpenModule> openModules_;
    QStringList pictures_;
    QHash<QAction *, Item> items_;

    QMenu *mPocasie = nullptr;
    QMenu *mWWW = nullptr;
    QMenu *Novdatabza1 = nullptr;
    QMenu *sprvaPHM1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *mNahodnePozadie = nullptr;
    QAction *mObrazok = nullptr;
    QWidget *Panel1 = nullptr;
    QWidget *panCoUrobit = nullptr;
    QWidget *Panel5 = nullptr;
    QLabel *imPozadi = nullptr;
    QLabel *db_name = nullptr;
    QLabel *db_DIR = nullptr;
    QLabel *db_prihlaseny = nullptr;
    QLabel *pNadpis = nullptr;
    QPlainTextEdit *memoNovinky = nullptr;
    QPushButton *panPrevziatNovinky = nullptr;
    QPushButton *bZamknut = nullptr;
    QLabel *infoIcon = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *lTechPodpora = nullptr;
    QLabel *lTechPodporaOnline = nullptr;
    QLabel *statusDate = nullptr;
    QLabel *statusDay = nullptr;
    QLabel *statusTime = nullptr;
    QTimer *timerViditelnost = nullptr;
    QTimer *timerNeaktivita = nullptr;
    QTimer *timerNovinky = nullptr;
};

// The program-wide instance, set by main.
TfHlavnyProgram *fHlavnyProgram();
void set_fHlavnyProgram(TfHlavnyProgram *window);

}  // namespace velmora
