#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "menus/events/EventSubMenuButton.h"
#include "online/models/MissionRecords.h"

// The badges on a battle pass's button in the events screen: a new pass, the number of rewards waiting, or a
// finished pass. Re-counted when enabled and whenever the battle pass screen shows a pass.
class BattlePassNotification : public engine::Behaviour {
public:
    enum class Badge { None, EnterEvent, ClaimReward, Finished };

    // Scene data. The pass is the group of the events button this sits on.
    engine::Ref<EventSubMenuButton> eventSubMenuButton;
    engine::Ref<engine::GameObject> enterEvent;
    engine::Ref<engine::GameObject> claimReward;
    engine::Ref<engine::Label> nRewards;
    engine::Ref<engine::GameObject> finished;

    void Refresh();
    // The badge a running pass (or none) shows.
    static Badge BadgeOf(const Online::Server::Models::MissionInstance* mission);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
