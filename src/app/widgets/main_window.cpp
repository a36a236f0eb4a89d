#include "app/widgets/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStatusBar>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>

#include "access/idle.h"
#include "access/login.h"
#include "app/shell_steps.h"
#include "app/single_instance.h"
#include "core/base/interaction.h"
#include "core/base/paths.h"
#include "core/base/value_texts.h"
#include "core/db/backup.h"
#include "core/db/tdm.h"
#include "core/kit/entry_keys.h"
#include "core/kit/error_report.h"
#include "core/kit/modal.h"
#include "core/kit/slot_guard.h"
#include "core/kit/window_registry.h"
#include "core/settings/database_path.h"
#include "core/settings/date_filter.h"
#include "core/settings/ini_file.h"
#include "core/settings/setup_table.h"
#include "core/settings/shell_hooks.h"
#include "online/news.h"
#include "online/widgets/td_send.h"

namespace velmora {

namespace {
TfHlavnyProgram *&main_instance()
{
    static TfHlavnyProgram *w = nullptr;
    return w;
}
const QString kSection = QStringLiteral("fHlavnyProgram");
const QString kTitle = QStringLiteral("Velmora");
const char *const kDayNames[] = {"NEDEĽA", "PONDELOK", "UTOROK", "STREDA", "ŠTVRTOK", "PIATOK", "SOBOTA"};

// At a shutdown nothing may wait for the user: while it lives, quiet keeps
// the boxes and the error report of what runs unshown.
class QuietWhile {
public:
    explicit QuietWhile(bool quiet) : saved_(interaction())
    {
        if (!quiet) return;
        interaction().messageBox = nullptr;
        interaction().reportError = nullptr;
    }
    ~QuietWhile()
    {
        interaction().messageBox = saved_.messageBox;
        interaction().reportError = saved_.reportError;
    }
    QuietWhile(const QuietWhile &) = delete;
    QuietWhile &operator=(const QuietWhile &) = delete;

private:
    const Interaction saved_;
};

// Twelve menus share the bar: without the gap the style puts between items
// (their own padding still parts them) all of them fit the default width of
// 900 pixels, so none hides behind the overflow arrow.
//
// The bar also answers the keyboard as desktop users expect, whatever the
// style in use says: Alt pressed and released alone highlights its first
// menu, the arrows and Enter go on from there.
class MenuBarStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_MenuBarItemSpacing) return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returned) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
    // Some styles (Fusion among them) highlight a menu's title only while
    // its menu is open, so the bar put into keyboard navigation would look
    // just as before: the current title is drawn highlighted as well.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const override
    {
        if (element == CE_MenuBarItem && (option->state & State_Selected) && !(option->state & State_Sunken)) {
            if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
                QStyleOptionMenuItem current(*item);
                current.state |= State_Sunken;
                QProxyStyle::drawControl(element, &current, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// F10 puts the menu bar into its keyboard navigation (and takes it out
// again) as Alt alone does: it hands the window the press and release of
// Alt alone, which the bar watches for.
class F10ToMenuBar : public QObject {
public:
    explicit F10ToMenuBar(QWidget *window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F10 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(watched, &altDown);
        QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &altUp);
        return true;
    }
};

// A side-panel button or popup item takes its menu item's enabled state at
// once, so no window opens through it in a moment without the right.
template <typename Control>
void follow_enabling(Control *control, QAction *item)
{
    control->setEnabled(item->isEnabled());
    QObject::connect(item, &QAction::changed, control, [control, item] { control->setEnabled(item->isEnabled()); });
}

// The room before the lock button on the status bar. It asks for the width
// that puts the lock 118 pixels left of the bar's middle, and gives it up
// where the bar is too narrow, so it never holds the window wide.
class LockGap : public QWidget {
public:
    LockGap(QWidget *bar, QWidget *lock) : QWidget(bar), bar_(bar), lock_(lock)
    {
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        bar->installEventFilter(this);
    }
    QSize sizeHint() const override { return {wanted_, 0}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The bar's layout has placed its widgets by now: the lock's
        // distance from its place is what the gap still lacks.
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) {
            const int wanted = std::max(0, width() + bar_->width() / 2 - 118 - lock_->x());
            if (wanted != wanted_) {
                wanted_ = wanted;
                updateGeometry();
            }
        }
        return false;
    }

private:
    QWidget *bar_;
    QWidget *lock_;
    int wanted_ = 0;
};
}  // namespace

TfHlavnyProgram *fHlavnyProgram() { return main_instance(); }
void set_fHlavnyProgram(TfHlavnyProgram *window) { main_instance() = window; }

int &TfHlavnyProgram::splash_milliseconds()
{
    static int ms = 2500;
    return ms;
}

