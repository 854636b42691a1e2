/*
 * Drops the listeners of twelve scene events in one sweep, whoever registered them; events not
 * listed, such as OnKickTimeout and OnPredictionReached, keep theirs.
 */
#include "match/model/GameplayCallbacks.h"

void GameplayCallbacks::UnregisterSceneEvents() {
    OnPositionSelected.UnregisterAll();
    OnTrajectoryCreated.UnregisterAll();
    OnBallMovementStarted.UnregisterAll();
    OnFailToDrawTrajectory.UnregisterAll();
    OnMatchFinished.UnregisterAll();
    OnGoalKeeperHitBall.UnregisterAll();
    OnGoalkeeperCatchedBall.UnregisterAll();
    OnBallHitWall.UnregisterAll();
    OnMissedTriggerActivated.UnregisterAll();
    OnPlayerKickTimerUpdated.UnregisterAll();
    OnBallMovementPreStart.UnregisterAll();
    OnShotResult.UnregisterAll();
}
