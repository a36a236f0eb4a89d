/*
 * Wires the main window's online widgets to a NewsRefresher and to the site, manual and link-menu
 * actions. The refresher is given the probe, a fetch that downloads a named file from the site
 * over the shell's network manager, a test of whether the news panel is shown, and show_state as
 * its report. show_state updates the online flag, the support label and the news text.
 * install_online_shell creates the shell owned by the main window and hands it out through the
 * shell hooks and the window registry. Each of those callbacks checks a guarded pointer first, so
 * a call after the shell is gone does nothing.
 */
#include "online/widgets/online_shell.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include "core/base/interaction.h"
#include "core/base/paths.h"
#include "core/kit/slot_guard.h"
#include "core/kit/window_registry.h"
#include "core/settings/settings.h"
#include "core/settings/shell_hooks.h"
#include "online/links.h"
#include "online/site_settings.h"
#include "online/widgets/f_editor_odkazu.h"

namespace velmora {

namespace {
// Handlers here report under the main window's name, not under the shell object.
void guard(const QString &label, const std::function<void()> &body)
{
    guarded(QString::fromLatin1(kMainWindowName), label, QString(), body);
}
}  // namespace

OnlineShellConfig program_online_config()
{
    OnlineShellConfig c;
    c.site = program_site;
    // The probe pings the host and port taken from the online test setting.
    c.probe = [] { return ping_internet(online_test_target()); };
    // The links file path is worked out on every call, not once.
    c.linksFile = [] { return program_path(QString::fromLatin1(kLinksFileName)); };
    return c;
}

OnlineShell::OnlineShell(const OnlineShellWidgets &widgets, OnlineShellConfig config, QObject *parent)
    : QObject(parent),
      w_(widgets),
      config_(std::move(config)),
      refresher_({config_.probe,
                  [this](const QString &name, std::function<void(const FetchResult &)> done) {
                      // Each fetch builds the file's URL from the current site setting and uses
                      // the configured timeout. The next argument tells the refresher whether the
                      // news panel exists and is not hidden.
                      http_get_file(network_, QUrl(site_file_url(config_.site(), name)), done, config_.httpTimeoutMs);
                  },
                  [this] { return w_.newsPanel && !w_.newsPanel->isHidden(); }, [this](const NewsState &state) { show_state(state); }})
{
    // The label acts as a link: the filter catches hovering over it and left clicks on it.
    if (w_.supportLabel) {
        w_.supportLabel->setCursor(Qt::PointingHandCursor);
        w_.supportLabel->installEventFilter(this);
    }
}

bool OnlineShell::refresh_news() { return refresher_.refresh(); }

void OnlineShell::show_state(const NewsState &state)
{
    // The online flag is written on every report, while the support status and the news change
    // only when the state carries them.
    program_state().online_flag = state.online;
    if (state.supportOnline) set_support_status(*state.supportOnline);
    if (state.news && w_.newsMemo) {
        // Plain text only: the server's text never becomes markup or images.
        const QString text = QString(*state.news).remove(u'\r');
        // Compared after carriage returns are stripped, so an unchanged server text does not reset
        // the memo's scroll position and cursor.
        if (w_.newsMemo->toPlainText() != text) w_.newsMemo->setPlainText(text);
    }
}

void OnlineShell::set_support_status(bool online)
{
    QLabel *label = w_.supportLabel;
    if (!label) return;
    label->setText(support_status_caption(online));
    QPalette palette = label->palette();
    // The colour is set either way; autofill alone decides whether it is painted, so an offline
    // label shows no filled background.
    palette.setColor(QPalette::Window, QColor(kSupportOnlineRgb[0], kSupportOnlineRgb[1], kSupportOnlineRgb[2]));
    label->setPalette(palette);
    label->setAutoFillBackground(online);
}

bool OnlineShell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == w_.supportLabel) {
        // Hovering refreshes the tooltip from the label's current caption; a left button release
        // opens the mail and is consumed, so the label gets no further handling.
        if (event->type() == QEvent::Enter) {
            lTechPodporaOnlineMouseEnter();
        } else if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            guard(QStringLiteral("lTechPodporaOnline"), [this] { lTechPodporaOnlineClick(); });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// The mail address comes from the latest news state.
void OnlineShell::lTechPodporaOnlineClick() { open_url(QUrl(support_mailto(state().supportEmail))); }

void OnlineShell::lTechPodporaOnlineMouseEnter()
{
    if (w_.supportLabel) w_.supportLabel->setToolTip(support_tooltip(w_.supportLabel->text()));
}

void OnlineShell::WWWprogramu1Click() { open_url(QUrl(site_root_url(config_.site()))); }

void OnlineShell::Onlinemanul1Click()
{
    // The probe runs here, before the manual is opened; when it fails, a message is shown instead.
    if (!config_.probe()) {
        show_message_box(QString::fromUtf8(kOfflineManual), QString(), kInformation);
        return;
    }
    open_url(QUrl(site_manual_url(config_.site())));
}

void OnlineShell::build_links_menu(QMenu *menu, const QString &section)
{
    if (!menu) return;
    // The editor's item triggers this from its own signal: it is freed later.
    for (QAction *a : menu->actions()) {
        menu->removeAction(a);
        // Actions the menu does not own are only detached, not deleted.
        if (a->parent() == menu) a->deleteLater();
    }
    menu->setToolTipsVisible(true);
    // The menu's title becomes the label its actions report errors under.
    const QString label = menu->title();
    for (const LinkMenuEntry &entry : links_menu_entries(LinksFile(config_.linksFile()), section)) {
        if (entry.kind == LinkMenuEntry::Kind::Separator) {
            menu->addSeparator();
            continue;
        }
        // A link's name is no shortcut: "&" shows as itself.
        QAction *a = menu->addAction(QString(entry.caption).replace(u'&', QStringLiteral("&&")));
        a->setToolTip(entry.hint);
        // The hint also serves as the action's data: MenuIniClick reads it as the link and
        // MenuEditorClick reads it as the section.
        a->setData(entry.hint);
        const bool editor = entry.kind == LinkMenuEntry::Kind::Editor;
        connect(a, &QAction::triggered, this, [this, a, editor, label] {
            guard(label, [&] {
                if (editor)
                    MenuEditorClick(a);
                else
                    MenuIniClick(a);
            });
        });
    }
}

void OnlineShell::MenuIniClick(const QAction *item)
{
    const QString link = item->data().toString();
    // A link whose scheme link_scheme_allowed rejects is not opened; the link is trimmed only
    // after this check.
    if (!link_scheme_allowed(link)) {
        show_message_box(QString::fromUtf8(kLinkRefused), QString(), kError);
        return;
    }
    open_url(QUrl(link.trimmed()));
}

void OnlineShell::MenuEditorClick(const QAction *item)
{
    const QString section = item->data().toString();
    // The menu is taken from the action's parent before the editor runs, then rebuilt in place
    // from the file the editor may have changed.
    auto *menu = qobject_cast<QMenu *>(item->parent());
    edit_links_section(config_.linksFile(), section, w_.window);
    build_links_menu(menu, section);
}

OnlineShell *install_online_shell(const OnlineShellWidgets &widgets, OnlineShellConfig config)
{
    // Parented to the main window, so it goes with it; the QPointer turns later hook calls into
    // no-ops.
    auto *shell = new OnlineShell(widgets, std::move(config), widgets.window);
    const QPointer<OnlineShell> p(shell);
    ShellHooks &h = shell_hooks();
    // The start's online test is the first refresh: the news asked for right
    // after it finds this refresh running and is not asked twice.
    h.onlineTest = [p] {
        if (!p) return false;
        p->refresh_news();
        // Returns the online flag as the state holds it once refresh_news returns.
        return p->state().online;
    };
    h.loadNews = [p] {
        if (p) p->refresh_news();
    };
    // Both menus are rebuilt from their fixed sections in one call.
    h.buildLinkMenus = [p](QMenu *weather, QMenu *links) {
        if (!p) return;
        p->build_links_menu(weather, QString::fromLatin1(kLinksSectionWeather));
        p->build_links_menu(links, QString::fromLatin1(kLinksSectionWeb));
    };
    register_window(QString::fromLatin1(window_ids::kProgramWeb), [p](QWidget *) {
        if (p) p->WWWprogramu1Click();
    });
    register_window(QString::fromLatin1(window_ids::kOnlineManual), [p](QWidget *) {
        if (p) p->Onlinemanul1Click();
    });
    return shell;
}

}  // namespace velmora
