/*
 * Feeds the board from the rank manager's cached lists and lets the player ask for fresh ones.
 * While the tab is enabled it listens for the manager's update event and reloads the board on each
 * one; Init does the same load once. A refresh runs as a routine that awaits the manager and then
 * reloads the board, while a separate cool-down routine keeps the button disabled.
 */
#include "menus/leaderboards/GlobalRankMenuTab.h"

#include "frame/ui/PopupFactory.h"
#include "menus/home/MainMenuUIContainer.h"
#include "meta/competition/GlobalRankManager.h"
#include "meta/hub/GameplayManagerHost.h"

namespace {

GlobalRankManager* Ranks() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    return host ? host->GlobalRankManager() : nullptr;
}

}  // namespace

void GlobalRankMenuTab::Init() {
    if (MainMenuUIContainer* menu = MainMenuUIContainer::Menu()) menu->ClosePanel(UIPanel::BottomBar);
    OnGlobalLeaderboardCacheUpdated();
}

void GlobalRankMenuTab::OnGlobalLeaderboardCacheUpdated() {
    const GlobalRankManager* ranks = Ranks();
    GlobalLeaderboardUI* board = leaderboardUi.Get();
    if (ranks == nullptr || board == nullptr) return;
    board->LoadLeaderboard(ranks->GetCachedTopRanks(), ranks->GetCachedAroundMe());
}

void GlobalRankMenuTab::OnEnable() {
    if (!listening_) {
        // The callback is keyed by this object so that OnDisable can remove it, and the flag keeps
        // repeated enabling from registering it twice.
        GlobalRankManager::GlobalRankUpdatedEvent.Register(
            EmptyVoidDelegate::Callback::Keyed(this, [this] { OnGlobalLeaderboardCacheUpdated(); }));
        listening_ = true;
    }
    StartCooldown();
}

void GlobalRankMenuTab::OnDisable() {
    if (listening_) {
        // The empty lambda is never meant to run; the key alone ties this to the registered
        // callback.
        GlobalRankManager::GlobalRankUpdatedEvent.Unregister(EmptyVoidDelegate::Callback::Keyed(this, [] {}));
        listening_ = false;
    }
    if (refresh_.IsRunning()) StopRoutine(refresh_);
}

void GlobalRankMenuTab::RefreshLeaderboard() {
    if (!isActiveAndEnabled()) return;
    if (refresh_.IsRunning()) StopRoutine(refresh_);
    refresh_ = StartRoutine(RefreshRoutine());
    // The cool-down counts from the start of the refresh, not from its end.
    StartCooldown();
}

void GlobalRankMenuTab::ClearList() {
    if (GlobalLeaderboardUI* board = leaderboardUi.Get()) board->ClearList();
}

engine::Routine GlobalRankMenuTab::RefreshRoutine() {
    // Lives in the routine's frame, so it is destroyed on the early exit as well as at the end.
    ServerCallSpinner spinner(true);
    GlobalRankManager* ranks = Ranks();
    if (ranks == nullptr) co_return;
    auto refreshing = ranks->ForceRefreshGlobalLeaderboard();
    co_await refreshing;
    OnGlobalLeaderboardCacheUpdated();
}

void GlobalRankMenuTab::StartCooldown() {
    if (!refreshButton || !isActiveAndEnabled()) return;
    // An older cool-down left running would enable the button before the new one is over.
    if (cooldown_.IsRunning()) StopRoutine(cooldown_);
    cooldown_ = StartRoutine(Cooldown());
}

engine::Routine GlobalRankMenuTab::Cooldown() {
    if (engine::Button* button = refreshButton.Get()) button->SetInteractable(false);
    co_await engine::WaitSeconds{refreshCooldown};
    if (engine::Button* button = refreshButton.Get()) button->SetInteractable(true);
}
