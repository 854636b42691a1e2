/*
 * Fills the end screen from the model and win flag that Init takes out of the options, and settles
 * the result of the play. Two chains run independently: Init waits for an active object, writes
 * the texts and then loads the character, while InAnimationFinished starts the reporting loop.
 * That loop ends either in ShowContinue, which brings up the button InitPanels has scaled to zero,
 * or in the restart popup. BackToMainMenu sets the target intent before it asks for the transition
 * to the menu, then closes the panel.
 */
#include "minigames/ui/MinigamesEndGameUIPanel.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/sound/SoundManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/Intent.h"
#include "frame/tracking/ITrackingSink.h"
#include "frame/tracking/MinigameEvent.h"
#include "frame/ui/PopupFactory.h"
#include "match/model/MinigameGameModeData.h"
#include "match/presentation/AnimHashes.h"
#include "minigames/MinigameMetaLinks.h"
#include "minigames/MinigamePanelOptions.h"
#include "minigames/ui/MinigameScreenCharacter.h"
#include "online/IOnlineSession.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"

namespace {

using Online::Server::Models::GameModeType;

// Points into the session's profile instead of copying it, so callers read it at once and do not
// keep it. Null without a session or a profile.
const Online::Server::Models::DailyChallengesProfile* ChallengesProfile() {
    const IOnlineSession* session = IOnlineSession::Instance();
    const auto profile = session ? session->GameProfile() : nullptr;
    return profile ? &profile->dailyChallengesProfile : nullptr;
}

std::string LastChallengeId() {
    const auto* profile = ChallengesProfile();
    return profile ? profile->LastChallengeId : std::string();
}

}  // namespace

void MinigamesEndGameUIPanel::Init(UIPanelOptionsPtr options) {
    BaseUIPanel::Init(options);
    // Without end-game options the model stays null and the result counts as a loss;
    // RefreshVisuals and SendResultEvent then return at once.
    auto end = UIPanelOptions::OptionsAs<MinigamesEndGameUiPanelOptions>(options);
    gameModeData = end ? end->gameModeData : nullptr;
    isWin = end && end->isWin;
    StartRoutine(InitPanels());
}

// Checks at each end of frame until the object is active in the hierarchy, and only then touches
// the widgets. The continue button is shrunk to nothing here; ShowContinue grows it back once the
// report is settled.
engine::Routine MinigamesEndGameUIPanel::InitPanels() {
    while (!gameObject()->activeInHierarchy()) co_await engine::EndOfFrame{};
    RefreshVisuals();
    if (EndGamePlayerDetails* details = player.Get()) details->LoadDetails(isWin);
    if (engine::Button* button = continueButton.Get()) button->transform()->SetLocalScale({0.0f, 0.0f, 0.0f});
    if (engine::Label* verdict = youWinText.Get()) {
        const LocalizationManager* texts = LocalizationManager::instance();
        verdict->SetText(texts ? texts->GetString(isWin ? "ENDGAME_YOU_WIN" : "ENDGAME_YOU_LOSE")
                               : "You win running in DEBUG MODE");
    }
    StartRoutine(LoadCharacterModels());
}

void MinigamesEndGameUIPanel::RefreshVisuals() {
    if (!gameModeData) return;
    MinigameChallengeTexts::ApplyTagColor(tagColorsList, gameModeData->minigameTier,
                                          tagBackgroundImageRef.Get());
    if (engine::Label* tag = tagTextRef.Get())
        tag->SetText(MinigameChallengeTexts::TagText(gameModeData->minigameTier));
    if (engine::Label* title = titleTextRef.Get()) {
        const std::string titleId = MinigameChallengeTexts::TitleId(gameModeData->GameMode());
        // A mode without a title id adds an empty string, so the title is then a space followed by
        // the outcome.
        const std::string mode = titleId.empty() ? std::string() : LocalizationManager::Text(titleId);
        title->SetText(mode + " " + LocalizationManager::Text(isWin ? "STRING_COMPLETED" : "STRING_FAILED"));
    }
    if (engine::Label* points = pointsTextRef.Get()) {
        const LocalizationManager* texts = LocalizationManager::instance();
        points->SetText(texts ? texts->GetStringF("STRING_POINTS", gameModeData->score) : "[STRING_POINTS]");
    }
    if (isWin && IOnlineSession::Instance() != nullptr)
        if (RankingRewardDetailsUI* reward = rewardDetails.Get())
            if (const BundleModel* bundle = ChooseRewardBundle())
                reward->LoadBundle(bundle, DisplayModeOf(*bundle));
    // Exactly one of the reward block and the failed text is switched on, by the result alone; a
    // win shows the block even if no bundle was found above.
    if (RankingRewardDetailsUI* reward = rewardDetails.Get()) reward->gameObject()->SetActive(isWin);
    if (engine::GameObject* failed = failedText.Get()) failed->SetActive(!isWin);
}

