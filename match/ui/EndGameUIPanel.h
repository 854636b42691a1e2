#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "frame/ui/BagUIRefs.h"
#include "frame/ui/UIPanelOptions.h"
#include "frame/ui/currency/CurrencyAndIconUI.h"
#include "match/ui/EndGameScreenPanel.h"

class FreeKicksGameModeData;

class EndGameUIPanelOptions : public UIPanelOptions {};

// The end screen of league matches and of the intro match (panel EndGame): the result, both characters,
// then, once this match's post to the server has ended, the career points, the received bag and the
// currencies it granted, and the continue button. A failed post shows continue without rewards.
class EndGameUIPanel : public EndGameScreenPanel {
public:
    static constexpr float rewardWaitSeconds = 0.15f;

    // Scene data.
    engine::Ref<engine::Label> youWinText;
    engine::Ref<engine::GameObject> leaguePointsContainer;  // kept hidden on this screen
    engine::Ref<engine::Label> leaguePointsText;
    engine::Ref<engine::GameObject> careerPointsContainer;
    engine::Ref<engine::Label> careerPointsText;
    std::vector<engine::Ref<CurrencyAndIconUI>> extraCurrencyRewards;
    engine::Ref<engine::Image> receivedBag;
    std::shared_ptr<const BagUIRefs> bagUIRefs;

    void Init(UIPanelOptionsPtr options) override;
    void InAnimationFinished() override;
    void InitPanels(const std::shared_ptr<FreeKicksGameModeData>& model);
    // Revealed once the post has ended, with or without a reply.
    bool RewardsRevealed() const { return rewardsRevealed_; }

private:
    engine::Routine LoadLeaderboardData(std::shared_ptr<FreeKicksGameModeData> model);

    std::shared_ptr<FreeKicksGameModeData> model_;
    engine::RoutineHandle reveal_;
    bool rewardsRevealed_ = false;
};
