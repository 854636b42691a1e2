#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "frame/spine/CallbackGenerics.h"
#include "menus/battlepass/BattlePassDetailsBehaviour.h"
#include "menus/events/EventSubMenu.h"
#include "online/models/MissionRecords.h"

namespace Online::Server::Models {
struct CurrencyRewards;
}

// The battle pass sub-menu of the events screen: one pass's details view, spawned from that pass's
// template, redrawn while open whenever the missions change. Claims go through here, one at a time.
class BattlePassMenu : public EventSubMenu {
public:
    // Scene data.
    engine::Ref<engine::Transform> detailsContainer;

    Missions::MissionGroup missionGroup = Missions::MissionGroup::Group_BattlePass_Goals;
    engine::Ref<BattlePassDetailsBehaviour> currentDetails;

    // Raised whenever a pass is shown: the badges re-count.
    static EmptyVoidDelegate RefreshNeeded;

    // The pass row of the events screen sets missionGroup, opens the sub-menu and then shows the pass;
    // closing brings the bottom bar back and destroys the view.
    void EscapeButtonAction() override { CloseSubMenu(); }
    void InitSubMenu() override;
    void CloseSubMenu() override;

    // Starts the claim of a reward unless one is on its way.
    void ClaimReward(const std::string& missionId, std::int32_t rewardId);
    bool IsClaiming() const { return claim_.IsRunning(); }
    // Whether a details view is shown.
    bool InitBattlePassMission();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnMissionProgressChanged();
    void Listen(bool listen);
    void DestroyDetails();
    engine::Routine SpawnDetails(std::string templateName, std::string missionId);
    engine::Routine ClaimAndWait(std::string missionId, std::int32_t rewardId);

    engine::RoutineHandle claim_;
    engine::RoutineHandle spawn_;
    bool listening_ = false;
};
