#pragma once
// The main window's online parts: the support label, the news panel and its
// refresh, the program's site pages and the link menus "Počasie" and
// "Linky". The main window hands over its widgets; requests never block it.
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <functional>

#include "online/http_fetch.h"
#include "online/news_refresh.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;

namespace velmora {

struct OnlineShellWidgets {
    QWidget *window = nullptr;           // parent of the editor
    QLabel *supportLabel = nullptr;      // lTechPodporaOnline
    QWidget *newsPanel = nullptr;        // Panel5
    QPlainTextEdit *newsMemo = nullptr;  // memoNovinky
};

// Where the shell looks; tests point it at servers and files of their own.
struct OnlineShellConfig {
    std::function<QString()> site;
    OnlineProbe probe;
    std::function<QString()> linksFile;
    int httpTimeoutMs = kHttpTimeoutMs;
};
// The program's: the settings and "Links.ini" in the program directory.
OnlineShellConfig program_online_config();

class OnlineShell : public QObject {
    Q_OBJECT
public:
    OnlineShell(const OnlineShellWidgets &widgets, OnlineShellConfig config, QObject *parent = nullptr);

    const NewsState &state() const { return refresher_.state(); }
    bool refreshing() const { return refresher_.running(); }
    // False when a refresh is running already.
    bool refresh_news();
    void set_support_status(bool online);

    void lTechPodporaOnlineClick();
    void lTechPodporaOnlineMouseEnter();
    void WWWprogramu1Click();
    void Onlinemanul1Click();

    void build_links_menu(QMenu *menu, const QString &section);
    void MenuIniClick(const QAction *item);
    void MenuEditorClick(const QAction *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show_state(const NewsState &state);

    OnlineShellWidgets w_;
    OnlineShellConfig config_;
    NewsRefresher refresher_;
    // Declared last: its replies go before the refresher they report to.
    QNetworkAccessManager network_;
};

// Creates the shell for the main window, fills the shell hooks (online test,
// news, link menus) and registers "WWW programu" and "Online manuál".
OnlineShell *install_online_shell(const OnlineShellWidgets &widgets, OnlineShellConfig config = program_online_config());

}  // namespace velmora
