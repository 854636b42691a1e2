/*
 * Runs the home scene's panels: it resolves panel ids to scene objects, brings the home screen up
 * in steps and reacts when panels open or close. On awake a routine shows the starting panels,
 * then follows a pending intent or else starts the main-menu popups. The AfterShowPanel and
 * AfterClosePanel hooks handle the match loading panel and the character camera, and
 * AfterClosePanelAnimation restores the home panels once the last full-screen menu has gone. A
 * pending intent is kept by the scene transition manager until ShowIntentTarget clears it.
 */
#include "menus/home/MainMenuUIContainer.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/BackAction.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/sound/SoundManager.h"
#include "frame/spine/Intent.h"
#include "frame/ui/EventMenuOptions.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/PopupQueueManager.h"
#include "menus/developer/DebugUIPanel.h"
#include "menus/home/MainMenuCameraController.h"
#include "meta/progress/DailyChallengesManager.h"

// Null when there is no container or the current one is of another type, so callers have to check
// the result.
MainMenuUIContainer* MainMenuUIContainer::Menu() {
    return dynamic_cast<MainMenuUIContainer*>(BaseUIContainer::instance());
}

// Maps a panel id to this scene's object. Null means either that the id has no case here or that
// its reference is not set, so a new panel needs both a member and a case.
BaseUIPanel* MainMenuUIContainer::GetPanel(UIPanel panel) {
    switch (panel) {
        case UIPanel::TopBar:
            return topBar.Get();
        case UIPanel::MainMenuRightPanel:
            return rightPanel.Get();
        case UIPanel::OptionsMenu:
            return settingsMenu.Get();
        case UIPanel::ShopMenu:
            return shopMenu.Get();
        case UIPanel::BottomBar:
            return bottomBar.Get();
        case UIPanel::MainMenuBagsPanel:
            return mainMenuBagsPanel.Get();
        case UIPanel::BundleDetailsPopup:
            return bundleDetailsPopup.Get();
        case UIPanel::BagUnlockPopup:
            return bagUnlockPopup.Get();
        case UIPanel::BagRewardsPopup:
            return bagRewardsPopup.Get();
        case UIPanel::EventMenu:
            return eventMenu.Get();
        case UIPanel::LoadingMatchMenu:
            return loadingMatchMenu.Get();
        case UIPanel::CharacterMenu_Main:
            return characterMenuMainPanel.Get();
        case UIPanel::CharacterMenu_Character:
            return characterMenuCharacterPanel.Get();
        case UIPanel::CharacterMenu_Gear:
            return characterMenuGearPanel.Get();
        case UIPanel::CharacterMenu_Gear_Popup:
            return characterMenuGearPopup.Get();
        case UIPanel::LeaderboardRulesPopup:
            return leaderboardRulesPopup.Get();
        case UIPanel::LeaderboardRewardsPopup:
            return leaderboardRewardsPopup.Get();
        case UIPanel::EventInfoPopup:
            return eventInfoPopup.Get();
        case UIPanel::LeagueRewardPopup:
            return leagueRewardPopup.Get();
        case UIPanel::ChangeNamePopup:
            return changeNamePopup.Get();
        case UIPanel::CareerMenu:
            return careerMenu.Get();
        case UIPanel::DummyRewardedAdPopup:
            return dummyRewardedAdPopup.Get();
        case UIPanel::ConfirmBagPurchasePopup:
            return confirmBagPurchasePopup.Get();
        case UIPanel::ConfirmItemPurchasePopup:
            return confirmSingleItemPurchasePopup.Get();
        case UIPanel::ConfirmCoinPurchasePopup:
            return confirmCoinPurchasePopup.Get();
        case UIPanel::NotEnoughCurrencyPopup:
            return notEnoughCurrencyPopup.Get();
        case UIPanel::AdNotAvailablePopup:
            return adNotAvailablePopup.Get();
        case UIPanel::NotEnoughCurrencyBuyPopup:
            return notEnoughCurrencyBuyPopup.Get();
        case UIPanel::NotEnoughGemsBuyPopup:
            return notEnoughGemsBuyPopup.Get();
        case UIPanel::BelowTopBar:
            return belowTopBar.Get();
        case UIPanel::LeaguesMenuCarousel:
            return leagueCarouselScreen.Get();
        case UIPanel::MissionMenu:
            return missionMenu.Get();
        case UIPanel::BattlePassRules:
            return battlePassRulesPopup.Get();
        case UIPanel::BattlePassPurchase:
            return battlePassPurchaseDetailsPopup.Get();
        case UIPanel::LeaderboardMenu:
            return divisionMenu.Get();
        case UIPanel::AllDivisions:
            return allDivisionsPopup.Get();
        case UIPanel::DivisionStandings:
            return divisionStandingsPopup.Get();
        case UIPanel::DivisionResult:
            return divisionResultPopup.Get();
        case UIPanel::DailyChallengeSingle:
            return dailyChallengeSingle.Get();
        case UIPanel::DailyChallengesRules:
            return dailyChallengesRules.Get();
        case UIPanel::DailyChallengesLoadingGame:
            return dailyChallengesLoadingGame.Get();
        case UIPanel::NotEnoughStatsPopup:
            return notEnoughStatsPopup.Get();
        case UIPanel::InboxMenu2:
            return inboxMenu2.Get();
        case UIPanel::DebugMenu:
            // The flag is read on each call, so the debug panel can become available or disappear
            // while the menu is running.
            return DebugUI::DebugUIPanel::developerPanelEnabled ? debugMenu.Get() : nullptr;
        default:
            // TrainingMenu, DebugMenu and the other scenes' panels have none here.
            return nullptr;
    }
}

