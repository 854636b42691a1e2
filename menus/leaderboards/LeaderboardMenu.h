#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "frame/ui/BaseUIPanel.h"
#include "menus/leaderboards/DivisionMenuTab.h"
#include "menus/leaderboards/GlobalRankMenuTab.h"

// The leaderboard menu (panel LeaderboardMenu): the division tab and the global rank tab. It opens on the
// division tab and hides the bottom bar and bag row while shown.
class LeaderboardMenu : public BaseUIPanel {
public:
    // Scene data.
    engine::Ref<engine::GameObject> divisionTabHeaderActive;
    engine::Ref<engine::GameObject> divisionTabHeaderInactive;
    engine::Ref<engine::GameObject> globalRankTabHeadeActiver;
    engine::Ref<engine::GameObject> globalRankTabHeaderInactive;
    engine::Ref<DivisionMenuTab> divisionMenuTab;
    engine::Ref<GlobalRankMenuTab> globalRankMenuTab;

    void Init(UIPanelOptionsPtr options) override;
    void Reset() override;
    void OnCloseButtonClick() override;
    // The back key closes the menu like its close button.
    void EscapeButtonAction() override { OnCloseButtonClick(); }

    // Bound to the tab headers.
    void SwitchToDivisions();
    void SwitchToGlobalRanks();

private:
    void SwitchTo(bool divisions);
};