TfHlavnyProgram::TfHlavnyProgram(Tdm &module, QWidget *parent) : QMainWindow(parent), dm_(module)
{
    setObjectName(kSection);
    setWindowTitle(kTitle);
    timerViditelnost = new QTimer(this);
    timerViditelnost->setObjectName(QStringLiteral("timerViditelnost"));
    timerViditelnost->setInterval(1000);
    timerNeaktivita = new QTimer(this);
    timerNeaktivita->setObjectName(QStringLiteral("timerNeaktivita"));
    timerNeaktivita->setInterval(5000);
    timerNovinky = new QTimer(this);
    timerNovinky->setObjectName(QStringLiteral("timerNovinky"));
    // The timers tick unasked: with the database out of reach they neither
    // try to open it again (each try may hold the window for the connect
    // timeout) nor tell it, again and again; the user's next action does.
    connect(timerViditelnost, &QTimer::timeout, this, [this] {
        const UnpromptedWork unprompted;
        timerViditelnostTimer();
    });
    connect(timerNeaktivita, &QTimer::timeout, this, [this] {
        const UnpromptedWork unprompted;
        guarded(this, QStringLiteral("timerNeaktivita"), [] {
            if (shell_hooks().inactivityTick) shell_hooks().inactivityTick();
        });
    });
    connect(timerNovinky, &QTimer::timeout, this, [this] {
        const UnpromptedWork unprompted;
        guarded(this, QStringLiteral("timerNovinky"), [this] {
            if (news_timer_due(!Panel5->isHidden(), program_state().online_flag) && shell_hooks().loadNews) shell_hooks().loadNews();
        });
    });
    build_menus();
    build_panels();
    build_status_bar();
    new F10ToMenuBar(this);
    // Enter on a focused button of the side panel (and the window's other
    // buttons) presses it, as Space does.
    set_enter_presses_buttons(this);
    shell_hooks().rightsChanged = [this] { apply_rights(); };
    shell_hooks().sidePanelVisible = [this] { return !panCoUrobit->isHidden(); };
    // After a confirmed settings dialog: the side panel, the inactivity
    // check and the lock follow the settings at once, the check stopped
    // when the login is switched off.
    shell_hooks().settingsConfirmed = [this] {
        panCoUrobit->setVisible(settings().zobrazit_na_ploche);
        timerNeaktivita->setInterval(inactivity_interval_ms(true, settings().limit_overenia));
        if (settings().overovat_totoznost)
            timerNeaktivita->start();
        else
            timerNeaktivita->stop();
        bZamknut->setEnabled(settings().overovat_totoznost);
        apply_rights();
        take_visibilities();
    };
}

TfHlavnyProgram::~TfHlavnyProgram()
{
    shell_hooks().rightsChanged = nullptr;
    shell_hooks().sidePanelVisible = nullptr;
    shell_hooks().settingsConfirmed = nullptr;
    if (main_instance() == this) main_instance() = nullptr;
}

QAction *TfHlavnyProgram::addItem(QMenu *menu, const QString &name, const QString &text, const QString &registryId, int right)
{
    QAction *a = menu ? menu->addAction(text) : menuBar()->addAction(text);
    a->setObjectName(name);
    items_.insert(a, Item{registryId, right});
    if (!registryId.isEmpty()) connect(a, &QAction::triggered, this, [this, registryId, right] { open_module(registryId, right); });
    return a;
}