void MainMenuUIContainer::OnAwake() {
    BaseUIContainer::OnAwake();
    // The rest of the start-up needs several frames, so it goes on in a routine after the base
    // class has finished its own awake.
    StartRoutine(ShowWithDelay());
}

void MainMenuUIContainer::OnEnable() {
    // Until a screen gives its back action a meaning (its close), the top panel's is empty.
    backSubscription_ = engine::Subscription(engine::BackAction::OnBack(), [this] { CloseTopPanel(); });
}

void MainMenuUIContainer::OnDisable() {
    // Dropped while disabled, so a back press no longer closes panels of this menu.
    backSubscription_.Reset();
}

engine::Routine MainMenuUIContainer::ShowWithDelay() {
    // The bars and home panels come first because an intent may close some of them again; with the
    // order reversed, the starting panels would be shown over its screen.
    co_await StartShowingStartingPanels();
    SceneTransitionManager* transitions = SceneTransitionManager::instance();
    // A pending intent takes the place of the popup queue, so the queue is not started here over
    // the screen the intent opens.
    if (transitions != nullptr && transitions->TargetIntent() != nullptr) {
        ShowIntentTarget();
    } else if (PopupQueueManager* queue = PopupQueueManager::instance()) {
        queue->ShowPopups(PopupQueueManager::Placement::MainMenu);
    }
    // Runs after either branch, when the first screens or popups have already been asked for.
    if (PopupFactory* factory = PopupFactory::instance()) factory->HideSceneTransition();
}

engine::RoutineHandle MainMenuUIContainer::StartShowingStartingPanels() {
    // One at a time: a second start would show the bars twice over and ask for the music again.
    if (!startingPanels_.IsRunning()) startingPanels_ = StartRoutine(ShowStartingPanels());
    // Callers get the handle of the running start, whether it is new or was already under way.
    // ShowWithDelay waits on it, while OnLoadingMatchMenuClosed ignores it.
    return startingPanels_;
}

engine::Routine MainMenuUIContainer::ShowStartingPanels() {
    // The panels start in a routine of their own so that the music is requested without waiting
    // for them. Awaiting that routine at the end keeps this one running, and so the guard in
    // StartShowingStartingPanels closed, until the panels are done.
    engine::RoutineHandle delayed = StartRoutine(ShowStartingPanelsDelayed());
    if (SoundManager* sound = SoundManager::instance()) sound->PlayBgMusic();
    co_await delayed;
}

engine::Routine MainMenuUIContainer::ShowStartingPanelsDelayed() {
    // The panels are spread over time: the bottom bar after one frame, the top bar after two, the
    // home panels at least 0.1 s later.
    co_await engine::NextFrame{};
    ShowPanel(UIPanel::BottomBar);
    co_await engine::NextFrame{};
    ShowPanel(UIPanel::TopBar);
    // The wait gives other menus a chance to open. If one has, the bars stay but the home panels
    // are left out; AfterClosePanelAnimation shows them when that menu has gone.
    co_await engine::WaitSeconds{0.1f};
    // A full-screen menu or the match loading panel may have opened meanwhile.
    if (!NoMenusThatNeedBottomBarAreOpened()) co_return;
    ShowPanel(UIPanel::MainMenuBagsPanel);
    ShowPanel(UIPanel::BelowTopBar);
}

void MainMenuUIContainer::AfterShowPanel(UIPanel panel) {
    if (panel == UIPanel::LoadingMatchMenu)
        OnLoadingMatchMenuOpened();
    else if (panel == UIPanel::CharacterMenu_Main)
        OnCharacterMenuOpened();
}

void MainMenuUIContainer::AfterClosePanel(UIPanel panel) {
    // An intent may be waiting behind the rewards popup, so it is followed as soon as the popup
    // closes. Without a pending intent the call does nothing.
    if (panel == UIPanel::BagRewardsPopup) ShowIntentTarget();
    // While the rewards popup is open, the closing of another panel neither restarts the starting
    // panels nor moves the camera.
    if (IsOpen(UIPanel::BagRewardsPopup)) return;
    if (panel == UIPanel::LoadingMatchMenu)
        OnLoadingMatchMenuClosed();
    else if (panel == UIPanel::CharacterMenu_Main)
        OnCharacterMenuClosed();
}

