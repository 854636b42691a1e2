/*
 * Drives the splash screen as a set of routines that run side by side. StartUp waits for the
 * privacy checks, then polls a list of loading steps frame by frame, first the main list and then
 * one of two others, depending on whether the intro match is due. Meanwhile two preload routines
 * wait for the tutorial profile, and the one that fits it loads either the menu or the intro
 * match. They report through preloadSceneState, which the "PreloadScene" step polls. A step that
 * exceeds its time limit ends the start-up with an error popup that offers a reboot.
 */
#include "scenes/boot/SplashScreenLoader.h"

#include <memory>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/platform/Preferences.h"
#include "frame/boot/DLCManager.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/boot/SceneTransitionOwnershipHandler.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "frame/sound/SoundManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/PopupQueueManager.h"
#include "match/model/FreeKicksGameModeData.h"
#include "meta/economy/InventoryManager.h"
#include "meta/economy/PurchaseManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/FTUEManager.h"
#include "meta/progress/MessagesManager.h"
#include "online/session/AzureOnlineManager.h"
#include "services/AdsManager.h"
#include "services/ConsentManager.h"
#include "services/LocalNotificationsManager.h"
#include "services/TrackingManager.h"

namespace {

using Online::Server::Models::GameModeType;

bool TutorialProfileKnown() {
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    return online != nullptr && online->FtueProfile() != nullptr;
}

// Also false while the profile is unknown, so callers wait for TutorialProfileKnown first;
// otherwise a returning player would be taken for a new one.
bool IntroMatchPlayed() {
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto ftue = online ? online->FtueProfile() : nullptr;
    return ftue != nullptr && ftue->introMatchPlayed;
}

// Rolls afresh on each poll, so the step lasts a random number of frames. A chance of 0.25, for
// example, would take four polls on average.
bool DummyStepPassed() {
    return engine::Random::value() < SplashScreenLoader::DummyStepChance;
}

}  // namespace

void SplashScreenLoader::Start() {
    StartRoutine(StartUp());
}

// The image takes precedence when both are set. SetProgress writes to both, so they agree as long
// as changes go through it.
float SplashScreenLoader::GetProgress() const {
    if (const engine::Image* fill = fillProgress.Get()) return fill->fillAmount();
    if (const engine::Slider* slider = sliderFillProgress.Get()) return slider->value();
    return 0.0f;
}

void SplashScreenLoader::SetProgress(float progress) {
    if (engine::Image* fill = fillProgress.Get()) fill->SetFillAmount(progress);
    // Sets the value without raising the slider's change event, so moving the bar triggers no
    // listeners.
    if (engine::Slider* slider = sliderFillProgress.Get()) slider->SetValueWithoutNotify(progress);
}

void SplashScreenLoader::HideLabel() {
    if (engine::Label* label = loadingTextLabel.Get()) label->gameObject()->SetActive(false);
}