void TfHlavnyProgram::build_menus()
{
    namespace ids = window_ids;
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto *barStyle = new MenuBarStyle;
    barStyle->setParent(bar);
    bar->setStyle(barStyle);

    QMenu *db = bar->addMenu(QStringLiteral("Databáza"));
    Novdatabza1 = db->addMenu(QStringLiteral("Nová"));
    Novdatabza1->menuAction()->setObjectName(QStringLiteral("Novdatabza1"));
    addItem(Novdatabza1, QStringLiteral("Vytvorenienovej1"), QStringLiteral("Pre obdobie"), ids::kNewPeriod);
    addItem(Novdatabza1, QStringLiteral("przdnadatabza1"), QStringLiteral("Prázdna"), ids::kNewEmpty);
    QAction *vyber = addItem(db, QStringLiteral("Vber1"), QStringLiteral("Výber"), QString(), kRightDatabase);
    connect(vyber, &QAction::triggered, this, &TfHlavnyProgram::Vber1Click);
    QMenu *backup = db->addMenu(QStringLiteral("Zálohovanie"));
    addItem(backup, QStringLiteral("VytvorenieautozlohydatabzyHNE1"), QStringLiteral("TERAZ!"), ids::kBackupNow);
    addItem(backup, QStringLiteral("Loklnazloha1"), QStringLiteral("Lokálna záloha (vybrať adresár)"), ids::kBackupLocal);
    addItem(backup, QStringLiteral("Naserversprvcu1"), QStringLiteral("Na server správcu"), ids::kBackupServer);
    addItem(db, QStringLiteral("Informcie1"), QStringLiteral("Informácie"), ids::kDatabaseInfo, kRightDatabase);
    addItem(db, QStringLiteral("Opravaazhusteniedt1"), QStringLiteral("Oprava a zhustenie dát"), ids::kCompact);

    addItem(nullptr, QStringLiteral("zoznam4"), QStringLiteral("Správa členov"), ids::kMembers, kRightMembers);
    addItem(nullptr, QStringLiteral("zoznam2"), QStringLiteral("Správa lietadiel"), ids::kAircraft, kRightAircraft);
    addItem(nullptr, QStringLiteral("Zoznam1"), QStringLiteral("Správa kont"), ids::kAccounts, kRightAccounts);
    addItem(nullptr, QStringLiteral("Sprvaletov1"), QStringLiteral("Správa letov"), ids::kFlights, kRightFlights);
    sprvaPHM1 = bar->addMenu(QStringLiteral("Správa PHM"));
    sprvaPHM1->menuAction()->setObjectName(QStringLiteral("sprvaPHM1"));
    addItem(sprvaPHM1, QStringLiteral("Tankovania1"), QStringLiteral("Tankovania"), ids::kRefuelling, kRightFuel);
    addItem(sprvaPHM1, QStringLiteral("Hlavnandr1"), QStringLiteral("Hlavná nádrž"), ids::kMainTank, kRightFuel);

    QMenu *stats = bar->addMenu(QStringLiteral("Štatistika"));
    addItem(stats, QStringLiteral("Veobecn1"), QStringLiteral("Všeobecná"), ids::kStatistics);
    addItem(stats, QStringLiteral("HlsenieSNApiloti1"), QStringLiteral("Hlásenie SNA - piloti"), ids::kSnaPilots);
    addItem(stats, QStringLiteral("HlsenieSNAlietadl1"), QStringLiteral("Hlásenie SNA - lietadlá"), ids::kSnaAircraft);

    mPocasie = bar->addMenu(QStringLiteral("Počasie"));
    mPocasie->menuAction()->setObjectName(QStringLiteral("mPocasie"));
    mWWW = bar->addMenu(QStringLiteral("Linky"));
    mWWW->menuAction()->setObjectName(QStringLiteral("mWWW"));

    QMenu *options = bar->addMenu(QStringLiteral("Možnosti"));
    addItem(options, QStringLiteral("Nastavenia1"), QStringLiteral("Nastavenia"), ids::kSettings);
    addItem(options, QStringLiteral("Ciselniky1"), QStringLiteral("Číselníky"), ids::kCodeLists);
    options->addSeparator();
    // The panels exist only after build_panels; toggles look them up on use.
    const QList<std::pair<QString, QString>> toggles = {
        {QStringLiteral("Stavovriadok1"), QStringLiteral("Stavový riadok")},
        {QStringLiteral("PanelInfo1"), QStringLiteral("Panel \"Info\"")},
        {QStringLiteral("PanelCoUrobit1"), QStringLiteral("Panel \"Čo urobiť\"")},
        {QStringLiteral("PanelNovinky1"), QStringLiteral("Panel \"Novinky\"")},
    };
    for (int i = 0; i < toggles.size(); ++i) {
        QAction *a = addItem(options, toggles[i].first, toggles[i].second, QString());
        connect(a, &QAction::triggered, this, [this, i] {
            QWidget *w = i == 0 ? statusBarWidget() : i == 1 ? Panel1 : i == 2 ? panCoUrobit : Panel5;
            w->setVisible(w->isHidden());
        });
    }
    QMenu *picture = options->addMenu(QStringLiteral("Obrázok na pozadí"));
    mObrazok = addItem(picture, QStringLiteral("Zobrazit1"), QStringLiteral("Nezobraziť"), QString());
    connect(mObrazok, &QAction::triggered, this, [this] {
        imPozadi->setVisible(imPozadi->isHidden());
        mObrazok->setText(imPozadi->isHidden() ? QStringLiteral("Zobraziť") : QStringLiteral("Nezobraziť"));
    });
    QAction *source = addItem(picture, QStringLiteral("Vybratzdroj1"), QStringLiteral("Vybrať zdroj"), QString());
    connect(source, &QAction::triggered, this,
            [this] { guarded(this, QStringLiteral("Vybrať zdroj"), [this] { choose_background_picture(); }); });
    mNahodnePozadie = addItem(options, QStringLiteral("mNahodnePozadie"), QStringLiteral("Nahodné pozadie"), QString());
    mNahodnePozadie->setCheckable(true);
    connect(mNahodnePozadie, &QAction::toggled, this, [](bool on) { settings().nahodne_pozadie = on; });

    QMenu *program = bar->addMenu(QStringLiteral("Program"));
    addItem(program, QStringLiteral("WWWprogramu1"), QStringLiteral("WWW programu"), ids::kProgramWeb);
    addItem(program, QStringLiteral("Onlinemanul1"), QStringLiteral("Online manuál"), ids::kOnlineManual);
    addItem(program, QStringLiteral("Oprograme1"), QStringLiteral("O programe"), ids::kAbout);
    QAction *report = addItem(program, QStringLiteral("Nahlseniechyby1"), QStringLiteral("Nahlásenie chyby"), QString());
    report->setVisible(false);
    connect(report, &QAction::triggered, this, &TfHlavnyProgram::NahlasenieChybyClick);

    QMenu *functions = bar->addMenu(QStringLiteral("Funkcie"));
    addItem(functions, QStringLiteral("Overitterminy1"), QStringLiteral("Overiť termíny"), ids::kDeadlines);
    QAction *restart = addItem(functions, QStringLiteral("Retartovaprogram1"), QStringLiteral("Reštartovať program"), QString());
    connect(restart, &QAction::triggered, this, &TfHlavnyProgram::request_restart);
    QAction *lock = addItem(functions, QStringLiteral("Zamknut1"), QStringLiteral("Zamknúť"), QString());
    connect(lock, &QAction::triggered, this, [this] {
        guarded(this, QStringLiteral("Zamknúť"), [] {
            if (shell_hooks().lock) shell_hooks().lock();
        });
    });
    QAction *quit = addItem(functions, QStringLiteral("koniec1"), QStringLiteral("Ukončit program"), QString());
    connect(quit, &QAction::triggered, this, &TfHlavnyProgram::koniec1Click);
}

