#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "frame/ui/BaseUIPanel.h"
#include "menus/missions/MissionDetailsBehaviour.h"

// The missions screen (panel MissionMenu): the daily and the weekly mission, one tab each. It hides the
// bottom bar while shown and redraws when the missions change; the chosen tab stays between openings.
class MissionMenu : public BaseUIPanel {
public:
    // Scene data.
    engine::Ref<MissionDetailsBehaviour> dailyMissionDetails;
    engine::Ref<MissionDetailsBehaviour> weeklyMissionDetails;
    engine::Ref<engine::GameObject> dailyHeaderActive;
    engine::Ref<engine::GameObject> dailyHeaderInactive;
    engine::Ref<engine::GameObject> weeklyHeaderActive;
    engine::Ref<engine::GameObject> weeklyHeaderInactive;

    bool dailyActive = true;

    void Init(UIPanelOptionsPtr options) override;
    void Reset() override;
    void EscapeButtonAction() override { OnCloseButtonClick(); }

    // Bound to the tab headers.
    void SwitchToDaily() { SwitchToTab(true); }
    void SwitchToWeekly() { SwitchToTab(false); }

protected:
    void OnDestroy() override;

private:
    // The pages follow the missions while the screen is open.
    void Listen(bool listen);
    void LoadPages();
    void SwitchToTab(bool daily);

    bool listening_ = false;
};