// Fills the three step lists with a tag and a condition each. Conditions look their manager up on
// every poll and treat a missing one as not ready, so the order in which managers appear does not
// matter. StartUp must call this before it uses the number of main steps.
void SplashScreenLoader::BuildSteps() {
    mainSteps_ = {
        {"PlayerPreferencesManager", [] { return PlayerPreferencesManager::exists(); }},
        {"PopupQueueManager", [] { return PopupQueueManager::exists(); }},
        {"LocalNotificationsManager", [] { return LocalNotificationsManager::exists(); }},
        {"TrackingManager", [] { return TrackingManager::exists(); }},
        {"AdsManager", [] { return AdsManager::exists(); }},
        {"AzureOnlineManager",
         [] {
             // Waits for the profile, not just for the manager. The false after this condition
             // lifts the time limit: this step and the next may wait for the server as long as it
             // takes.
             const AzureOnlineManager* online = AzureOnlineManager::instance();
             return online != nullptr && online->UserProfile() != nullptr;
         },
         false},
        {"GameConfig",
         [] {
             const AzureOnlineManager* online = AzureOnlineManager::instance();
             return online != nullptr && online->GameConfig() != nullptr;
         },
         false},
        {"GameplayManager",
         [] {
             const GameplayManagerHost* host = GameplayManagerHost::instance();
             return host != nullptr && host->IsReady();
         }},
        {"FTUEManager",
         [] {
             const FTUEManager* ftue = FTUEManager::instance();
             return ftue != nullptr && ftue->IsReady();
         }},
        {"SceneTransitionManager",
         [] {
             const SceneTransitionManager* transitions = SceneTransitionManager::instance();
             return transitions != nullptr && transitions->IsReady();
         }},
        {"LocalizationManager",
         [] {
             const LocalizationManager* texts = LocalizationManager::instance();
             return texts != nullptr && texts->localizationManagerLoaded();
         }},
    };
    // Used in both second-phase lists: whichever preload routine applies sets the state, and the
    // step need not know which one it was.
    const auto preloaded = [this] { return preloadSceneState == PreloadSceneState::Completed; };
    introSteps_ = {
        {"DummyStep-1", DummyStepPassed},
        {"DummyStep-2", DummyStepPassed},
        {"DummyStep-3", DummyStepPassed},
        {"PreloadScene", preloaded},
    };
    postIntroSteps_ = {
        {"InventoryManager",
         [] {
             const InventoryManager* inventory = InventoryManager::instance();
             return inventory != nullptr && inventory->IsReady();
         }},
        {"MessagesManager",
         [] {
             const MessagesManager* messages = MessagesManager::instance();
             return messages != nullptr && messages->IsLoaded();
         }},
        {"PurchaseManager",
         [] {
             const PurchaseManager* purchases = PurchaseManager::instance();
             return purchases != nullptr && purchases->IsLoaded();
         }},
        {"DLCManager",
         [] {
             // Initialised is not enough: the catalogue has to be updated too before this step
             // passes.
             const DLCManager* content = DLCManager::instance();
             return content != nullptr && content->IsInitialized() && content->IsCatalogUpdated();
         }},
        {"init",
         [] {
             const GameplayManagerHost* host = GameplayManagerHost::instance();
             return host != nullptr && host->IsInitialized();
         }},
        {"PreloadScene", preloaded},
        {"DummyStep-1", DummyStepPassed},
    };
}

// The preloads and the music start before the privacy wait, so they can progress while the terms
// box is open. The loading bar stays hidden until that wait is over.
engine::Routine SplashScreenLoader::StartUp() {
    if (engine::GameObject* container = loadingContainer.Get()) container->SetActive(false);
    StartRoutine(PreloadLocale());
    StartRoutine(PreloadStartingArena());
    StartRoutine(PreloadMenuScene());
    StartRoutine(PlayBgMusic());
    BuildSteps();
    StartRoutine(ShowTosIfNeeded());

    // On a first launch this lasts until the player accepts the terms: the privacy checks wait for them.
    while (!(ConsentManager::exists() && ConsentManager::instance()->HasCompletedPrivacyChecks()))
        co_await engine::EndOfFrame{};

    SetProgress(0.0f);
    if (engine::GameObject* container = loadingContainer.Get()) container->SetActive(true);
    // The bar runs on time, not on finished steps: with eleven main steps it takes eleven times
    // SecondsPerMainStep. It can therefore be full while steps are still pending, or still moving
    // when they are done.
    StartRoutine(Fill(1.0f, SecondsPerMainStep * static_cast<float>(mainSteps_.size())));

    bool introDue = false;
    for (int phase = 0; phase < 2; ++phase) {
        // The second list is chosen when phase 1 begins, after the main steps have made sure that
        // FTUEManager is ready to say whether the intro match is due. The reference points at a
        // member list, so the lists must not be rebuilt while this routine is suspended.
        const std::vector<LoadingStep>& steps =
            phase == 0 ? mainSteps_ : (introDue ? introSteps_ : postIntroSteps_);
        for (const LoadingStep& step : steps) {
            currentStep_ = step.tag;
            HideLabel();
            // Counted per step, so a slow step does not use up the next one's time. A condition
            // that already holds costs no frame at all.
            float waited = 0.0f;
            while (!step.condition()) {
                co_await engine::EndOfFrame{};
                // Downloads have bounds of their own and may take long on a slow line.
                const DLCManager* content = DLCManager::instance();
                // Time stands still while content is downloading: 5 s of waiting, a 60 s download
                // and 5 s more count as 10 s. Unscaled time keeps the limit working when the
                // game's time scale is zero.
                if (content == nullptr || !content->IsDownloading())
                    waited += engine::Time::unscaledDeltaTime();
                if (step.bounded && waited >= startupStepTimeoutSeconds) {
                    GiveUp(step.tag);
                    // Leaves finished_ unset and currentStep_ at the failed tag, and the menu
                    // scene is not activated from here.
                    co_return;
                }
            }
            engine::Log::Info("Start-up step \"" + step.tag + "\" done at frame " +
                              std::to_string(engine::Time::frameCount()));
        }
        if (phase == 0) {
            // Asked after the FTUEManager step has passed; an earlier answer could come from a
            // manager that is not ready.
            const FTUEManager* ftue = FTUEManager::instance();
            introDue = ftue != nullptr && ftue->ShouldPlayIntroMatch();
        }
    }
    currentStep_.clear();
    finished_ = true;

    // On the intro branch the starting-arena preload has already asked for the game scene.
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    // The preloaded menu is held back until this point, so it appears after the last step. Without
    // a host nothing is activated.
    if (host != nullptr && !host->ShouldPlayIntroMatch()) {
        if (SceneTransitionManager* transitions = SceneTransitionManager::instance())
            transitions->ActivateMenuScene();
    }
}

