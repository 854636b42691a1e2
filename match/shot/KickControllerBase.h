#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/tasks/Task.h"
#include "match/field/FakeInputData.h"
#include "match/field/GameplayCharacterInstance.h"
#include "match/field/PositionResolve.h"
#include "match/model/KickEventData.h"
#include "match/model/MatchRandom.h"
#include "match/shot/IKeeperReaction.h"
#include "match/shot/InterfaceRef.h"
#include "online/models/MatchRecords.h"

class AccuracyIndicator;
class AttackerBehaviourBase;
class AttackerContainer;
class BallController;
class ConfigMain;
class GameModeData;
class InputManager;
class IntroController;
class KickControllerPhysics;
class PreciseIndicator;
class ShotPowerWorldIndicator;
struct SpinePrediction;

// The shot pipeline every kick controller derives from (the free-kick match, the minigames, the developer
// simulation): it starts the scene (attacker models, intro, waiting for the initialiser), sets up each turn,
// turns a drawn line or a bot's aim point into a shot (swipe speed, power, scatter, trajectory and the
// flight's predictions), runs the flight with the keeper and the wall, resolves the outcome and hands it to
// RegisterResult. What a mode decides (whose turn, where from, what to wait for, what to do with a result,
// when to stop) is left to the abstract operations below. A scene component; main thread only.
class KickControllerBase : public engine::Behaviour {
public:
    using ShotResult = Online::Server::Models::ShotResult;
    using CharacterKey = std::pair<std::string, std::string>;  // (character id, skin id)

    // The ray of a drawn line reaches this far (metres).
    static constexpr float GoalRayLength = 200.0f;
    // A ball resolved outside the goal above this height went over the crossbar.
    static constexpr float CrossbarHeight = 2.3f;
    // The marker slides from the aimed point to the scattered one in this time (seconds).
    static constexpr float PreciseIndicatorSlideSeconds = 0.25f;
    // A bot swipe slower than this has no speed of its own; one is drawn up to BotRedrawMaxSpeed.
    static constexpr float BotMinSwipeSpeed = 0.01f;
    static constexpr float BotRedrawMaxSpeed = 0.7f;
    // The search past the last prediction before the line gives up after this many half-radius steps.
    static constexpr int MaxResolveSteps = 1000;

    // Scene data.
    std::shared_ptr<const ConfigMain> config;
    engine::Ref<engine::Camera> mainCamera;  // drawn lines are cast through it
    // Element 0 is the player's attacker, element 1 the bot's (free kicks).
    std::vector<engine::Ref<AttackerBehaviourBase>> activeBehaviours;
    int layerMaskGates = 0;  // the goal's aiming surface
    engine::Ref<AccuracyIndicator> indicator;
    engine::Ref<PreciseIndicator> preciseIndicator;
    engine::Ref<ShotPowerWorldIndicator> powerIndicator;
    engine::Ref<InputManager> inputPanel;  // shown while a local shot may be drawn
    float ballRadius = 0.115f;
    // The goalkeeper asked at ball contact; unset, the scene's keeper controller (none in scenes without
    // one).
    InterfaceRef<IKeeperReaction> goalKeeper;

    std::shared_ptr<GameplayCharacterInstance> currentCharacterInstance;  // who kicks this turn
    engine::Ref<KickControllerPhysics> kickControllerPhysics;             // added when the controller starts
    std::shared_ptr<KickEventData> kickEventData;                         // this turn's shot, new every turn
    std::map<CharacterKey, std::shared_ptr<GameplayCharacterInstance>> charactersInstanceDict;
    engine::Ref<BallController> ballController;

    // From the start of a shot until the next turn is set up (or a drawn line missed the goal).
    bool IsKicking() const { return isKicking_; }

