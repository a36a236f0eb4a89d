/*
 * Runs one refresh as a chain of callbacks: the probe, then the "system.txt" fetch, then the news
 * fetch if the panel shows. running_ stays true until the chain reaches finish, so refresh and
 * timerTick called meanwhile return false; a fetch that never calls back would leave it true.
 */
#include "online/news_refresh.h"

namespace velmora {

bool NewsRefresher::refresh()
{
    if (running_) return false;
    running_ = true;
    state_.online = hooks_.probe();
    // Sent before any fetch, so the window shows the online result even when the computer is
    // offline.
    hooks_.changed(state_);
    if (!state_.online) {
        finish();
        return true;
    }
    hooks_.fetch(QString::fromLatin1(kSystemFile), [this](const FetchResult &answer) {
        if (apply_system_answer(state_, answer)) hooks_.changed(state_);
        fetchNews();
    });
    return true;
}

void NewsRefresher::fetchNews()
{
    if (!hooks_.newsPanelShown()) {
        finish();
        return;
    }
    hooks_.fetch(QString::fromLatin1(kNewsFile), [this](const FetchResult &answer) {
        if (apply_news_answer(state_, answer)) hooks_.changed(state_);
        finish();
    });
}

void NewsRefresher::finish() { running_ = false; }

bool NewsRefresher::timerTick()
{
    if (!news_timer_due(hooks_.newsPanelShown(), state_.online)) return false;
    return refresh();
}

}  // namespace velmora
