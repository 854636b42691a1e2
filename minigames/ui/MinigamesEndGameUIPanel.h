#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/rewards/RankingRewardDetailsUI.h"
#include "match/presentation/CharatcerSkinController.h"
#include "match/ui/EndGamePlayerDetails.h"
#include "minigames/ui/MinigameChallengeTexts.h"
#include "online/models/BagRecords.h"

class MinigameGameModeData;

// The minigame end screen (panel EndGame of the minigame scenes): the tier tag, a completed or failed title,
// the points and, on a win, the tier's reward; the player's character posed. It reports the result to the
// daily challenges manager (one retry of the very same report), then offers the way back to the menu's
// screen of the challenge just played. Two failed reports end in a restart.
class MinigamesEndGameUIPanel : public BaseUIPanel {
public:
    using TagColor = MinigameChallengeTexts::TagColor;
    using BundleModel = Online::Server::Models::BundleModel;

    static constexpr const char* RestartText = "Something went wrong. Game will restart";
    static constexpr const char* FallbackBundleId = "Bundle_Career_Rare_Bag";
    static constexpr int WinPose = 1;
    static constexpr int LosePose = 2;

    // Scene data.
    std::vector<TagColor> tagColorsList;
    engine::Ref<EndGamePlayerDetails> player;  // the win or lose framing and the character's picture
    engine::Ref<engine::Label> youWinText;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Image> tagBackgroundImageRef;
    engine::Ref<engine::Label> tagTextRef;
    engine::Ref<engine::Label> titleTextRef;
    engine::Ref<engine::Label> pointsTextRef;
    engine::Ref<RankingRewardDetailsUI> rewardDetails;
    engine::Ref<engine::GameObject> failedText;
    engine::Ref<engine::Label> recordText;

    std::shared_ptr<MinigameGameModeData> gameModeData;
    engine::Ref<CharatcerSkinController> characterSkinController;
    bool isWin = false;

    void Init(UIPanelOptionsPtr options) override;
    void InAnimationFinished() override;
    void OnCloseButtonClick() override;
    void RefreshVisuals();
    // Bound to the continue button.
    void BackToMainMenu();

    // The tier's reward of the challenge last played, else the fallback bundle; null when neither exists.
    static const BundleModel* ChooseRewardBundle();
    static RankingRewardDetailsUI::DisplayMode DisplayModeOf(const BundleModel& bundle);

private:
    engine::Routine InitPanels();
    engine::Routine LoadCharacterModels();
    engine::Routine EndMinigameAndShowContinue(bool isRetry);
    void ShowContinue();
    void ShowRestartPopup();
    void SendResultEvent() const;

    engine::RoutineHandle reporting_;
};
