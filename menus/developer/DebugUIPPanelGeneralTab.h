#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"
#include "menus/developer/DebugUIPanelTab.h"

namespace DebugUI {

// The general tab: who the player is (device, account, graphics device, advertising id) and the local cheat
// switches (kick speed, goalkeeper, arena).
class DebugUIPPanelGeneralTab : public DebugUIPanelTab {
public:
    // Scene data.
    engine::Ref<engine::Label> deviceIdLabel;
    engine::Ref<engine::Label> accountIdLabel;
    engine::Ref<engine::Label> gpuLabel;
    engine::Ref<engine::Label> advertisingIdLabel;
    engine::Ref<engine::Label> cheatSpeedLabel;
    engine::Ref<engine::Label> minSpeedLabel;
    engine::Ref<engine::Label> maxSpeedLabel;
    engine::Ref<engine::Label> goalkeeperLabel;
    engine::Ref<engine::Label> arenaLabel;

    void LoadInfo() override;

    // Bound to the controls.
    void ToggleFPSCounter();
    void RestartApp();
    void ShowOutOfSyncPopup();
    void ToggleCheatSpeed();
    // Moves the bound unless the minimum would end above the maximum.
    void ChangeMinSpeed(float n);
    void ChangeMaxSpeed(float n);
    void ChangeGoalKeeper();
    void ChangeArena();
    void ResetFtue();
    void ShowAdsTestSuite();

    // A speed as a whole number, halves to the even neighbour.
    static std::string SpeedText(float speed);

private:
    engine::Routine ShowWhenOnline();
    void ShowIds();
    void ShowCheats();
};

}  // namespace DebugUI
