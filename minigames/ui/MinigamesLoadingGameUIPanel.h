#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "frame/ui/BaseUIPanel.h"
#include "match/presentation/CharatcerSkinController.h"
#include "match/ui/EndGamePlayerDetails.h"
#include "minigames/MinigamePanelOptions.h"
#include "minigames/ui/MinigameChallengeTexts.h"

// The minigame loading screen (panel DailyChallengesLoadingGame of the menu): the challenge's tier tag,
// title, objective and stat requirement with the player's character, while the server starts the play and
// the arena and minigame scene load. It stays up at least about 2 s, then the minigame scene takes over.
// A refused start reboots the game.
class MinigamesLoadingGameUIPanel : public BaseUIPanel {
public:
    using TagColor = MinigameChallengeTexts::TagColor;
    using PaymentType = DailyChallenges::PaymentType;

    static constexpr float MinimumShownSeconds = 2.0f;
    static constexpr float ShownJitterSeconds = 0.15f;
    static constexpr const char* ShortColor = "#ff677a";
    static constexpr const char* MetColor = "#9dffb1";

    // Scene data.
    std::vector<TagColor> tagColorsList;
    engine::Ref<EndGamePlayerDetails> player;  // the character's picture
    engine::Ref<engine::Image> tagBackgroundImageRef;
    engine::Ref<engine::Label> tagTextRef;
    engine::Ref<engine::Label> titleTextRef;
    engine::Ref<engine::Label> objectiveTextRef;
    engine::Ref<engine::Label> requirementText;
    engine::Ref<engine::GameObject> requirementAccuracyIcon;
    engine::Ref<engine::GameObject> requirementCurveIcon;
    engine::Ref<engine::GameObject> requirementPowerIcon;
    engine::Ref<engine::Label> requirementCountText;

    std::shared_ptr<MinigameGameModeData> gameModeData;
    engine::Ref<CharatcerSkinController> characterSkinController;
    std::shared_ptr<MinigamesLoadingGameUiPanelOptions> options;

    void Init(UIPanelOptionsPtr panelOptions) override;
    void InAnimationFinished() override;
    void OnCloseButtonClick() override;
    void RefreshVisuals();
    void SetupRequirement();

    // The payment of a play mode; none for the modes that start nothing.
    static std::optional<PaymentType> PaymentOf(ChallengePlayMode playMode);
    // The rich-text count: the player's value red when short of the need, green when it is met.
    static std::string RequirementCount(int have, int need);
    // The switch to the minigame scene once it is ready, kept up to about 2 s after `startSeconds` (real
    // time). Shared with the developer launcher.
    // Hands the model to the minigame scene's initialiser once that scene exists.
    static void PassToMinigameScene(std::shared_ptr<GameModeData> minigameData);
    static engine::Routine ActivateMinigameScene(std::shared_ptr<GameModeData> minigameData,
                                                 double startSeconds);

private:
    engine::Routine InitPanels();
    engine::Routine LoadCharacterModels();
    engine::Routine StartMinigameRoutine(std::shared_ptr<GameModeData> minigameData);

    engine::RoutineHandle starting_;
};