// The last challenge id picks the config entry, and the first tier equal to the profile's current
// tier gives the bundle id. A missing profile or config, an unknown challenge, no matching tier or
// an empty id all lead to the fallback. The fallback replaces an empty id only: an id that the
// dictionary lacks gives null. The result points into the session's bundle dictionary and is not
// owned by the caller.
const MinigamesEndGameUIPanel::BundleModel* MinigamesEndGameUIPanel::ChooseRewardBundle() {
    const IOnlineSession* session = IOnlineSession::Instance();
    const auto bundles = session ? session->BundlesConfig() : nullptr;
    if (!bundles) return nullptr;
    const auto* profile = ChallengesProfile();
    const auto config = session->GameConfig();
    std::string rewardId;
    if (profile != nullptr && config && config->dailyChallengesConfig) {
        const auto& challenges = config->dailyChallengesConfig->dailyChallenges;
        const auto found = challenges.find(profile->LastChallengeId);
        if (found != challenges.end() && found->second)
            for (const auto& tier : found->second->Tiers)
                if (tier.tier == profile->CurrentTier) {
                    rewardId = tier.bundleRewardId;
                    break;
                }
    }
    if (rewardId.empty()) rewardId = FallbackBundleId;
    const auto bundle = bundles->bundleModelsDict.find(rewardId);
    return bundle == bundles->bundleModelsDict.end() ? nullptr : &bundle->second;
}

// Two or more items make a bag, and so does a single item that is itself a bundle. One item of
// another type is shown explicitly, and an empty bundle falls into that mode too.
RankingRewardDetailsUI::DisplayMode MinigamesEndGameUIPanel::DisplayModeOf(const BundleModel& bundle) {
    using Online::Server::Models::BundleItemType;
    bool holdsBag = bundle.items.size() >= 2;
    for (const auto& item : bundle.items) holdsBag = holdsBag || item.type == BundleItemType::Bundle;
    return holdsBag ? RankingRewardDetailsUI::DisplayMode::Bag
                    : RankingRewardDetailsUI::DisplayMode::ExplicitItems;
}

engine::Routine MinigamesEndGameUIPanel::LoadCharacterModels() {
    // The loader is handed the address of characterSkinController, so the reference is read only
    // after this await. The picture and the sound follow even when no character is there to pose.
    co_await LoadMinigameScreenCharacter(gameModeData, &characterSkinController);
    if (CharatcerSkinController* skin = characterSkinController.Get())
        skin->SetAnimationVariant(AnimHashes::EndGameVariant, isWin ? WinPose : LosePose);
    if (EndGamePlayerDetails* details = player.Get()) details->ActivateRenderTexture();
    if (SoundManager* sound = SoundManager::instance())
        sound->PlaySound(isWin ? SoundType::UI_EndGame_Win : SoundType::UI_EndGame_Lose);
}

void MinigamesEndGameUIPanel::InAnimationFinished() {
    BaseUIPanel::InAnimationFinished();
    // Ignores a repeated call while a report is still running, so two loops never report the same
    // play side by side.
    if (!reporting_.IsRunning()) reporting_ = StartRoutine(EndMinigameAndShowContinue(false));
}