    // ---- The mode's operations, in slot order ----
    // Plays or skips whatever precedes the first turn (the intro controller may be absent).
    virtual engine::Routine HandleIntroRoutine(engine::Ref<IntroController> introController) = 0;
    // Loads the attacker models (InstantiateCharacterInstance).
    virtual engine::Routine LoadCharacterSkinsRoutine() = 0;
    // Start-up has ended: takes the first turn, normally by InitPositionData.
    virtual void OnStartCompleted() = 0;
    // Binds the match model and the attackers; the initialiser calls it before start-up can end.
    virtual void Init(std::shared_ptr<GameModeData> gameModeData) = 0;
    // Stores the instance that kicks this turn.
    virtual void SelectAttackerInstance(std::shared_ptr<GameplayCharacterInstance>& instance) = 0;
    // Writes the kick spot, keeper spot, wall spot, roundIdx and kickWallCount of this turn's record.
    virtual void AssignPositionsInKickData() = 0;
    virtual void SetActiveBall(BallController* ball);
    // Sets up a turn (the round is not used here).
    virtual void InitPositionData(int round);
    // Waits between the shot's computation and the run-up.
    virtual engine::Routine PreShotDelay() = 0;
    // The attacker's kick animation: its foot and the shot's kick variant.
    virtual void ApplyKickAnimation();
    // Runs at ball contact.
    virtual void ApplyAfterKickAnimation() = 0;
    // Runs after the shot's end delay: the next turn or the end of the mode.
    virtual void OnKickComplete() = 0;
    // The aim ring's colour for the point, graded by the attacker's raw accuracy.
    virtual engine::Color IndicateTarget(engine::Vector3 point);
    // The attacker's normalised drawing speed.
    virtual float InputPass();
    // The shot's speed in metres per second.
    virtual float PowerPass(float drawSpeed);
    // The scattered destination.
    virtual engine::Vector3 AccuracyPass(engine::Vector3 point);
    // Builds the ball's path.
    virtual void TrajectoryPass();
    // Watches the flight and registers the outcome.
    virtual engine::Routine BallMovementResolver();
    // Signals the predicted wall contact at its time.
    virtual engine::Routine WaitForWallCollisionAndNotify();
    virtual void StartGoalkeeperReaction();
    virtual void PreCheckWorldCollisions();
    // Stores the result in the shot record (the first one wins); modes add what they do with it.
    virtual void RegisterResult(ShotResult result);
    // The end of a local drawn line: a ray through the screen point at the goal's aiming surface.
    virtual void OnLineDrawingComplete(engine::Vector2 screenPoint);
    // The player leaves the match.
    virtual void ForfeitMatch() = 0;

    // ---- The pipeline ----
    // Computes the shot at the target (the local player's line end on the goal, or the bot's aim point)
    // and starts the ball's movement.
    void StartKick(engine::Vector3 target);
    // A bot's simulated swipe for the next StartKick: its curve width (limited to the configured maximum)
    // and swipe speed; without data both are 0. A speed below BotMinSwipeSpeed is drawn anew.
    void SetFakeInputDataForBots(std::optional<FakeInputData> fakeInput);
    // Loads the model into the container and keeps the instance under (characterId, skinId). A pair loaded
    // a second time yields none (logged) and keeps the first; a model that fails to load leaves the
    // instance without a skin controller, so the match goes on without the model.
    engine::Task<std::shared_ptr<GameplayCharacterInstance>> InstantiateCharacterInstance(
        std::string characterId, std::string skinId, engine::Ref<AttackerContainer> container,
        engine::Ref<AttackerBehaviourBase> behaviour);
    // The kick variation of the shot's speed: its run-up time and animator variant (every repeatRate-th
    // slow kick of the attacker plays the alternative).
    void PrecalculateAnimationTime();
    // Where the predicted path ends up against the goal line: from the last prediction before the line,
    // stepped on by half the ball's radius until it is past the line or on the frame. No predictions are a
    // miss; a path never before the line is what its first prediction is; a first prediction before the line
    // steps along its own direction.
    PositionResolve ResolveBallPositionAfterGoalPlane(const std::vector<SpinePrediction>& predictions) const;
    // The centre node of the goal in play, or null.
    engine::Transform* goalCenter() const;

    // The stream of a purpose of the match in play (a repeatable one of its own without a match).
    engine::RandomSource& RandomStream(MatchRandomStream purpose);

protected:
    void Start() override;

    bool isKicking_ = false;

private:
    engine::Routine StartUp();
    engine::Routine BallMovement(std::shared_ptr<KickEventData> kick);
    // Scored at a position: amazing when the frame was touched, or high in a corner and fast.
    ShotResult ScoredAt(engine::Vector3 position, bool postHit, const KickEventData& kick) const;
    // Where the shot's ball is now.
    engine::Vector3 BallPosition(const KickEventData& kick) const;
    static engine::Task<std::shared_ptr<GameplayCharacterInstance>> Instantiate(
        engine::Ref<KickControllerBase> self, std::string characterId, std::string skinId,
        engine::Ref<AttackerContainer> container, engine::Ref<AttackerBehaviourBase> behaviour);

    engine::RandomSource fallbackRandom_{0u};
};
