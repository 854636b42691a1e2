/*
 * Gives the events button a check that reports loading until missions, tournaments and battle pass
 * assets are all loaded. No player level is tested here.
 */
#include "menus/common/DisableIfLevelTooLow.h"

#include "meta/competition/TournamentManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/BattlePassAssetManager.h"
#include "meta/progress/MissionManager.h"
#include "online/session/AzureOnlineManager.h"

bool DisableIfLevelTooLow::EventsAreLoaded() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    // A missing manager counts as not loaded, so the button stays in its loading state instead of
    // reaching a null pointer.
    if (AzureOnlineManager::instance() == nullptr || host == nullptr || !host->GameplayManager())
        return false;
    const MissionManager* missions = host->MissionManager();
    const TournamentManager* tournaments = host->TournamentManager();
    const BattlePassAssetManager* passes = BattlePassAssetManager::instance();
    return missions && missions->IsLoaded && tournaments && tournaments->IsLoaded() && passes &&
           passes->assetsLoaded;
}

void DisableIfLevelTooLow::Start() {
    // The lambda captures nothing, so it does not depend on this component staying alive.
    if (BottomBarButton* button = eventsBottomBarButton.Get())
        button->SetFeatureStillLoadingDelegate([] { return !EventsAreLoaded(); });
}