void TfHlavnyProgram::build_panels()
{
    auto *central = new QWidget(this);
    auto *grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);

    Panel1 = new QWidget(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *info = new QGridLayout(Panel1);
    db_name = new QLabel(Panel1);
    db_name->setObjectName(QStringLiteral("db_name"));
    db_DIR = new QLabel(Panel1);
    db_DIR->setObjectName(QStringLiteral("db_DIR"));
    db_prihlaseny = new QLabel(Panel1);
    db_prihlaseny->setObjectName(QStringLiteral("db_prihlaseny"));
    info->addWidget(new QLabel(QStringLiteral(" Súbor databázy: "), Panel1), 0, 0);
    info->addWidget(db_name, 0, 1);
    info->addWidget(new QLabel(QStringLiteral(" Pracovný adresár: "), Panel1), 1, 0);
    info->addWidget(db_DIR, 1, 1);
    info->addWidget(new QLabel(QStringLiteral(" Prihlásený: "), Panel1), 2, 0);
    info->addWidget(db_prihlaseny, 2, 1);
    info->setColumnStretch(1, 1);

    panCoUrobit = new QWidget(central);
    panCoUrobit->setObjectName(QStringLiteral("panCoUrobit"));
    auto *side = new QVBoxLayout(panCoUrobit);
    auto *sideTitle = new QLabel(QStringLiteral("Čo urobiť?"), panCoUrobit);
    QFont bold = sideTitle->font();
    bold.setBold(true);
    sideTitle->setFont(bold);
    side->addWidget(sideTitle);
    struct Button {
        const char *group;
        const char *text;
        const char *action;
    };
    const Button buttons[] = {
        {"Správa", "Členov", "zoznam4"},
        {"Správa", "Lietadiel", "zoznam2"},
        {"Správa", "Obratov", "Zoznam1"},
        {"Správa", "Letov", "Sprvaletov1"},
        {"Správa", "Tankovaní", nullptr},
        {"Spustiť", "Nastavenia", "Nastavenia1"},
        {"Spustiť", "Zálohovanie", "Loklnazloha1"},
        {"Spustiť", "Informácie DB", "Informcie1"},
        {"Spustiť", "Číselníky", "Ciselniky1"},
        {"Spustiť", "Koniec", "koniec1"},
        {"Štatistiky", "Členov", "HlsenieSNApiloti1"},
        {"Štatistiky", "Lietadiel", "HlsenieSNAlietadl1"},
    };
    QGroupBox *box = nullptr;
    QString group;
    for (const Button &b : buttons) {
        if (group != QString::fromUtf8(b.group)) {
            group = QString::fromUtf8(b.group);
            box = new QGroupBox(group, panCoUrobit);
            box->setLayout(new QVBoxLayout);
            side->addWidget(box);
        }
        auto *button = new QPushButton(QString::fromUtf8(b.text), box);
        box->layout()->addWidget(button);
        // "Tankovaní" only follows "Správa PHM": hidden, it runs nothing.
        QAction *a = b.action ? action(QString::fromLatin1(b.action)) : nullptr;
        QAction *follows = b.action ? a : sprvaPHM1->menuAction();
        if (!b.action) button->setVisible(false);
        follow_enabling(button, follows);
        connect(button, &QPushButton::clicked, this, [this, a] { run_side_task(a); });
    }
    side->addStretch();

    imPozadi = new QLabel(central);
    imPozadi->setObjectName(QStringLiteral("imPozadi"));
    imPozadi->setAlignment(Qt::AlignCenter);
    imPozadi->setScaledContents(true);
    imPozadi->setMinimumSize(1, 1);
    imPozadi->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    Panel5 = new QWidget(central);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto *news = new QVBoxLayout(Panel5);
    pNadpis = new QLabel(QStringLiteral("NOVINKY PROJEKTU"), Panel5);
    pNadpis->setObjectName(QStringLiteral("pNadpis"));
    memoNovinky = new QPlainTextEdit(Panel5);
    memoNovinky->setObjectName(QStringLiteral("memoNovinky"));
    memoNovinky->setReadOnly(true);
    panPrevziatNovinky = new QPushButton(QStringLiteral("Prevziať novinky"), Panel5);
    panPrevziatNovinky->setObjectName(QStringLiteral("panPrevziatNovinky"));
    panPrevziatNovinky->setFlat(true);
    connect(panPrevziatNovinky, &QPushButton::clicked, this, [this] {
        guarded(this, QStringLiteral("panPrevziatNovinky"), [] {
            if (shell_hooks().loadNews) shell_hooks().loadNews();
        });
    });
    news->addWidget(pNadpis);
    news->addWidget(memoNovinky);
    news->addWidget(panPrevziatNovinky);
    Panel5->setFixedWidth(240);

    grid->addWidget(Panel1, 0, 0, 1, 3);
    grid->addWidget(panCoUrobit, 1, 0);
    grid->addWidget(imPozadi, 1, 1);
    grid->addWidget(Panel5, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    setCentralWidget(central);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const QList<std::pair<const char *, const char *>> popup = {
        {"Správa členov", "zoznam4"},
        {"Správa lietadiel", "zoznam2"},
        {"Správa obratov", "Zoznam1"},
        {"Správa letov", "Sprvaletov1"},
        {"Správa PHM", nullptr},
        {nullptr, nullptr},
        {"Nastavenia", "Nastavenia1"},
        {"Číselníky", "Ciselniky1"},
        {"Zálohovanie", "Loklnazloha1"},
        {"Informácie DB", "Informcie1"},
        {nullptr, nullptr},
        {"Štatistiky členov", "HlsenieSNApiloti1"},
        {"Štatistiky lietadiel", "HlsenieSNAlietadl1"},
        {nullptr, nullptr},
        {"Koniec", "koniec1"},
    };
    for (const auto &[text, target] : popup) {
        if (!text) {
            PopupMenu1->addSeparator();
            continue;
        }
        // Each item runs its side-panel button's task, the focus step included.
        QAction *item = PopupMenu1->addAction(QString::fromUtf8(text));
        QAction *a = target ? action(QString::fromLatin1(target)) : nullptr;
        item->setVisible(a != nullptr);
        follow_enabling(item, a ? a : sprvaPHM1->menuAction());
        connect(item, &QAction::triggered, this, [this, a] { run_side_task(a); });
    }
    central->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(central, &QWidget::customContextMenuRequested, this,
            [this, central](const QPoint &p) { PopupMenu1->popup(central->mapToGlobal(p)); });
}

void TfHlavnyProgram::build_status_bar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    infoIcon = new QLabel(bar);
    infoIcon->setObjectName(QStringLiteral("statusIcon"));
    infoIcon->setAlignment(Qt::AlignCenter);
    bar->addWidget(infoIcon);
    bZamknut = new QPushButton(QStringLiteral("Zamknúť"), bar);
    bZamknut->setObjectName(QStringLiteral("bZamknut"));
    bZamknut->setEnabled(false);
    connect(bZamknut, &QPushButton::clicked, this, [this] {
        guarded(this, QStringLiteral("Zamknúť"), [] {
            if (shell_hooks().lock) shell_hooks().lock();
        });
    });
    Label5 = new QLabel(QStringLiteral("Vaša požiadavka"), bar);
    Label5->setObjectName(QStringLiteral("Label5"));
    lTechPodpora = new QLabel(QStringLiteral("technická podpora: "), bar);
    lTechPodpora->setObjectName(QStringLiteral("lTechPodpora"));
    lTechPodporaOnline = new QLabel(bar);
    lTechPodporaOnline->setObjectName(QStringLiteral("lTechPodporaOnline"));
    statusDate = new QLabel(bar);
    statusDate->setObjectName(QStringLiteral("statusDate"));
    statusDay = new QLabel(bar);
    statusDay->setObjectName(QStringLiteral("statusDay"));
    statusTime = new QLabel(bar);
    statusTime->setObjectName(QStringLiteral("statusTime"));
    // The lock button stands 118 pixels left of the bar's middle, its
    // labels after it.
    bar->addWidget(new LockGap(bar, bZamknut));
    bar->addWidget(bZamknut);
    bar->addWidget(Label5);
    bar->addWidget(lTechPodpora);
    bar->addWidget(lTechPodporaOnline, 1);
    bar->addPermanentWidget(statusDate);
    bar->addPermanentWidget(statusDay);
    bar->addPermanentWidget(statusTime);
}

