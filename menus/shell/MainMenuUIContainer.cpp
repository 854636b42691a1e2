// Stand-in until the menu shell lands; it replaces this file with the real implementation.
#include "menus/shell/MainMenuUIContainer.h"

#include "engine/core/Log.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/spine/Intent.h"

void MainMenuUIContainer::ShowIntentTarget() {
    SceneTransitionManager* transitions = SceneTransitionManager::instance();
    const Intent* intent = transitions ? transitions->TargetIntent() : nullptr;
    if (intent == nullptr) return;
    if (intent->Matches(IntentActions::Open, IntentTargets::DailyChallengeSingle)) {
        // Only the top bar stays here, whereas the tournament branch keeps the bottom bar as well.
        CloseAllExcept(UIPanel::TopBar);
        // The target is made a std::string so that + joins text. A challenge_id of "7" gives
        // "daily_challenge_single:7".
        lastIntentTarget_ = std::string(IntentTargets::DailyChallengeSingle) + ":" +
                            intent->GetData<std::string>("challenge_id");
        ShowPanel(UIPanel::DailyChallengeSingle);
    } else if (intent->Matches(IntentActions::Open, IntentTargets::Tournament)) {
        CloseAllExcept(std::vector<UIPanel>{UIPanel::TopBar, UIPanel::BottomBar});
        lastIntentTarget_ = IntentTargets::Tournament;
        ShowPanel(UIPanel::TournamentMenu);
    } else {
        engine::Log::Warning("MainMenuUIContainer: intent not understood: " + intent->ToString());
    }
    // Clearing comes last because the branches above still read the intent through its pointer. An
    // intent that matched neither branch is dropped here too, after its warning.
    transitions->ClearTargetIntent();
}