// Runs after the closing animation, so the home panels do not appear over a menu that is still
// leaving.
void MainMenuUIContainer::AfterClosePanelAnimation(UIPanel panel) {
    // These screens hold the home panels back for as long as one of them is open, whichever panel
    // has just closed.
    for (UIPanel keeps : {UIPanel::CharacterMenu_Gear, UIPanel::DailyChallengeSingle,
                          UIPanel::DailyChallengesMenu, UIPanel::BagRewardsPopup})
        if (IsOpen(keeps)) return;
    // Both conditions are needed: a closing popup must not bring the home panels back, and neither
    // must one full-screen menu that closes while another is open.
    if (!IsBottomBarPanel(panel) || !NoMenusThatNeedBottomBarAreOpened()) return;
    // The last full-screen menu has gone: the home screen comes back.
    ShowPanel(UIPanel::MainMenuBagsPanel);
    ShowPanel(UIPanel::TopBar);
    ShowPanel(UIPanel::BelowTopBar);
}

void MainMenuUIContainer::OnLoadingMatchMenuOpened() {
    // The bars and home panels close too, which is why OnLoadingMatchMenuClosed has to run the
    // starting panels again.
    CloseAllExcept(UIPanel::LoadingMatchMenu);
}

void MainMenuUIContainer::OnLoadingMatchMenuClosed() {
    StartShowingStartingPanels();
}

void MainMenuUIContainer::OnBagRewardsMenuClosed() {
    ShowIntentTarget();
}

void MainMenuUIContainer::OnCharacterMenuOpened() {
    // The camera controller may be absent, in which case the menu opens without a change of view.
    // OnCharacterMenuClosed sets the view back.
    if (MainMenuCameraController* camera = MainMenuCameraController::instance())
        camera->SetCameraView(MainMenuCameraController::CameraView::Customize);
}

void MainMenuUIContainer::OnCharacterMenuClosed() {
    if (MainMenuCameraController* camera = MainMenuCameraController::instance())
        camera->SetCameraView(MainMenuCameraController::CameraView::MainMenu);
}

// Follows a pending intent once. It is called after the starting panels and again when the rewards
// popup closes; the first call that finds an intent uses it up, and the next returns early.
void MainMenuUIContainer::ShowIntentTarget() {
    SceneTransitionManager* transitions = SceneTransitionManager::instance();
    const Intent* intent = transitions ? transitions->TargetIntent() : nullptr;
    if (intent == nullptr) return;
    if (intent->Matches(IntentActions::Open, IntentTargets::DailyChallengeSingle)) {
        // The id is optional: an intent without one still opens the challenge screen, with no
        // particular challenge chosen.
        std::optional<std::string> challengeId;
        if (intent->HasData("challenge_id")) challengeId = intent->GetData<std::string>("challenge_id");
        // Only the top bar stays for a challenge, whereas the tournament branch below keeps the
        // bottom bar as well.
        CloseAllExcept(std::vector<UIPanel>{UIPanel::TopBar});
        ShowDailyChallengeSingle(std::move(challengeId));
    } else if (intent->Matches(IntentActions::Open, IntentTargets::Tournament)) {
        CloseAllExcept(std::vector<UIPanel>{UIPanel::TopBar, UIPanel::BottomBar});
        auto options = std::make_shared<EventMenuOptions>();
        options->openTournament = true;
        if (!IsPanelSupported(UIPanel::EventMenu))
            engine::Log::Info(
                "MainMenuUIContainer: the tournament intent finds no events screen in this menu");
        ShowPanel(UIPanel::EventMenu, options);
    }
    // Cleared for an intent that matched neither branch too, so it cannot come up again at the
    // next call. The manager is not null here, since the intent came from it.
    transitions->ClearTargetIntent();
}

void MainMenuUIContainer::ShowDailyChallengeSingle(std::optional<std::string> challengeId) {
    if (!IsPanelSupported(UIPanel::EventMenu)) {
        // Without the events screen the challenge's own screen opens on it directly.
        DailyChallengesManager* daily = DailyChallengesManager::instance();
        // This screen gets no options, so the choice goes through the manager beforehand. Without
        // an id, the manager's current challenge is left as it is.
        if (daily && challengeId) daily->SetCurrentChallengeById(*challengeId);
        ShowPanel(UIPanel::DailyChallengeSingle);
        return;
    }
    // With an events screen present, the id travels in the options and the opening of the
    // challenge is left to that screen.
    auto options = std::make_shared<EventMenuOptions>();
    options->challengeId = std::move(challengeId);
    ShowPanel(UIPanel::EventMenu, options);
}
