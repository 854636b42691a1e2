#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/OrderedMap.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "menus/battlepass/BattlePassRewardUiBehaviour.h"
#include "online/models/MissionRecords.h"

class BattlePassMenu;

// The root of a pass's details template: progress in the current task, the countdown, one row per reward
// tier, the premium button or the premium look, and the scroll to the player's position.
class BattlePassDetailsBehaviour : public engine::Behaviour {
public:
    using MissionInstance = Online::Server::Models::MissionInstance;
    using MissionGroup = Missions::MissionGroup;

    // Where the player stands among the pass's tasks.
    struct CurrentTask {
        std::int32_t current = -1;
        std::int32_t target = 0;
        std::int32_t progress = 0;
        bool allDone = true;
    };

    // Scene data.
    MissionGroup battlePassType = MissionGroup::Group_BattlePass_Goals;
    engine::Ref<engine::Transform> rewardContainer;
    engine::Ref<engine::Label> titleText;
    engine::Ref<engine::Label> endsInText;
    engine::Ref<engine::Label> progressText;
    engine::Ref<engine::Label> prevIndexText;
    engine::Ref<engine::Label> nextIndexText;
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::ScrollRect> scrollList;
    float maxScrollSpeed = 10.0f;
    float minScrollSpeed = 2.0f;
    engine::Ref<engine::GameObject> activatePremium;
    engine::Ref<engine::GameObject> premiumPurchased;
    engine::Ref<engine::GameObject> prevBall;

    // Runtime.
    engine::OrderedMap<std::int32_t, engine::Ref<BattlePassRewardUiBehaviour>> rewardDictionaryByXp;
    std::shared_ptr<MissionInstance> missionInstance;
    std::string missionId;
    engine::Ref<BattlePassMenu> battlePassMenu;

    void Init(BattlePassMenu* menu, const std::string& id, bool justEntered);
    void OnCloseButtonClick();
    void OnRulesClick();
    void OnPurchaseClick();
    void ClaimReward(const std::string& id, std::int32_t rewardId);

    static CurrentTask FindCurrentTask(const MissionInstance& mission);
    // The vertical scroll position (1 top, 0 bottom) that brings row c into view.
    static float ScrollTarget(int c, int rows);
    // The countdown label's text for that many seconds left, shared with the premium offer.
    static std::string EndsInText(std::int64_t secondsLeft);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // False when the rows could not be made.
    bool LoadRewards(bool justEntered);
    void DestroyRows();
    void RestartEndsIn();
    engine::Routine EndsIn();
    engine::Routine ScrollToPosition();

    engine::RoutineHandle endsInCoroutine;
    int c_ = 0;
};
