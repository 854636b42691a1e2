#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/OrderedMap.h"
#include "engine/ui/Label.h"
#include "menus/battlepass/BattlePassTrackReward.h"
#include "online/models/MissionRecords.h"

class BattlePassDetailsBehaviour;

// One reward tier of a battle pass: a cell per track (free, ads, premium), its number and the separator
// that marks the player's position.
class BattlePassRewardUiBehaviour : public engine::Behaviour {
public:
    using MissionInstance = Online::Server::Models::MissionInstance;
    using MissionRewardModel = Online::Server::Models::MissionRewardModel;
    using MissionRewardFilterEnum = Missions::MissionRewardFilterEnum;

    // Scene data; each may be absent.
    engine::Ref<BattlePassTrackReward> freeTrack;
    engine::Ref<BattlePassTrackReward> adsTrack;
    engine::Ref<BattlePassTrackReward> premiumTrack;
    engine::Ref<engine::GameObject> lastLine;
    engine::Ref<engine::Label> indexText;
    engine::Ref<engine::GameObject> ball;

    // Runtime.
    engine::OrderedMap<MissionRewardFilterEnum, MissionRewardModel> allRewards;
    std::shared_ptr<MissionInstance> missionInstance;
    engine::Ref<BattlePassDetailsBehaviour> detailsMenu;

    void Init(BattlePassDetailsBehaviour* details, std::shared_ptr<MissionInstance> mission, int index,
              bool showSeparator);
    void AddTrack(const MissionRewardModel& reward);
    BattlePassTrackReward* GetTrackReward(MissionRewardFilterEnum filter) const;
    // Claims the row's reward of that track; nothing without one.
    void Claim(MissionRewardFilterEnum track);
};