void TfHlavnyProgram::run_side_task(QAction *item)
{
    if (panCoUrobit->isVisible()) panCoUrobit->setFocus();
    if (item && item->isEnabled()) item->trigger();
}

QWidget *TfHlavnyProgram::statusBarWidget() const { return const_cast<TfHlavnyProgram *>(this)->statusBar(); }

QAction *TfHlavnyProgram::action(const QString &name) const
{
    for (QAction *a : items_.keys())
        if (a->objectName() == name) return a;
    return nullptr;
}

void TfHlavnyProgram::open_module(const QString &registryId, int right)
{
    // Rights are checked here too, not only by the item's enabled state.
    if (right >= 0 && !has_right(Right(right))) return;
    OpenModule opened{right, {}};
    for (QWidget *w : QApplication::topLevelWidgets()) opened.before.append(w);
    openModules_.append(opened);
    guarded(this, registryId, [&] { open_registered_window(registryId, this); });
    openModules_.removeLast();
}

void TfHlavnyProgram::close_windows_without_rights()
{
    for (const OpenModule &m : openModules_) {
        if (m.right < 0 || has_right(Right(m.right))) continue;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QDialog *>(w);
            if (!dialog || !dialog->isVisible() || m.before.contains(QPointer<QWidget>(w))) continue;
            dialog->reject();
        }
    }
}

