#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "menus/tournaments/ActiveTournamentFooter.h"
#include "menus/tournaments/TournamentLeaderboardUI.h"
#include "menus/tournaments/TournamentRewardUI.h"
#include "menus/tournaments/TournamentRoundSummaryList.h"
#include "menus/tournaments/TournamentStateLooks.h"

// The body of the tournament sub-menu while a tournament exists: its name, a starts-in or ends-in timer and
// its rounds, the leaderboard and rewards tabs (the leaderboard only for states with a standing), the
// current round's name and the footer. Every Init refreshes it fully; the tabs load lazily, once per refresh.
class ActiveTournamentContainer : public engine::Behaviour {
public:
    using EventState = TournamentManager::EventState;
    using Tournament = Online::Server::Models::Tournament;
    enum class TabType : std::int32_t { None = 0, Leaderboard = 1, Rewards = 2 };

    // Scene data.
    engine::Ref<TournamentLeaderboardUI> leaderboardUI;
    engine::Ref<TournamentRewardUI> rewardUI;
    engine::Ref<ActiveTournamentFooter> footerUI;
    engine::Ref<engine::GameObject> leaderboardButtonActive;
    engine::Ref<engine::GameObject> leaderboardButtonInactive;
    engine::Ref<engine::GameObject> rewardsButtonActive;
    engine::Ref<engine::GameObject> rewardsButtonInactive;
    engine::Ref<engine::Label> eventName;
    engine::Ref<TournamentRoundSummaryList> roundSummaryList;
    engine::Ref<engine::GameObject> startsInText;
    engine::Ref<engine::GameObject> endsInText;
    engine::Ref<engine::Label> eventTimer;
    engine::Ref<engine::Label> roundName;
    engine::Ref<engine::RectTransform> roundBody;
    engine::Ref<engine::RectTransform> bodyNoHeaders;
    engine::Ref<engine::RectTransform> bodyWithHeaders;

    // Filled by the tournament menu that hosts the container: its join and play actions (the container
    // checks tickets and gold first), the header's arena art, and the tutorial listener's manager.
    std::function<void()> menuJoin;
    std::function<void()> menuPlay;
    std::function<void(std::int32_t arenaId)> initHeader;
    std::function<void(TournamentManager*)> setListenerManager;

    // State.
    TabType currentTab = TabType::None;
    std::optional<Tournament> tournament;
    EventState state = EventState::Undefined;
    bool haveBothTabs = true;
    bool leaderboardNeedRefresh = false;
    bool rewardsdNeedRefresh = false;
    TournamentStateLooks::Header headerLook;

    void Init(TournamentManager* manager, const Tournament& shownTournament);

    // Bound to the screen's controls.
    void ShowLeaderboardTab() { ShowTab(TabType::Leaderboard); }
    void ShowRewardsTab() { ShowTab(TabType::Rewards); }
    void ShowRules();
    void RefreshLeaderboard();
    // Checks the tickets against the join price.
    void Join();
    // Checks the gold against the entry fee.
    void Play();

    void ShowTab(TabType tab);
    bool HeaderTimerRunning() const { return timerRoutine.IsRunning(); }
    bool IsRefreshingLeaderboard() const { return refresh_.IsRunning(); }

protected:
    void OnDisable() override;

private:
    void FullRefresh(TournamentManager* manager);
    void LoadEventDetails(TournamentManager* manager);
    void LoadLeaderboard();
    void UpdateBodyBounds();
    void RequestTutorialStep();
    TournamentManager* Manager() const;
    engine::Routine RefreshLeaderboardRoutine();

    std::weak_ptr<TournamentManager> manager_;
    engine::RoutineHandle timerRoutine;
    engine::RoutineHandle refresh_;
};
