/*
 * Adds the tournament score to the shared end screen, pops the continue button in once the entry
 * animation is over, and sets the menu's intent before leaving.
 */
#include "match/ui/TournamentEndGameUIPanel.h"

#include <string>

#include "frame/boot/SceneTransitionManager.h"
#include "match/ui/MatchPanelOptions.h"

void TournamentEndGameUIPanel::Init(UIPanelOptionsPtr options) {
    EndGameScreenPanel::Init(options);
    // Options of another type leave the score label as it was; the common setup still runs.
    if (const auto* tournament = dynamic_cast<const TournamentEndgamePopupOptions*>(options.get()))
        if (engine::Label* score = finalScoreText.Get())
            score->SetText(std::to_string(tournament->finalScore));
    InitCommon(CurrentMatch());
}

void TournamentEndGameUIPanel::InAnimationFinished() {
    EndGameScreenPanel::InAnimationFinished();
    PopIn(continueButton.Get());
}

void TournamentEndGameUIPanel::BeforeLeaving() {
    if (SceneTransitionManager* transitions = SceneTransitionManager::instance())
        transitions->SetTargetIntent("open", "tournament");
}