// Records the failure and shows a popup whose callback requests a reboot. The flag and the log
// entry come first, so they remain even when no popup factory exists. The limit is logged in whole
// seconds, so 30.5 would read 30.
void SplashScreenLoader::GiveUp(const std::string& tag) {
    gaveUp_ = true;
    engine::Log::Error("Start-up step \"" + tag + "\" did not finish within " +
                       std::to_string(static_cast<int>(startupStepTimeoutSeconds)) + " s");
    const LocalizationManager* texts = LocalizationManager::instance();
    // With no localization manager the bracketed key itself is shown, so the player still gets a
    // popup.
    const std::string text =
        texts ? texts->GetString("STRING_SERVER_CONNECTION") : "[STRING_SERVER_CONNECTION]";
    if (PopupFactory* factory = PopupFactory::instance())
        factory->ShowSimpleErrorPopup(text, [] { GlobalCallbacks::OnRebootGame.NotifyAction(); });
}

// Moves the bar linearly from its present value. From 0 to 1 over 10 s, it stands at 0.4 after 4
// s. The end test comes before the division, so a time of zero never divides. It uses scaled time,
// unlike the step limits.
engine::Routine SplashScreenLoader::Fill(float targetProgress, float time) {
    const float start = GetProgress();
    float elapsed = 0.0f;
    while (true) {
        elapsed += engine::Time::deltaTime();
        if (elapsed >= time) break;
        SetProgress(start + elapsed * (targetProgress - start) / time);
        co_await engine::EndOfFrame{};
    }
}

// Opens the terms box when no acceptance is stored. It waits for ConsentManager and then one more
// frame before looking at the key.
engine::Routine SplashScreenLoader::ShowTosIfNeeded() {
    const engine::WaitUntil consentExists{[] { return ConsentManager::exists(); }};
    co_await consentExists;
    co_await engine::EndOfFrame{};
    // Only the key's existence counts.
    if (!engine::Preferences::HasKey(tosKey)) {
        if (TosContainer* box = tosContainer.Get()) box->Show();
    }
}

engine::Routine SplashScreenLoader::PreloadLocale() {
    const engine::WaitUntil textsExist{[] { return LocalizationManager::exists(); }};
    co_await textsExist;
    const engine::RoutineHandle remote = LocalizationManager::instance()->LoadRemoteLocale();
    co_await remote;
}