bool TfHlavnyProgram::FormCreate()
{
    try {
        // 1. The program's files.
        if (!check_program_files()) {
            show_message_box(QStringLiteral("Program zistil poškodenú súborovú štruktúru.\rKontaktujte technickú podporu."), kTitle,
                             kError);
            return false;
        }
        // 2-4.
        memoNovinky->setPlainText(QStringLiteral("Novinky sú dostupné, keď je počítač pripojený k sieti Internet."));
        restart_ = false;
        shutdown_ = false;
        // 5.
        delete_temp_files();
        // 6. Caption and status bar are set up in the constructor.
        setWindowTitle(kTitle);
        // 8.
        stop_timers();
        timerNovinky->setInterval(300000);
        // 9-12. The program database, the settings file and the settings row.
        panPrevziatNovinky->setToolTip(QStringLiteral("Kliknutím na tento text načítate novinky zo servera správcu."));
        ini().load(program_path(QStringLiteral("velmora.ini")));
        try {
            const Db program = Db::openSqlite(QString::fromLatin1(kProgramConnection), program_path(QStringLiteral("access_")));
            load_settings(program);
        } catch (const SettingsError &e) {
            show_message_box(QStringLiteral("Nastavenia programu nemožno načítať z databázy access_.\r") + e.message() +
                                 QStringLiteral("\rProgram bude teraz ukončený."),
                             kTitle, kError);
            Db::close(QString::fromLatin1(kProgramConnection));
            return false;
        } catch (const DbError &e) {
            show_message_box(QStringLiteral("Databázu programu access_ nemožno otvoriť.\r") + e.message() +
                                 QStringLiteral("\rProgram bude teraz ukončený."),
                             kTitle, kError);
            return false;
        }
        // 7. Online test and news: after the settings, whose addresses they
        // use, and before the panels take their visibilities, as at the
        // start nothing is hidden yet.
        program_state().online_flag = shell_hooks().onlineTest ? shell_hooks().onlineTest() : false;
        if (program_state().online_flag && !Panel5->isHidden() && shell_hooks().loadNews) shell_hooks().loadNews();
        apply_visibilities();
        // The version is read once here, so that the about box shows it with
        // the login off too.
        read_version(Db(QString::fromLatin1(kProgramConnection)));
        // 13. Background picture.
        list_background_pictures();
        mNahodnePozadie->setChecked(settings().nahodne_pozadie);
        load_background_picture(settings().nahodne_pozadie);
        // 14. The database labels.
        settings().data = resolve_database_path(settings().data);
        dm_.setDatabasePath(settings().data);
        refresh_database_labels();
        // 15. The club database.
        const bool missing = !Db::isPostgresAddress(settings().data) && !QFileInfo(settings().data).isFile();
        if (!dm_.connect_database_or_ask(missing)) return false;
        refresh_database_labels();
        // 16. Club total: a figure shown in the members' windows, which
        // compute it again whenever they come to the front, and nothing
        // later in the start needs it. Balances no program of ours wrote (an
        // outside edit, an imported club) whose total Money cannot hold, or
        // a read that fails, leave the text as it is rather than stop the
        // start.
        if (shell_hooks().refreshClubTotal) {
            try {
                shell_hooks().refreshClubTotal(dm_.db());
            } catch (const std::exception &) {}
        }
        // 17.
        rebuild_global_date_filter();
        // 18.
        if (program_state().online_flag) timerNovinky->start();
        timerViditelnost->start();
        // 19.
        if (settings().zobrazit_splashscreen) show_splash();
        // 20. The login; with no login window installed, a required login fails.
        if (settings().overovat_totoznost) {
            if (!shell_hooks().login || !shell_hooks().login()) return false;
        } else {
            for (bool &r : program_state().rights) r = true;
            program_state().user_nick.clear();
        }
        // 21.
        bZamknut->setEnabled(settings().overovat_totoznost);
        // 22.
        if (shell_hooks().buildLinkMenus) shell_hooks().buildLinkMenus(mPocasie, mWWW);
        // 23.
        if (settings().overovat_totoznost) timerNeaktivita->start();
        idle_meter().start();
        // 24.
        if (settings().kontrolovat_terminy && shell_hooks().buildDeadlines) shell_hooks().buildDeadlines(this);
        // 25.
        apply_rights();
        timerViditelnostTimer();
        started_ = true;
        return true;
    } catch (const std::exception &e) {
        // Fail closed: no half-started program without its login.
        show_message_box(
            QStringLiteral("Program nemožno spustiť.\r") + QString::fromUtf8(e.what()) + QStringLiteral("\rProgram bude teraz ukončený."),
            kTitle, kError);
        stop_timers();
        return false;
    }
}

void TfHlavnyProgram::apply_rights()
{
    for (auto it = items_.constBegin(); it != items_.constEnd(); ++it) {
        const Item &item = it.value();
        bool enabled = true;
        if (!item.registryId.isEmpty()) enabled = window_registered(item.registryId);
        if (item.right >= 0) enabled = enabled && has_right(Right(item.right));
        it.key()->setEnabled(enabled);
    }
    sprvaPHM1->menuAction()->setEnabled(has_right(kRightFuel));
    // With the login off the item stays enabled: it tells how to switch it on.
    action(QStringLiteral("Zamknut1"))->setEnabled(bool(shell_hooks().lock));
    Novdatabza1->menuAction()->setVisible(program_state().user_nick == QStringLiteral("supervisor"));
}

