/*
 * Shows the challenge about to be played and carries its start through to the minigame scene. Init
 * loads the local player into the model and fills the screen once it is active. Independently,
 * InAnimationFinished starts the routine that requests the play and loads the environment scene.
 * Both must end before ActivateMinigameScene preloads the minigame scene, waits for it and for the
 * minimum display time, and switches over. The model travels to the new scene through
 * PassToMinigameScene, the callback given to the environment load.
 */
#include "minigames/ui/MinigamesLoadingGameUIPanel.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/text/CompositeFormat.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/boot/SceneTransitionOwnershipHandler.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/sound/SoundManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/model/MinigameGameModeData.h"
#include "match/presentation/AnimHashes.h"
#include "minigames/MinigameMetaLinks.h"
#include "minigames/ui/MinigameScreenCharacter.h"

namespace {

using Online::Server::Models::GameModeType;

}  // namespace

void MinigamesLoadingGameUIPanel::Init(UIPanelOptionsPtr panelOptions) {
    BaseUIPanel::Init(panelOptions);
    options = UIPanelOptions::OptionsAs<MinigamesLoadingGameUiPanelOptions>(panelOptions);
    // A model of another type becomes null here; the texts are then left alone and
    // InAnimationFinished starts no play.
    gameModeData = options ? std::dynamic_pointer_cast<MinigameGameModeData>(options->gameModeData) : nullptr;
    // Without a loaded profile or loadout the player the challenge screen put in the model stays.
    if (gameModeData) try {
            gameModeData->LoadLocalPlayer();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Minigame loading screen: the local player was not loaded: ") +
                               e.what());
        }
    StartRoutine(InitPanels());
}

engine::Routine MinigamesLoadingGameUIPanel::InitPanels() {
    while (!gameObject()->activeInHierarchy()) co_await engine::EndOfFrame{};
    RefreshVisuals();
    StartRoutine(LoadCharacterModels());
}

void MinigamesLoadingGameUIPanel::RefreshVisuals() {
    if (!gameModeData) return;
    MinigameChallengeTexts::ApplyTagColor(tagColorsList, gameModeData->minigameTier,
                                          tagBackgroundImageRef.Get());
    if (engine::Label* tag = tagTextRef.Get())
        tag->SetText(MinigameChallengeTexts::TagText(gameModeData->minigameTier));
    const std::string titleId = MinigameChallengeTexts::TitleId(gameModeData->GameMode());
    // An empty title id leaves the label as it is.
    if (engine::Label* title = titleTextRef.Get(); title != nullptr && !titleId.empty())
        title->SetText(LocalizationManager::Text(titleId));
    if (engine::Label* objective = objectiveTextRef.Get()) {
        const LocalizationManager* texts = LocalizationManager::instance();
        objective->SetText(texts ? texts->GetStringF("STRING_CHALLENGE_OBJECTIVE", gameModeData->targetScore)
                                 : "[STRING_CHALLENGE_OBJECTIVE]");
    }
    SetupRequirement();
}

// Other modes return before any widget is touched, so the icons keep their state. For the three
// known modes exactly one icon is on: Minigame_Power shows the power icon and hides the other two.
void MinigamesLoadingGameUIPanel::SetupRequirement() {
    if (!gameModeData) return;
    const GameModeType mode = gameModeData->GameMode();
    const char* need = nullptr;
    switch (mode) {
        case GameModeType::Minigame_Targets:
            need = "STRING_CHALLENGE_ACCURACY_NEED";
            break;
        case GameModeType::Minigame_GoalSize:
            need = "STRING_CHALLENGE_CURVE_NEED";
            break;
        case GameModeType::Minigame_Power:
            need = "STRING_CHALLENGE_POWER_NEED";
            break;
        default:
            return;
    }
    if (engine::Label* text = requirementText.Get()) text->SetText(LocalizationManager::Text(need));
    if (engine::GameObject* icon = requirementAccuracyIcon.Get())
        icon->SetActive(mode == GameModeType::Minigame_Targets);
    if (engine::GameObject* icon = requirementCurveIcon.Get())
        icon->SetActive(mode == GameModeType::Minigame_GoalSize);
    if (engine::GameObject* icon = requirementPowerIcon.Get())
        icon->SetActive(mode == GameModeType::Minigame_Power);
    // Without options the count reads 0/0 in the met colour, because 0 is not below 0.
    if (engine::Label* count = requirementCountText.Get())
        count->SetText(options ? RequirementCount(options->RequirementHave, options->RequirementNeed)
                               : RequirementCount(0, 0));
}

// Only the player's value is coloured, and equality counts as met: 40 of 55 gives
// "<color=#ff677a>40</color>/55", while 55 of 55 takes the other colour.
std::string MinigamesLoadingGameUIPanel::RequirementCount(int have, int need) {
    return engine::Format("<color={0}>{1}</color>/{2}",
                          {engine::FormatArg(have < need ? ShortColor : MetColor), engine::FormatArg(have),
                           engine::FormatArg(need)});
}

// An empty result differs from Free: Free does start a play, while empty makes
// StartMinigameRoutine stop before it contacts the server.
std::optional<MinigamesLoadingGameUIPanel::PaymentType> MinigamesLoadingGameUIPanel::PaymentOf(
    ChallengePlayMode playMode) {
    switch (playMode) {
        case ChallengePlayMode::Play:
            return PaymentType::Free;
        case ChallengePlayMode::PlayRv:
            return PaymentType::RewardedAd;
        case ChallengePlayMode::PlayGems:
            return PaymentType::Gems;
        default:
            return std::nullopt;
    }
}

