#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "menus/leaderboards/DivisionLeaderboardUI.h"

class ServerCallSpinner;

// The leaderboard menu's division tab: the player's division (name, icon, background, pattern colour), the
// time left in the period and the division's board, with a refresh on a cool-down. It follows every load
// of the division manager while shown. When the manager has loaded already, the cached board is drawn at
// once; otherwise the spinner stays until the next load or until the tab is closed.
class DivisionMenuTab : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Label> divisionName;
    engine::Ref<engine::Label> endsInText;
    engine::Ref<DivisionLeaderboardUI> leaderboardUi;
    engine::Ref<engine::Image> divisionBg;
    std::vector<engine::Sprite> divisionBgSprites;
    engine::Ref<engine::Image> pattern;
    float patternAlpha = 0.5f;
    std::vector<engine::Color> patternColours;
    engine::Ref<engine::Image> divisionIcon;
    std::vector<engine::Sprite> divisionIconSprites;
    engine::Ref<engine::Button> refreshButton;
    float refreshCooldown = 10.0f;

    DivisionMenuTab();
    ~DivisionMenuTab() override;

    void Init();
    void OnDivisionLeaderboardCacheUpdated();
    // Bound to the buttons.
    void RefreshLeaderboard();
    void ShowAllDivisions();
    void ClearList();

    bool IsSpinnerShown() const { return spinner_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetDivisionName();
    void LoadCachedBoard();
    void HideSpinner();
    engine::Routine RefreshRoutine();
    engine::Routine Cooldown();
    engine::Routine Countdown();
    void StartCooldown();

    std::unique_ptr<ServerCallSpinner> spinner_;
    engine::RoutineHandle cooldown_;
    engine::RoutineHandle countdown_;
    engine::RoutineHandle refresh_;
    bool listening_ = false;
};