void TfHlavnyProgram::show_splash()
{
    QWidget splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    splash.setObjectName(QStringLiteral("splash"));
    auto *layout = new QVBoxLayout(&splash);
    auto *title = new QLabel(QStringLiteral("<h1>Velmora</h1>"), &splash);
    title->setAlignment(Qt::AlignCenter);
    auto *welcome = new QLabel(QStringLiteral("Vitajte v informačnom systéme"), &splash);
    welcome->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addWidget(welcome);
    splash.resize(360, 160);
    if (splash_milliseconds() <= 0) return;
    splash.show();
    splash.repaint();
    QEventLoop wait;
    QTimer::singleShot(splash_milliseconds(), &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

void TfHlavnyProgram::refresh_database_labels()
{
    db_DIR->setToolTip(dm_.databasePath());
    db_name->setText(dm_.shownFileName().toUpper() + u' ');
    db_DIR->setText(dm_.shownDirText().toUpper());
    db_prihlaseny->setText(program_state().user_nick.toUpper());
}

void TfHlavnyProgram::apply_visibilities()
{
    statusBar()->setVisible(settings().statusbar);
    imPozadi->setVisible(settings().image);
    mObrazok->setText(settings().image ? QStringLiteral("Nezobraziť") : QStringLiteral("Zobraziť"));
    Panel1->setVisible(settings().subor_databazy);
    panCoUrobit->setVisible(settings().co_urobit);
    Panel5->setVisible(settings().prevziat_novinky);
}

// isHidden, not isVisible: the panels of a window not yet shown (or already
// hidden by the close) are still "shown" for the next start.
void TfHlavnyProgram::take_visibilities()
{
    settings().statusbar = !statusBar()->isHidden();
    settings().image = !imPozadi->isHidden();
    settings().subor_databazy = !Panel1->isHidden();
    settings().co_urobit = !panCoUrobit->isHidden();
    settings().prevziat_novinky = !Panel5->isHidden();
}

void TfHlavnyProgram::list_background_pictures()
{
    pictures_.clear();
    const QDir pics(program_path(QStringLiteral("pics")));
    for (const QFileInfo &fi : pics.entryInfoList({QStringLiteral("*.jpg")}, QDir::Files)) {
        if (pictures_.size() >= 999) break;
        bool ok = false;
        const int n = fi.completeBaseName().toInt(&ok);
        if (ok && n != -1) pictures_ << fi.filePath();
    }
    QPixmap icon(program_path(QStringLiteral("pics/info.bmp")));
    infoIcon->setPixmap(icon);
}

void TfHlavnyProgram::load_background_picture(bool random)
{
    QString name;
    if (QFileInfo(program_path(QStringLiteral("pics/pics.jpg"))).isFile()) name = program_path(QStringLiteral("pics/pics.jpg"));
    if (random && !pictures_.isEmpty()) name = pictures_.at(random_below(int(pictures_.size())));
    if (!name.isEmpty()) imPozadi->setPixmap(QPixmap(name));
}

void TfHlavnyProgram::choose_background_picture()
{
    FileRequest r;
    r.title = QStringLiteral("Vyberte obrázok formátu JPG na pozadie programu");
    r.directory = program_path(QStringLiteral("pics"));
    r.filter = QStringLiteral("obrázky (*.jpg *.jpeg)");
    const QString chosen = choose_file(r);
    if (chosen.isEmpty()) return;
    const QPixmap picture(chosen);
    if (picture.isNull()) return;
    imPozadi->setPixmap(picture);
    // Written whole or not at all: pics.jpg is the background of every start.
    QDir().mkpath(program_path(QStringLiteral("pics")));
    QSaveFile file(program_path(QStringLiteral("pics/pics.jpg")));
    if (file.open(QIODevice::WriteOnly) && picture.save(&file, "JPG")) file.commit();
}

void TfHlavnyProgram::stop_timers()
{
    timerNeaktivita->stop();
    timerViditelnost->stop();
    timerNovinky->stop();
}

void TfHlavnyProgram::timerViditelnostTimer()
{
    refresh_database_labels();
    if (!statusBar()->isHidden()) {
        const QDateTime now = current_date_time();
        statusDate->setText(format_date(now.date()));
        statusDay->setText(QString::fromUtf8(kDayNames[now.date().dayOfWeek() % 7]));
        statusTime->setText(now.time().toString(QString::fromLatin1(kTimeFormat)));
    }
    mObrazok->setText(imPozadi->isHidden() ? QStringLiteral("Zobraziť") : QStringLiteral("Nezobraziť"));
    // A module registered after the start, or a new login, shows within a second.
    apply_rights();
}

void TfHlavnyProgram::restore_placement()
{
    const IniFile &f = ini();
    if (f.readBool(kSection, QStringLiteral("maxi"), false)) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    // The inner geometry, saved and restored alike: where a window manager
    // draws the frame is its own affair, and a frame position saved but an
    // inner one restored (or the reverse) moved the window by its frame at
    // every start.
    setGeometry(f.readInteger(kSection, QStringLiteral("left"), 190), f.readInteger(kSection, QStringLiteral("top"), 84),
                f.readInteger(kSection, QStringLiteral("width"), 900), f.readInteger(kSection, QStringLiteral("height"), 600));
}

void TfHlavnyProgram::save_placement()
{
    IniFile &f = ini();
    const bool maxi = isMaximized();
    f.writeBool(kSection, QStringLiteral("maxi"), maxi);
    if (maxi) return;
    const QRect inner = geometry();
    f.writeInteger(kSection, QStringLiteral("top"), inner.y());
    f.writeInteger(kSection, QStringLiteral("left"), inner.x());
    f.writeInteger(kSection, QStringLiteral("width"), inner.width());
    f.writeInteger(kSection, QStringLiteral("height"), inner.height());
}

void TfHlavnyProgram::showEvent(QShowEvent *event)
{
    // The placement is restored once: Qt reactivates the window after every
    // message box, and restoring then would undo the user's own moves.
    if (!placed_) {
        placed_ = true;
        restore_placement();
    }
    QMainWindow::showEvent(event);
}

void TfHlavnyProgram::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && started_ && !stopped_) FormActivate();
}

