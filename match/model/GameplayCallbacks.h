#pragma once

#include <memory>

#include "frame/spine/CallbackGenerics.h"

class BallController;
class KickEventData;
class PlayerData;
namespace engine {
class Collision;
}
struct ShotResultData;

// The steps of a shot as the match scene's components announce them to each other (the minigame scenes use
// the same hub). Listeners register when enabled and unregister when disabled; raisers notify synchronously,
// in registration order, on the main thread, and a listener may unregister itself while it is notified.
// The shot record and the participants travel shared, so a listener may keep them.
//
// One turn: OnPositionSelected -> OnReadyToStartFreeKick -> (line drawn or bot swipe) -> OnTrajectoryCreated
// -> OnBallMovementPreStart -> OnBallMovementStarted -> wall, keeper and frame events -> OnPredictionReached
// -> OnShotResult.
class GameplayCallbacks {
public:
    using KickEvent = GenericVoidDelegate<std::shared_ptr<KickEventData>>;

    static inline KickEvent OnPositionSelected;              // spots, keeper and wall of the turn are set
    static inline KickEvent OnTrajectoryCreated;             // the shot is computed; the ball has not moved
    static inline KickEvent OnBallMovementPreStart;          // the kick animation starts
    static inline KickEvent OnBallMovementStarted;           // ball contact
    static inline EmptyVoidDelegate OnFailToDrawTrajectory;  // the swipe's end missed the goal
    static inline EmptyVoidDelegate OnMatchFinished;         // nothing raises it; listeners may register
    static inline KickEvent OnGoalKeeperHitBall;             // the keeper deflected the ball
    static inline EmptyVoidDelegate OnGoalkeeperCatchedBall;
    static inline EmptyVoidDelegate OnBallHitWall;
    static inline KickEvent OnMissedTriggerActivated;      // nothing raises it; listeners may register
    static inline EmptyVoidDelegate OnBallHitTheCrossbar;  // posts and crossbar alike
    static inline GenericVoidDelegate<std::shared_ptr<PlayerData>, float>
        OnPlayerKickTimerUpdated;  // whose turn, seconds left
    static inline GenericVoidDelegate<const ShotResultData&> OnShotResult;
    static inline GenericVoidDelegate<int> IncrementMinigameScore;                          // points
    static inline GenericVoidDelegate<std::shared_ptr<PlayerData>> OnReadyToStartFreeKick;  // whose turn
    static inline KickEvent OnPredictionReached;  // the ball reached the goal plane or the end of its path
    static inline EmptyVoidDelegate OnKickTimeout;
    static inline EmptyVoidDelegate OnStartTurnMinigame;
    static inline GenericVoidDelegate<float> OnKickTimerMinigameUpdated;  // seconds left
    // A ball announced itself to the initialiser: the cameras, the look-at and follow updaters, the input
    // and the kick controller take it as the ball in play.
    static inline GenericVoidDelegate<BallController*> OnBallBecameActive;
    // The ball's collider touched something (the in-match sound picks the hit sound); valid during the call.
    static inline GenericVoidDelegate<const engine::Collision&> OnBallCollisionEnter;
    static inline EmptyVoidDelegate OnBallNetCollision;  // the ball went into the net (its sound)

    // The events whose handlers the match scene's end drops (the others rely on their listeners
    // unregistering themselves), in the order they are cleared.
    static void UnregisterSceneEvents();
};
