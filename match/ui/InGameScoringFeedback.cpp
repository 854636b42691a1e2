/*
 * Shows the message for a shot's outcome on the side of the player who took it. ShowScoringResult
 * finds the scene element for the outcome, takes its text id from ResultTextId and activates that
 * side's container. It does not clear earlier messages, so HideAll has to run between shots.
 */
#include "match/ui/InGameScoringFeedback.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "frame/localization/LocalizationManager.h"
#include "match/model/KickEventData.h"
#include "match/model/ShotResultData.h"
#include "match/ui/ShotResultMessageContainer.h"

namespace {

using Online::Server::Models::ShotResult;

void Hide(const engine::Ref<ShotResultMessageContainer>& container) {
    if (ShotResultMessageContainer* c = container.Get()) c->gameObject()->SetActive(false);
}

}  // namespace

std::string InGameScoringFeedback::ResultTextId(ShotResult result, engine::Vector3 goalPlanePoint) {
    switch (result) {
        case ShotResult::AmazingGoal:
            return "GAME_SCORE_AMAZING_GOAL";
        case ShotResult::Goal:
            return "GAME_SCORE_GOAL";
        // Miss reads as a near miss; the plain miss text is for results without a case of their
        // own.
        case ShotResult::Miss:
            return "GAME_SCORE_NEAR_MISS";
        case ShotResult::WallHit:
            return "GAME_SCORE_WALL_HIT";
        case ShotResult::OffTheCrossbar:
            return "GAME_SCORE_OFF_THE_CROSSBAR";
        case ShotResult::GoalkeeperCatched:
            return "GAME_SCORE_GOALKEEPER_CATCH";
        // Both limits are strict, and the absolute value treats left and right alike: a crossing
        // at x = -2.5, y = 1.4 gives text 1, while x = 2.5, y = 0.6 gives text 2.
        case ShotResult::GoalkeeperDeflected:
            // A deflection high in a top corner reads differently from one near the keeper.
            return std::fabs(goalPlanePoint.x) > 2.0f && goalPlanePoint.y > 1.0f
                       ? "GAME_SCORE_GOALKEEPER_DEFLECTED_1"
                       : "GAME_SCORE_GOALKEEPER_DEFLECTED_2";
        case ShotResult::OffThePost:
            return "GAME_SCORE_OFF_THE_POST";
        default:
            return "GAME_SCORE_MISS";
    }
}

void InGameScoringFeedback::HideAll() {
    for (const ShotResultElement& element : shotResultElements) {
        Hide(element.playerContainer);
        Hide(element.opponentContainer);
    }
}

void InGameScoringFeedback::ShowScoringResult(bool isLocalPlayer, const ShotResultData& resultData) {
    for (const ShotResultElement& element : shotResultElements) {
        if (element.shotResult != resultData.shotResult) continue;
        ShotResultMessageContainer* container =
            (isLocalPlayer ? element.playerContainer : element.opponentContainer).Get();
        // An element without a container for this side ends the search and falls through to the
        // warning, just as an outcome with no element does.
        if (container == nullptr) break;
        // The point matters only for a keeper's deflection; without kick data the zero point
        // selects text 2.
        const engine::Vector3 point = resultData.kickEventData
                                          ? resultData.kickEventData->ballDestinationGatePlanePosition
                                          : engine::Vector3::Zero();
        container->SetText(LocalizationManager::Text(ResultTextId(resultData.shotResult, point)));
        AnimateResult(container);
        return;
    }
    // The scene gives every outcome a message; a missing one shows nothing rather than a wrong one.
    engine::Log::Warning("Scoring feedback: no message for shot result " +
                         std::to_string(static_cast<int>(resultData.shotResult)));
}

// Stops tweens still running on the container and makes it visible; no new tween is started here.
void InGameScoringFeedback::AnimateResult(ShotResultMessageContainer* container) {
    engine::Tweens::Kill(container->transform());
    container->gameObject()->SetActive(true);
}