engine::Routine MinigamesLoadingGameUIPanel::LoadCharacterModels() {
    // The skin reference is passed by address for the loader, so the animation variant is set only
    // after this await.
    co_await LoadMinigameScreenCharacter(gameModeData, &characterSkinController);
    if (CharatcerSkinController* skin = characterSkinController.Get())
        skin->SetAnimationVariant(AnimHashes::LoadingVariant, 1);
    if (EndGamePlayerDetails* details = player.Get()) details->ActivateRenderTexture();
}

void MinigamesLoadingGameUIPanel::InAnimationFinished() {
    BaseUIPanel::InAnimationFinished();
    // Allows one start at a time: a repeated call during a running start would otherwise request
    // the play twice.
    if (!starting_.IsRunning() && gameModeData) starting_ = StartRoutine(StartMinigameRoutine(gameModeData));
}

engine::Routine MinigamesLoadingGameUIPanel::StartMinigameRoutine(
    std::shared_ptr<GameModeData> minigameData) {
    const double startSeconds = engine::Time::unscaledTimeAsDouble();
    // Missing options also give an empty payment, so the early return below covers the later read
    // of options->Tier.
    const std::optional<PaymentType> payment = options ? PaymentOf(options->PlayMode) : std::nullopt;
    // A limit reached, a finished or a closed challenge starts nothing: the close button leaves the screen.
    if (!payment || !minigameData) co_return;
    MinigameMetaLinks& links = MinigameMetaLinks::Current();
    // The request and the scene load are both started before either is awaited, so they can
    // overlap. The answer is looked at only after both have ended, which means a refused start
    // still waits for the load.
    engine::Task<bool> started = links.StartMinigameAsync(minigameData->GameMode(), *payment, options->Tier);
    engine::RoutineHandle loading = links.StartGameModeAndLoadEnviromentScene(
        minigameData, [minigameData] { PassToMinigameScene(minigameData); }, 0.0f);
    co_await loading;
    co_await started;
    // Completion is tested first, so Result is read only from a task that ended without an error.
    // A failed task and a refusal are handled alike.
    if (!started.IsCompletedSuccessfully() || !started.Result()) {
        // The soft reboot tears this screen down with its scene; nothing more is started from here.
        GlobalCallbacks::OnRebootGame.NotifyAction();
        co_return;
    }
    co_await ActivateMinigameScene(std::move(minigameData), startSeconds);
}

// Works from its arguments and the scene manager alone, which lets the launcher run it without a
// panel. With no manager or no model it ends without a switch.
engine::Routine MinigamesLoadingGameUIPanel::ActivateMinigameScene(std::shared_ptr<GameModeData> minigameData,
                                                                   double startSeconds) {
    SceneTransitionManager* transitions = SceneTransitionManager::instance();
    if (transitions == nullptr || !minigameData) co_return;
    const GameModeType mode = minigameData->GameMode();
    transitions->PreloadGameScene(mode);
    // The manager is fetched anew at each check, and its absence ends the wait. The routine thus
    // cannot hang on a manager that has gone; the activation at the end is then skipped.
    const engine::WaitUntil ready{[] {
        const SceneTransitionManager* current = SceneTransitionManager::instance();
        return current == nullptr || current->IsGameSceneReadyForActivation();
    }};
    co_await ready;
    // Both times come from the unscaled clock, and the wait below is in real time to match, so a
    // changed time scale does not alter how long the screen stays.
    const double elapsed = engine::Time::unscaledTimeAsDouble() - startSeconds;
    if (elapsed < MinimumShownSeconds) {
        const float jitter = minigameData->Random()
                                 .Stream(MatchRandomStream::Effects)
                                 .Range(-ShownJitterSeconds, ShownJitterSeconds);
        // With 1.5 s elapsed, the remaining 0.5 s and a jitter of up to 0.15 s either way give a
        // wait of 0.35 to 0.65 s. With 1.9 s elapsed the sum can fall below zero, and then there
        // is no wait. From 2 s on, no jitter is drawn at all.
        const float wait = static_cast<float>(MinimumShownSeconds - elapsed) + jitter;
        if (wait > 0.0f) co_await engine::WaitRealtime{wait};
    }
    if (SoundManager* sound = SoundManager::instance()) sound->StopMusic(false);
    if (SceneTransitionManager* current = SceneTransitionManager::instance())
        current->ActivateGameSceneAndUnloadMenuScene(mode);
}

// Takes its own share of the model and moves it on to the handler; without a handler the model is
// not passed on.
void MinigamesLoadingGameUIPanel::PassToMinigameScene(std::shared_ptr<GameModeData> minigameData) {
    if (SceneTransitionOwnershipHandler* handler = SceneTransitionOwnershipHandler::instance())
        handler->PassGameModeDataOwnershipToGameplayInitializerDuringSceneLoad(std::move(minigameData));
}

// Destroys the character's object along with the close and clears the reference, so a repeated
// close does not destroy it twice.
void MinigamesLoadingGameUIPanel::OnCloseButtonClick() {
    BaseUIPanel::OnCloseButtonClick();
    if (CharatcerSkinController* skin = characterSkinController.Get()) engine::Destroy(skin->gameObject());
    characterSkinController = {};
}