// Started with false, the loop makes at most two passes: a first failure sets isRetry and goes
// round again, a second one ends in the restart popup. Started with true, one failure is enough.
// If the first report fails and the second succeeds, the event goes out once, on the second pass.
engine::Routine MinigamesEndGameUIPanel::EndMinigameAndShowContinue(bool isRetry) {
    MinigameMetaLinks& links = MinigameMetaLinks::Current();
    for (;;) {
        bool success = false;
        // Without a manager there is nobody to report to: after one second the play counts as
        // settled, with no result event.
        if (!links.DailyChallengesManagerExists()) {
            co_await engine::WaitSeconds{1.0f};
            success = true;
        } else {
            if (engine::Label* record = recordText.Get()) {
                record->SetText(isWin ? LocalizationManager::Text("ENDGAME_YOU_WIN") : std::string());
                record->gameObject()->SetActive(true);
            }
            EndMinigameOptions options;
            options.Win = isWin;
            // Each mode fills a score field of its own, and only the power score is sent as a
            // float. Other modes, or a missing model, send just the win flag.
            if (gameModeData) switch (gameModeData->GameMode()) {
                    case GameModeType::Minigame_Targets:
                        options.ScoreAccuracy = gameModeData->score;
                        break;
                    case GameModeType::Minigame_Power:
                        options.ScorePower = static_cast<float>(gameModeData->score);
                        break;
                    case GameModeType::Minigame_GoalSize:
                        options.ScoreCurve = gameModeData->score;
                        break;
                    default:
                        break;
                }
            // The reply may come after this screen has gone: it lands in a state of its own.
            auto answer = std::make_shared<std::optional<bool>>();
            links.EndMinigame(options, [answer](bool replied) { *answer = replied; });
            // An empty optional means that no reply has come yet, while a stored false is a reply
            // and leads on to the retry. The predicate holds its own share of the state, as the
            // callback does.
            const engine::WaitUntil answered{[answer] { return answer->has_value(); }};
            co_await answered;
            success = **answer;
            // One event per play, with its outcome: a report that is retried is still one minigame.
            if (success || isRetry) SendResultEvent();
        }
        if (success) {
            ShowContinue();
            co_return;
        }
        if (isRetry) {
            ShowRestartPopup();
            co_return;
        }
        isRetry = true;
    }
}

void MinigamesEndGameUIPanel::SendResultEvent() const {
    if (!gameModeData) return;
    auto payload = std::make_shared<MinigameEvent>();
    payload->type = MinigameChallengeTexts::ModeName(gameModeData->GameMode());
    payload->tier = MinigameChallengeTexts::TierName(gameModeData->minigameTier);
    ITrackingSink::Send(isWin ? "minigame_completed" : "minigame_failed", EventType::generic, payload);
}

// Grows the button from zero to full size in a quarter of a second; OutBack overshoots a little
// before it settles.
void MinigamesEndGameUIPanel::ShowContinue() {
    engine::Button* button = continueButton.Get();
    if (button == nullptr) return;
    button->gameObject()->SetActive(true);
    engine::Tweens::Scale(button->transform(), 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
}

// The reboot waits for the popup's callback. With no factory to show a popup, it is raised at
// once.
void MinigamesEndGameUIPanel::ShowRestartPopup() {
    PopupFactory* factory = PopupFactory::instance();
    if (factory == nullptr) {
        GlobalCallbacks::OnRebootGame.NotifyAction();
        return;
    }
    factory->ShowSimpleErrorPopup(RestartText, [] { GlobalCallbacks::OnRebootGame.NotifyAction(); });
}

// The intent is stored first, so it is in place when the menu scene is activated. Without a
// profile it carries an empty challenge id.
void MinigamesEndGameUIPanel::BackToMainMenu() {
    if (SceneTransitionManager* transitions = SceneTransitionManager::instance())
        transitions->SetTargetIntent(IntentActions::Open, IntentTargets::DailyChallengeSingle,
                                     {{"challenge_id", std::string(LastChallengeId())}});
    if (PopupFactory* factory = PopupFactory::instance())
        factory->ShowSceneTransition(
            [] {
                // The callback captures nothing of the panel and looks the manager up again, so it
                // does not depend on the panel, which is closed just below.
                if (SceneTransitionManager* transitions = SceneTransitionManager::instance())
                    transitions->ActivateMenuScene();
            },
            false);
    OnCloseButtonClick();
    if (SoundManager* sound = SoundManager::instance()) sound->StopMusic(false);
}

// The character's object is destroyed separately from the base close. Clearing the reference means
// a second close finds nothing left to destroy.
void MinigamesEndGameUIPanel::OnCloseButtonClick() {
    BaseUIPanel::OnCloseButtonClick();
    if (CharatcerSkinController* skin = characterSkinController.Get()) engine::Destroy(skin->gameObject());
    characterSkinController = {};
}
