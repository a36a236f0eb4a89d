#pragma once
// The news refresh in its order of effects: the online test, then
// "system.txt", then the news while the news panel shows. Answers arrive
// asynchronously; a refresh asked for while one runs is dropped.
#include <QString>
#include <functional>

#include "online/news.h"

namespace velmora {

struct NewsRefreshHooks {
    OnlineProbe probe;
    // Fetches the site file by name and calls back once with the answer.
    std::function<void(const QString &name, std::function<void(const FetchResult &)>)> fetch;
    std::function<bool()> newsPanelShown;
    // Called after each change of the state, for the window to show it.
    std::function<void(const NewsState &)> changed;
};

inline constexpr const char *kSystemFile = "system.txt";
inline constexpr const char *kNewsFile = "novinky_sk.txt";

class NewsRefresher {
public:
    explicit NewsRefresher(NewsRefreshHooks hooks) : hooks_(std::move(hooks)) {}
    const NewsState &state() const { return state_; }
    bool running() const { return running_; }
    // False when one is running already.
    bool refresh();
    // The news timer's tick: refreshes only while the panel shows and the
    // last test found the computer online.
    bool timerTick();

private:
    void fetchNews();
    void finish();
    NewsRefreshHooks hooks_;
    NewsState state_;
    bool running_ = false;
};

}  // namespace velmora
