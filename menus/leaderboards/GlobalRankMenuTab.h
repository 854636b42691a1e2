#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "menus/leaderboards/GlobalLeaderboardUI.h"

// The leaderboard menu's global tab: the global rank manager's two lists on one board, rebuilt after every
// load while shown, with a refresh on a cool-down.
class GlobalRankMenuTab : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<GlobalLeaderboardUI> leaderboardUi;
    engine::Ref<engine::Button> refreshButton;
    float refreshCooldown = 10.0f;

    void Init();
    void OnGlobalLeaderboardCacheUpdated();
    // Bound to the refresh button.
    void RefreshLeaderboard();
    void ClearList();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine RefreshRoutine();
    engine::Routine Cooldown();
    void StartCooldown();

    engine::RoutineHandle cooldown_;
    engine::RoutineHandle refresh_;
    bool listening_ = false;
};
