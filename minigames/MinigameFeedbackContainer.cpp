/*
 * Routes four static text events and the target-shot result to banners, and hides each banner
 * again on a timer. Listening lasts from OnEnable to OnDisable. The text events arrive with
 * finished text, while OnTargetShotResult builds its own from the scene's level before calling
 * OnGood or OnBad directly. All paths meet in Show, which starts one HideAfter routine per
 * message.
 */
#include "minigames/MinigameFeedbackContainer.h"

#include "engine/core/GameObject.h"
#include "frame/localization/LocalizationManager.h"
#include "minigames/KickControllerMinigameTargets.h"
#include "minigames/MinigameTargetsLevel.h"
#include "minigames/TargetShotResult.h"

void MinigameFeedbackContainer::OnEnable() {
    AwesomeNeeded.Register<&MinigameFeedbackContainer::OnAwesome>(this);
    GoodNeeded.Register<&MinigameFeedbackContainer::OnGood>(this);
    VeryGoodNeeded.Register<&MinigameFeedbackContainer::OnVeryGood>(this);
    BadNeeded.Register<&MinigameFeedbackContainer::OnBad>(this);
    KickControllerMinigameTargets::TargetShotResultEvent
        .Register<&MinigameFeedbackContainer::OnTargetShotResult>(this);
}

void MinigameFeedbackContainer::OnDisable() {
    AwesomeNeeded.Unregister<&MinigameFeedbackContainer::OnAwesome>(this);
    GoodNeeded.Unregister<&MinigameFeedbackContainer::OnGood>(this);
    VeryGoodNeeded.Unregister<&MinigameFeedbackContainer::OnVeryGood>(this);
    BadNeeded.Unregister<&MinigameFeedbackContainer::OnBad>(this);
    KickControllerMinigameTargets::TargetShotResultEvent
        .Unregister<&MinigameFeedbackContainer::OnTargetShotResult>(this);
}

void MinigameFeedbackContainer::Show(const engine::Ref<ShotResultMessageContainer>& banner,
                                     std::string text) {
    ShotResultMessageContainer* message = banner.Get();
    if (message == nullptr) return;
    message->SetText(std::move(text));
    message->gameObject()->SetActive(true);
    StartRoutine(HideAfter(banner, durationFeedbackSeconds));
}

// Takes the Ref by value: a coroutine keeps its parameters in its frame, and a reference could
// dangle across the wait. The banner is looked up again afterwards because it may have been
// destroyed meanwhile.
engine::Routine MinigameFeedbackContainer::HideAfter(engine::Ref<ShotResultMessageContainer> banner,
                                                     float seconds) {
    co_await engine::WaitSeconds{seconds};
    if (ShotResultMessageContainer* message = banner.Get()) message->gameObject()->SetActive(false);
}

void MinigameFeedbackContainer::OnTargetShotResult(const TargetShotResult& result) {
    const MinigameTargetsLevel* level = KickControllerMinigameTargets::SceneLevel();
    if (level == nullptr) return;
    if (result.success) {
        const TargetTypeDefinition* definition = level->DefinitionOf(result.type);
        // A type without a definition leaves the name empty, so a score of 50 then reads as a line
        // break and "+50".
        const std::string name = definition ? LocalizationManager::Text(definition->name) : std::string();
        OnGood(name + "\n+" + std::to_string(result.score));
    } else {
        OnBad(LocalizationManager::Text(level->missedText));
    }
}