// Waits until the sounds are loaded, not just until the manager exists, as the music needs them.
engine::Routine SplashScreenLoader::PlayBgMusic() {
    const engine::WaitUntil soundsLoaded{[] {
        const SoundManager* sounds = SoundManager::instance();
        return sounds != nullptr && sounds->SoundsLoaded();
    }};
    co_await soundsLoaded;
    SoundManager::instance()->PlayBgMusic();
}

// Counterpart of PreloadStartingArena: both wait for the same profile and then make opposite tests
// on it, so a player who still has the intro match to play leaves here without a menu load.
engine::Routine SplashScreenLoader::PreloadMenuScene() {
    const engine::WaitUntil profileKnown{
        [] { return FTUEManager::exists() && SceneTransitionManager::exists() && TutorialProfileKnown(); }};
    co_await profileKnown;
    if (!IntroMatchPlayed()) co_return;
    // Loads without activating; StartUp activates the scene once its steps are done.
    SceneTransitionManager::instance()->PreloadMenuScene();
    const engine::WaitUntil menuReady{[] {
        const SceneTransitionManager* transitions = SceneTransitionManager::instance();
        return transitions != nullptr && transitions->IsMenuSceneReadyForActivation();
    }};
    co_await menuReady;
    preloadSceneState = PreloadSceneState::Completed;
}

// For a player who has not played the intro match: finds the match, loads its surroundings and
// then the game scene. Unlike the menu preload, it activates its scene itself.
engine::Routine SplashScreenLoader::PreloadStartingArena() {
    const engine::WaitUntil profileKnown{[] { return TutorialProfileKnown(); }};
    co_await profileKnown;
    if (IntroMatchPlayed()) co_return;
    const engine::WaitUntil managersExist{[] {
        return SceneTransitionManager::exists() && GameplayManagerHost::exists() &&
               SceneTransitionOwnershipHandler::exists();
    }};
    co_await managersExist;

    // Given back however the routine ends: a reboot during the intro match-making destroys the splash.
    ServerCallSpinner spinner(false);
    // Shared ownership: the hand-over callback keeps its own copy of the pointer, so the match
    // data outlives this routine if it ends early.
    std::shared_ptr<GameModeData> match =
        std::make_shared<FreeKicksGameModeData>(GameModeType::IntroMatch, std::nullopt);
    // Also when match-making fails: the intro match is played against whatever came back.
    const std::function<void()> handOver = [match] {
        // Passes the data to the ownership handler, for the scene that is loading, and marks the
        // intro match as started. Both managers are looked up when the callback runs, since either
        // may be gone by then.
        if (SceneTransitionOwnershipHandler* handler = SceneTransitionOwnershipHandler::instance())
            handler->PassGameModeDataOwnershipToGameplayInitializerDuringSceneLoad(match);
        if (FTUEManager* ftue = FTUEManager::instance()) ftue->IntroMatchStarted();
    };
    const engine::RoutineHandle finding =
        GameplayManagerHost::instance()->StartGameModeAndLoadEnviromentScene(match, handOver, 0.0f);
    co_await finding;
    // Hidden as soon as match-making is over, not at the end of the routine, which still has the
    // game scene to wait for.
    spinner.Hide();

    // Looked up again after the wait, as the manager seen before it may no longer exist. Leaving
    // here keeps the preload state short of Completed, so the "PreloadScene" step does not pass.
    SceneTransitionManager* transitions = SceneTransitionManager::instance();
    if (transitions == nullptr) co_return;
    transitions->PreloadGameScene(GameModeType::IntroMatch);
    const engine::WaitUntil gameReady{[] {
        const SceneTransitionManager* manager = SceneTransitionManager::instance();
        return manager != nullptr && manager->IsGameSceneReadyForActivation();
    }};
    co_await gameReady;
    // Activation is requested before the state becomes Completed, so by the time StartUp gets past
    // "PreloadScene" the game scene has already been asked for.
    SceneTransitionManager::instance()->ActivateGameSceneAndUnloadMenuScene(GameModeType::IntroMatch);
    preloadSceneState = PreloadSceneState::Completed;
}
