#pragma once

#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/BaseUIPanel.h"

// The menu scene's panel container: which panel object of the scene answers each panel id, the start-up
// that brings up the bars, and what the menu does when panels open and close (camera views, the home screen
// coming back once the last full-screen menu has gone, the navigation intent a match left behind). Opening,
// closing, animating and stacking are the framework's. A field left empty makes its id unsupported: showing
// or closing it does nothing. The back key closes the top panel the way its back button would.
class MainMenuUIContainer : public BaseUIContainer {
public:
    using BaseUIContainer::GetPanel;

    // Scene data: one panel per menu screen, in this order.
    engine::Ref<BaseUIPanel> topBar;
    engine::Ref<BaseUIPanel> belowTopBar;
    engine::Ref<BaseUIPanel> rightPanel;
    engine::Ref<BaseUIPanel> settingsMenu;
    engine::Ref<BaseUIPanel> shopMenu;
    engine::Ref<BaseUIPanel> eventMenu;
    engine::Ref<BaseUIPanel> leagueCarouselScreen;
    engine::Ref<BaseUIPanel> loadingMatchMenu;
    engine::Ref<BaseUIPanel> leaderboardRulesPopup;
    engine::Ref<BaseUIPanel> leaderboardRewardsPopup;
    engine::Ref<BaseUIPanel> eventInfoPopup;
    engine::Ref<BaseUIPanel> changeNamePopup;
    engine::Ref<BaseUIPanel> bottomBar;
    engine::Ref<BaseUIPanel> trainingMenu;  // held; no id leads to it
    engine::Ref<BaseUIPanel> bundleDetailsPopup;
    engine::Ref<BaseUIPanel> characterMenuMainPanel;
    engine::Ref<BaseUIPanel> characterMenuCharacterPanel;
    engine::Ref<BaseUIPanel> characterMenuGearPanel;
    engine::Ref<BaseUIPanel> characterMenuGearPopup;
    engine::Ref<BaseUIPanel> mainMenuBagsPanel;
    engine::Ref<BaseUIPanel> bagUnlockPopup;
    engine::Ref<BaseUIPanel> bagRewardsPopup;
    engine::Ref<BaseUIPanel> inboxMenu2;
    engine::Ref<BaseUIPanel> careerMenu;
    engine::Ref<BaseUIPanel> confirmSingleItemPurchasePopup;
    engine::Ref<BaseUIPanel> confirmBagPurchasePopup;
    engine::Ref<BaseUIPanel> confirmCoinPurchasePopup;
    engine::Ref<BaseUIPanel> leagueRewardPopup;
    engine::Ref<BaseUIPanel> notEnoughCurrencyPopup;
    engine::Ref<BaseUIPanel> adNotAvailablePopup;
    engine::Ref<BaseUIPanel> notEnoughCurrencyBuyPopup;
    engine::Ref<BaseUIPanel> notEnoughGemsBuyPopup;
    engine::Ref<BaseUIPanel> missionMenu;
    engine::Ref<BaseUIPanel> divisionMenu;
    engine::Ref<BaseUIPanel> allDivisionsPopup;
    engine::Ref<BaseUIPanel> divisionStandingsPopup;
    engine::Ref<BaseUIPanel> divisionResultPopup;
    engine::Ref<BaseUIPanel> battlePassRulesPopup;
    engine::Ref<BaseUIPanel> battlePassPurchaseDetailsPopup;
    engine::Ref<BaseUIPanel> debugMenu;  // held; panel 100 maps to it only under the developer setting
    engine::Ref<BaseUIPanel> dummyRewardedAdPopup;
    engine::Ref<BaseUIPanel> dailyChallengeSingle;
    engine::Ref<BaseUIPanel> dailyChallengesRules;
    engine::Ref<BaseUIPanel> dailyChallengesLoadingGame;
    engine::Ref<BaseUIPanel> notEnoughStatsPopup;

    // The menu's container, or null outside the menu scene.
    static MainMenuUIContainer* Menu();

    BaseUIPanel* GetPanel(UIPanel panel) override;

    // Consumes the navigation intent a match or minigame left: ("open", "daily_challenge_single") keeps
    // only the top bar and opens the daily challenge of "challenge_id"; ("open", "tournament") keeps both
    // bars and opens the events screen on its tournament. Any intent present is cleared.
    void ShowIntentTarget();

    // Bars, bag panel and music, as when the menu opens; a start while one runs joins it.
    engine::RoutineHandle StartShowingStartingPanels();
    bool IsShowingStartingPanels() const { return startingPanels_.IsRunning(); }

    // Entry points for the scene to bind; nothing calls them otherwise.
    void OnLoadingMatchMenuOpened();
    void OnLoadingMatchMenuClosed();
    void OnBagRewardsMenuClosed();
    void OnCharacterMenuOpened();
    void OnCharacterMenuClosed();

protected:
    void OnAwake() override;
    void OnEnable() override;
    void OnDisable() override;

    void AfterShowPanel(UIPanel panel) override;
    void AfterClosePanel(UIPanel panel) override;
    void AfterClosePanelAnimation(UIPanel panel) override;

private:
    engine::Routine ShowWithDelay();
    engine::Routine ShowStartingPanels();
    engine::Routine ShowStartingPanelsDelayed();
    // What the daily-challenges manager's ShowDailyChallengeSingle does: the events screen on that challenge.
    void ShowDailyChallengeSingle(std::optional<std::string> challengeId);

    engine::RoutineHandle startingPanels_;
    engine::Subscription backSubscription_;
};
