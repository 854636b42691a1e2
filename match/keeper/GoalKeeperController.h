#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "frame/spine/SceneSingleton.h"
#include "match/ball/SpinePrediction.h"
#include "match/keeper/FailureReaction.h"
#include "match/keeper/GoalKeeperReaction.h"
#include "match/model/IntroGameType.h"
#include "match/shot/IKeeperReaction.h"
#include "online/models/GameModeType.h"

class GoalKeeperComponents;
class IKCharUpdater;
class KickEventData;

// The goalkeeper's brain. It loads the arena's keeper model, puts him on his spot at every turn, and at ball
// contact decides from the shot's predicted flight whether one of his reactions reaches the ball in time;
// then it plays that out over the flight: a side step, the save (a catch or a deflection) timed to meet
// the ball, or, when nothing can reach it, a dive that misses. How good he is for one shot comes from a
// skill value between 0 and 1 (the save minigame's, or the panel's draw when the local player shoots), which
// sets how fast he steps and reacts; without one he saves nothing. Main thread only.
class GoalKeeperController : public SceneSingleton<GoalKeeperController>, public IKeeperReaction {
public:
    using GameModeType = Online::Server::Models::GameModeType;

    // A save that works: when the reaction starts and meets the ball, which reaction, and which way the
    // keeper steps until it starts.
    struct SimulatedGoalkeeperReactionData {
        float startReactionTime = 0.0f;
        float deflectionTime = 0.0f;
        float reactionAnimationScale = 0.0f;  // written, not read
        engine::Vector3 ballPositionAtTime;   // the ball's predicted position at the start time
        std::shared_ptr<const GoalKeeperReaction> reaction;
        engine::Vector3 stepDir;
    };
    // What the save simulation found: how many saves work, and the one the keeper makes (the first found
    // among those whose reaction lies nearest the keeper's centre).
    struct SaveSimulation {
        std::size_t candidateCount = 0;
        std::optional<SimulatedGoalkeeperReactionData> best;
    };

    static constexpr float HighSkillThreshold = 0.9f;
    static constexpr const char* DefaultGoalkeeperId = "Gladiator";
    static constexpr const char* IdleName = "Idle";
    static constexpr const char* ReadyName = "Ready";
    static constexpr const char* ReactionName = "Reaction";
    static constexpr const char* SideStepLeftName = "SideStepLeft";
    static constexpr const char* SideStepRightName = "SideStepRight";
    static constexpr const char* SideStepActiveName = "SideStepActive";

    // Scene data.
    engine::Ref<engine::Transform> reactionAreas;  // parent of every reach centre
    float reactionAreaOffsetZ = -0.3f;
    float IKSpeedOnDisable = 2.0f;
    float IKSpeedFastAction = 5.5f;
    std::vector<FailureReaction> failureReactions;
    float ballRadius = 0.5f;  // margin added to the ball's distance from a reach centre
    bool isSimulation = false;
    float simulationMinigameValue = 1.0f;
    std::string simSceneGoalkeeperOverride;

    // Animator parameter ids, computed on creation.
    int idleTriggerHash = 0, readyHash = 0, reactionHash = 0, sideLeftHash = 0, sideRightHash = 0,
        sideStepActiveHash = 0;

    // State.
    std::vector<std::shared_ptr<GoalKeeperReaction>> allReactions;  // active, by priority
    float _gkMinigameResult = 0.0f;
    float _keeperStepSpeed = 0.0f;
    float _keeperReactionFactor = 0.0f;
    engine::Ref<GoalKeeperComponents> currentKeeper;
    engine::RoutineHandle animationTimeRoutineRef;

    float KeeperStepSpeed() const { return _keeperStepSpeed; }
    float KeeperReaction() const { return _keeperReactionFactor; }
    GoalKeeperComponents* CurrentKeeper() const;
    GameModeType GameMode() const;
    ::IntroGameType IntroGameType() const;

    // ---- Called by the kick controller, the HUD and the free-kick controller ----
    // At ball contact: decides the keeper's answer to the shot and starts playing it out. True when he will
    // save it; false without a keeper model.
    bool StartGoalKeeperReactionAndWillHeSaveIt(std::shared_ptr<KickEventData> kick) override;
    // One side step of the keeper (a step already under way finishes first).
    void SideStepLeft();
    void SideStepRight();
    void SkipIntro();
    bool GoalKeeperLoaded() const { return static_cast<bool>(currentKeeper); }
    // The keeper id of the match: the developer's pick, else the last arena's, else "Gladiator".
    static std::string GetGoalkeeperID();

    // ---- Listeners ----
    // The skill value of the next shot, 0..1 (outside that range it is clamped; not a number counts as 0).
    void OnGoalkeeperMinigameTriggered(float increaseSkill);
    void OnKickInitialized(std::shared_ptr<KickEventData> kick);
    void OnTrajectoryCreated(std::shared_ptr<KickEventData> kick);

    // ---- Steps ----
    // Ramps the animator's speed linearly to the target over the duration (at once for a duration of one
    // frame or less), replacing a ramp under way.
    void SetAnimationSpeed(float targetAnimationSpeed, float duration);
    void ShowReaction(int reaction, float reactionImpactTimer, float scaleAnimSpeed);
    // The first active failure reaction whose ranges hold the point (in the keeper model's frame).
    const FailureReaction* GetFailureReaction(engine::Vector3 relativePosition) const;
    // The hands let go (fading out) and the head relaxes.
    void ResetIk();
    void ResetKeeperPosition(engine::Vector3 kickPosition);
    void SetReactionAreaWithCurrentGkParent();
    // The active reactions under reactionAreas, by priority (highest first, hierarchy order among equals).
    std::vector<std::shared_ptr<GoalKeeperReaction>> LoadReactionsArray() const;

    // The saves that reach the predicted flight in time, from the keeper's current spot, skill and reach
    // centres: first stepping along the world x axis towards the destination's side, then (when that finds
    // at most one) stepping straight towards it.
    SaveSimulation SimulateBallAheadForGoalkeeperReactions(const std::vector<SpinePrediction>& predictions,
                                                           engine::Vector3 destination) const;

protected:
    void OnAwake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The preview scene loads its keeper by another id.
    engine::Routine LoadKeeper(std::string id, bool listenToTurns);

    engine::Animator* KeeperAnimator() const;
    IKCharUpdater* KeeperIK() const;
    engine::Transform* KeeperTransform() const;

private:
    engine::Routine KickInitializedRoutine(std::shared_ptr<KickEventData> kick);
    engine::Routine ResetKeeperPositionRoutine(engine::Vector3 kickPosition);
    engine::Routine GoalKeeperActionRoutine(std::shared_ptr<KickEventData> kick,
                                            std::optional<SimulatedGoalkeeperReactionData> save);
    engine::Routine StepPass(std::shared_ptr<KickEventData> kick, float stepDuration,
                             engine::Vector3 stepDir);
    engine::Routine SideStepRoutine(int stepsCount);
    engine::Routine AnimationSpeedRoutine(float targetAnimationSpeed, float duration);
    void StopKeeperRoutines();
    void ListenToTurns();
    void StopListeningToTurns();
    void PlayGrunt() const;

    engine::RoutineHandle loading_, setUp_, rootReset_, sideStep_, action_, lookBack_;
    bool listeningToTurns_ = false;
};