void TfHlavnyProgram::FormActivate()
{
    // Qt activates the window after every message box too: an activation is
    // no action of the user's (see the timers).
    const UnpromptedWork unprompted;
    guarded(this, QStringLiteral("FormActivate"), [this] {
        pNadpis->setText(QStringLiteral("NOVINKY PROJEKTU"));
        panPrevziatNovinky->setText(QStringLiteral("Prevziať novinky"));
        if (shell_hooks().loadNews) shell_hooks().loadNews();
        if (shell_hooks().normaliseBalances && dm_.connected()) shell_hooks().normaliseBalances(dm_.db());
        // The status bar takes the focus when shown, so no side-panel button
        // holds it (Enter would press it).
        if (!statusBar()->isHidden())
            statusBar()->setFocus();
        else
            setFocus();
    });
}

void TfHlavnyProgram::closeEvent(QCloseEvent *event)
{
    // An upload to the server still runs on its thread: it ends by its time-outs or its cancel button.
    if (server_backup_running()) {
        event->ignore();
        return;
    }
    bool close = true;
    try {
        close = FormCloseQuery();
    } catch (...) {
        if (!shutdown_) tell_caught_failure(objectName(), QStringLiteral("FormCloseQuery"), QString());
    }
    if (close)
        event->accept();
    else
        event->ignore();
}

bool TfHlavnyProgram::FormCloseQuery()
{
    if (stopped_) return true;
    const bool quiet = shutdown_;
    // 1. Placement, then the whole settings file to disk.
    save_placement();
    if (!ini().save() && !quiet) show_message_box(QStringLiteral("Súbor nastavení velmora.ini sa nepodarilo zapísať."), kTitle, kError);
    // 2. The question.
    if (!shutdown_ && !restart_ && settings().upozornovat_odchod) {
        if (show_message_box(QStringLiteral("Ďakujeme, že používate program Velmora.\rPrajete si program ukončiť?\r"),
                             QStringLiteral("Ukončenie programu"), kQuestion) != kYes)
            return false;
        repaint();
    }
    stopped_ = true;
    // 3-4.
    stop_timers();
    if (shell_hooks().closeDeadlinesWindow) guarded(this, QStringLiteral("FormCloseQuery"), shell_hooks().closeDeadlinesWindow);
    // 5-6. The settings row; a failure is told and the stop goes on. The
    // path column is written as every write is, once more on a connection
    // opened anew; a program database still out of reach is told once, and
    // the settings, which need it too, are not tried after it.
    const Db program(QString::fromLatin1(kProgramConnection));
    if (program.isOpen()) {
        WriteOutcome stored;
        {
            const QuietWhile silence(quiet);
            stored = run_write_outcome(program, {objectName(), QStringLiteral("FormCloseQuery"), QString(), false},
                                       [&] { write_database_file_column(program, settings().data); });
        }
        take_visibilities();
        if (stored != WriteOutcome::NotStored) save_settings(program, settings(), quiet);
    }
    // 7. Both connections.
    Db::close(QString::fromLatin1(kProgramConnection));
    dm_.tabulky(false, QString());
    // 8.
    if (restart_) return true;
    // 9-10.
    if (settings().automaticka_zaloha) make_stop_backup(settings().data, current_date_time(), quiet);
    if (settings().automaticky_opravovat) {
        const QuietWhile silence(quiet);
        compact_and_repair_database(settings().data, objectName());
    }
    return true;
}

void TfHlavnyProgram::end_program_now()
{
    ended_ = true;
    stopped_ = true;
    stop_timers();
    // Every event loop ends first, so that nothing below can keep the
    // program open. The windows still open unwind after it: nothing they
    // try may wait for the user or reach a database.
    QCoreApplication::exit(0);
    silence_interaction();
    Db::close(QString::fromLatin1(kProgramConnection));
    dm_.tabulky(false, QString());
    if (instance_) instance_->release();
}

void TfHlavnyProgram::koniec1Click() { close(); }

void TfHlavnyProgram::request_restart()
{
    restart_ = true;
    close();
}

void TfHlavnyProgram::silence_interaction()
{
    interaction().messageBox = [](const QString &, const QString &, int) { return int(kNone); };
    interaction().reportError = nullptr;
    interaction().askPassword = nullptr;
    modal_runner() = [](QDialog &) { return int(QDialog::Rejected); };
}

void TfHlavnyProgram::request_shutdown()
{
    shutdown_ = true;
    // Nobody is there to answer any more.
    silence_interaction();
    // A box or dialog already open (the login window of the start among
    // them) is cancelled as if by its close button; the close waits until
    // its caller has unwound.
    bool cancelled = false;
    for (int i = 0; i < 8; ++i) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == this) break;
        modal->close();
        cancelled = true;
    }
    if (!started_) return;  // main closes the window once the start is done
    if (cancelled)
        QTimer::singleShot(100, this, [this] { close(); });
    else
        close();
}

void TfHlavnyProgram::Vber1Click()
{
    if (!has_right(kRightDatabase)) return;
    guarded(this, QStringLiteral("Výber"), [this] {
        if (!dm_.connect_database_or_ask(true)) {
            // The user declined to choose a file: the program ends.
            shutdown_ = true;
            stopped_ = true;
            qApp->exit(0);
            return;
        }
        settings().data = dm_.databasePath();
        refresh_database_labels();
        if (shell_hooks().refreshClubTotal) shell_hooks().refreshClubTotal(dm_.db());
    });
}

void TfHlavnyProgram::NahlasenieChybyClick()
{
    guarded(this, QStringLiteral("Nahlásenie chyby"), [] { report_error_from_menu(); });
}

}  // namespace velmora
