#pragma once

#include "frame/ui/UIPanelOptions.h"
#include "online/models/MissionRecords.h"

// Opens a battle pass's rules and premium purchase popups for that pass.
class BattlePassPopupOptions : public UIPanelOptions {
public:
    Missions::MissionGroup missionGroup = Missions::MissionGroup::Group_BattlePass_Goals;
};
