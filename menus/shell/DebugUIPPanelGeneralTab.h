#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "menus/shell/DebugUIPanelTab.h"

namespace DebugUI {

// The general tab: who the player is and the local cheat switches (kick speed, goalkeeper, arena).
class DebugUIPPanelGeneralTab : public DebugUIPanelTab {
public:
    // Scene data.
    engine::Ref<engine::Label> accountIdLabel;
    engine::Ref<engine::Label> cheatSpeedLabel;
    engine::Ref<engine::Label> minSpeedLabel;
    engine::Ref<engine::Label> maxSpeedLabel;
    engine::Ref<engine::Label> goalkeeperLabel;
    engine::Ref<engine::Label> arenaLabel;

    void LoadInfo() override;

    // Bound to the controls.
    void RestartApp();
    void ShowOutOfSyncPopup();
    void ToggleCheatSpeed();
    // Moves the bound unless the minimum would end above the maximum.
    void ChangeMinSpeed(float n);
    void ChangeMaxSpeed(float n);
    void ChangeGoalKeeper();
    void ChangeArena();
    void ResetFtue();

    // A speed as a whole number, halves to the even neighbour.
    static std::string SpeedText(float speed);

private:
    void ShowCheats();
};

}  // namespace DebugUI
