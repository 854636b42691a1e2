/*
 * Runs a kick from the choice of the spot to the registered result. InitPositionData creates the
 * turn's KickEventData, which the later steps fill in and hand to listeners. OnLineDrawingComplete
 * turns the end of a stroke into a point at the goal, and StartKick computes the whole flight
 * before the ball moves. BallMovement then plays the run-up, launches the ball and waits for
 * BallMovementResolver, which combines the precomputed outcome with keeper, wall and crossbar
 * events. A kick needs a prepared turn, and isKicking_ blocks further strokes until the next one
 * is prepared.
 */
#include "match/shot/KickControllerBase.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "frame/spine/ScopedListener.h"
#include "match/Initialiser.h"
#include "match/ball/BallController.h"
#include "match/ball/BallPhysicsController.h"
#include "match/ball/BallSplineController.h"
#include "match/config/ConfigMain.h"
#include "match/field/AccuracyIndicator.h"
#include "match/field/AfterLineTrigger.h"
#include "match/field/AttackerBehaviourBase.h"
#include "match/field/AttackerContainer.h"
#include "match/field/GatesController.h"
#include "match/field/WallHitInfo.h"
#include "match/keeper/GoalKeeperController.h"
#include "match/model/GameplayCallbacks.h"
#include "match/presentation/AnimHashes.h"
#include "match/presentation/CharatcerSkinController.h"
#include "match/presentation/IntroController.h"
#include "match/presentation/PreciseIndicator.h"
#include "match/shot/IBotShooter.h"
#include "match/shot/InputManager.h"
#include "match/shot/KickControllerPhysics.h"
#include "match/sound/InGameSoundManager.h"

namespace {

using engine::Vector3;
using KickEvent = std::shared_ptr<KickEventData>;

// Shots in the goal that count as amazing on their own: high, wide and fast.
constexpr float kAmazingHeight = 1.5f;
// Compared with the absolute x, so it applies on both sides of x 0.
constexpr float kAmazingWidth = 2.5f;
// Power is in metres per second and is multiplied by 3.6 before the comparison; the limit is about
// 18.1 m/s.
constexpr float kAmazingSpeedKmh = 65.0f;

// Null while the scene has no gates, so callers must check.
const AfterLineTrigger* GoalLine() {
    const GatesController* gates = GatesController::instance();
    return gates ? gates->AfterLineTrigger() : nullptr;
}

// Switches the whole panel object; hiding it also makes the panel cancel a stroke that is still
// running.
void SetInputPanelShown(const engine::Ref<InputManager>& panel, bool shown) {
    if (InputManager* input = panel.Get()) input->gameObject()->SetActive(shown);
}

}  // namespace

// ---- Start-up and turns ----

void KickControllerBase::Start() {
    StartRoutine(StartUp());
}

engine::Routine KickControllerBase::StartUp() {
    // Added before the first wait, because StartKick refuses to run without it.
    kickControllerPhysics = gameObject()->AddComponent<KickControllerPhysics>();
    co_await LoadCharacterSkinsRoutine();
    // Skins are loaded before the intro is handled, and both are finished before the wait for the
    // ball begins.
    co_await HandleIntroRoutine(engine::Ref<IntroController>(IntroController::instance()));
    // The ball announces itself once the initialiser is ready; the first turn is bound to it.
    const engine::Ref<KickControllerBase> self(this);
    const engine::WaitUntil ready{[self] {
        const Initialiser* initialiser = Initialiser::instance();
        const KickControllerBase* controller = self.Get();
        return initialiser != nullptr && initialiser->IsInitialzed() && controller != nullptr &&
               static_cast<bool>(controller->ballController);
    }};
    co_await ready;
    // The ball handle was set when this is reached, so the first turn can be prepared with it.
    OnStartCompleted();
}

void KickControllerBase::SetActiveBall(BallController* ball) {
    ballController = ball;
}

void KickControllerBase::InitPositionData(int) {
    BallController* ball = ballController.Get();
    // Each turn gets a new object. Routines of the previous kick keep their own shared pointer and
    // go on reading their own data.
    kickEventData =
        std::make_shared<KickEventData>(ball ? ball->physicsController : engine::Ref<BallPhysicsController>{},
                                        ball ? ball->splineController : engine::Ref<BallSplineController>{});
    // Opens the turn for a new stroke; StartKick sets it again.
    isKicking_ = false;
    if (AccuracyIndicator* ring = indicator.Get()) ring->InitKick();

    SelectAttackerInstance(currentCharacterInstance);
    AssignPositionsInKickData();
    // Puts the ball's centre one radius above y 0, whatever height the assigned position had.
    kickEventData->kickPosition.y = ballRadius;
    AttackerBehaviourBase* attacker =
        currentCharacterInstance ? currentCharacterInstance->attackerBehaviour.Get() : nullptr;
    kickEventData->activeAttacker = attacker;
    if (attacker != nullptr) {
        // Needs the final kick position, so the attacker is placed only after the height is set.
        if (AttackerContainer* container = currentCharacterInstance->worldContainer.Get())
            container->SetPlayerPosition(kickEventData->kickPosition, attacker->PlayerPositionOffset(),
                                         attacker->PlayerRotationOffset());
    } else {
        engine::Log::Error("KickControllerBase: the turn has no attacker");
    }

    if (const engine::Transform* center = goalCenter()) {
        const Vector3 toGoal = center->position() - kickEventData->kickPosition;
        // Both values are taken from the spot to the goal's centre. The angle is 0 when that
        // direction matches the centre's forward axis and grows as the spot moves to the side.
        kickEventData->distance = toGoal.magnitude();
        kickEventData->angleDegrees = Vector3::Angle(toGoal, center->forward());
    }
    // Sent once spot, attacker, distance and angle are filled in, as listeners receive the same
    // object.
    GameplayCallbacks::OnPositionSelected.NotifyAction(kickEventData);
    if (attacker != nullptr) attacker->OnReadyToStartKick(ballController, kickEventData);
    // Comes last, so a stroke cannot begin before the turn's data is complete.
    SetInputPanelShown(inputPanel, true);
}

engine::Transform* KickControllerBase::goalCenter() const {
    const GatesController* gates = GatesController::instance();
    return gates ? gates->Center() : nullptr;
}

// Draws come from the match's own stream for the given purpose, which keeps, for example, bot
// draws and scatter draws apart. The controller's fallback source serves while there is no
// initialiser or mode data.
engine::RandomSource& KickControllerBase::RandomStream(MatchRandomStream purpose) {
    Initialiser* initialiser = Initialiser::instance();
    if (initialiser != nullptr && initialiser->gameModeData)
        return initialiser->gameModeData->Random().Stream(purpose);
    return fallbackRandom_;
}

// ---- Models ----

engine::Task<std::shared_ptr<GameplayCharacterInstance>> KickControllerBase::InstantiateCharacterInstance(
    std::string characterId, std::string skinId, engine::Ref<AttackerContainer> container,
    engine::Ref<AttackerBehaviourBase> behaviour) {
    // Passes a handle instead of relying on this, because loading may outlast the controller.
    return Instantiate(engine::Ref<KickControllerBase>(this), std::move(characterId), std::move(skinId),
                       std::move(container), std::move(behaviour));
}

engine::Task<std::shared_ptr<GameplayCharacterInstance>> KickControllerBase::Instantiate(
    engine::Ref<KickControllerBase> self, std::string characterId, std::string skinId,
    engine::Ref<AttackerContainer> container, engine::Ref<AttackerBehaviourBase> behaviour) {
    // Character and skin together form the key, so the same character may be loaded once in each
    // of several skins.
    const CharacterKey key{characterId, skinId};
    const auto refused = [&key] {
        engine::Log::Error("KickControllerBase: \"" + key.first + "\" in skin \"" + key.second +
                           "\" is loaded already");
        return std::shared_ptr<GameplayCharacterInstance>{};
    };
    // Checked before loading, so a duplicate costs no model load.
    if (KickControllerBase* controller = self.Get();
        controller && controller->charactersInstanceDict.count(key))
        co_return refused();
    engine::Ref<CharatcerSkinController> model;
    if (AttackerContainer* holder = container.Get()) model = co_await holder->LoadModel(characterId, skinId);
    // The controller may have been destroyed during the load, so it is looked up again and the
    // result dropped if it is gone.
    KickControllerBase* controller = self.Get();
    if (controller == nullptr) co_return std::shared_ptr<GameplayCharacterInstance>{};
    // Checked a second time because another request for the same pair may have finished during the
    // wait.
    if (controller->charactersInstanceDict.count(key)) co_return refused();
    // A missing model is logged but not fatal: the instance is still registered, and code that
    // uses the model checks for null.
    if (!model)
        engine::Log::Error("KickControllerBase: no model for \"" + characterId + "\"; it kicks unseen");
    auto instance = std::make_shared<GameplayCharacterInstance>();
    instance->charId = characterId;
    instance->skinId = skinId;
    instance->attackerBehaviour = behaviour;
    instance->characterSkinController = model;
    instance->worldContainer = container;
    controller->charactersInstanceDict.emplace(key, instance);
    co_return instance;
}

// ---- The shot ----

void KickControllerBase::OnLineDrawingComplete(engine::Vector2 screenPoint) {
    // One shot per turn: strokes that end after a kick has begun are ignored.
    if (isKicking_) return;
    const engine::Camera* camera = mainCamera.Get();
    engine::RaycastHit hit;
    // The stroke's end is projected into the scene, and only the layers in layerMaskGates can be
    // hit, up to GoalRayLength away.
    if (camera != nullptr &&
        engine::Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit, GoalRayLength, layerMaskGates)) {
        // Hidden only on a hit. After a miss the panel stays, so the player can draw again in the
        // same turn.
        SetInputPanelShown(inputPanel, false);
        StartKick(hit.point);
        return;
    }
    isKicking_ = false;
    GameplayCallbacks::OnFailToDrawTrajectory.NotifyAction();
}

// Works through passes that depend on each other: swipe speed gives power, accuracy gives the real
// destination, and the trajectory is built from the event holding both. Only then are the
// simulation step, the predictions and the outcome computed. Moving a pass up would make it read
// values that are not set yet.
void KickControllerBase::StartKick(Vector3 target) {
    KickEventData* kick = kickEventData.get();
    AttackerBehaviourBase* attacker = kick ? kick->activeAttacker.Get() : nullptr;
    if (attacker == nullptr || !config || !kickControllerPhysics) {
        engine::Log::Error("KickControllerBase: a kick before its turn was set up is ignored");
        return;
    }
    isKicking_ = true;
    Vector3 clamped = target;
    // Works on a copy, since the unclamped target is still needed as the start of the marker's
    // slide.
    KickControllerPhysics::ClampDestinationPosition(clamped);
    if (const GatesController* gates = GatesController::instance())
        kick->initialTargetAnchorIndex = gates->GetAnchorForShootingDestination(clamped);
    kick->initialTargetPosition = clamped;
    // A bot's speed was stored by SetFakeInputDataForBots, so that call belongs after
    // InitPositionData, which makes a new event, and before this.
    if (dynamic_cast<IBotShooter*>(attacker) == nullptr) kick->swipeSpeed = InputPass();
    kick->Power = PowerPass(kick->swipeSpeed);
    // The scattered point is stored beside initialTargetPosition, so the aim and the real
    // destination both stay available.
    kick->ballDestinationGatePlanePosition = AccuracyPass(clamped);
    TrajectoryPass();
    kick->ComputeSimulationDt(config->Kick());
    kick->PrecalculateTrajectoryOnSplineController();
    // The outcome is settled here from the predicted path; BallMovementResolver reads it once the
    // ball has reached the path's end.
    kick->lastPositionResolve = ResolveBallPositionAfterGoalPlane(kick->SpinePredictionsList);

    // The ring marks the aimed point, and the colour it returns also tints the marker.
    const engine::Color ring = IndicateTarget(kick->initialTargetPosition);
    if (PreciseIndicator* marker = preciseIndicator.Get()) {
        marker->ShowPreciseIndicator(target, kick->ballDestinationGatePlanePosition,
                                     PreciseIndicatorSlideSeconds);
        marker->SetColor(ring);
    }
    // Listeners get the complete flight data before the run-up starts.
    GameplayCallbacks::OnTrajectoryCreated.NotifyAction(kickEventData);
    StartRoutine(BallMovement(kickEventData));
}

void KickControllerBase::SetFakeInputDataForBots(std::optional<FakeInputData> fakeInput) {
    if (!kickEventData || !config) {
        engine::Log::Error("KickControllerBase: a bot swipe before its turn was set up is ignored");
        return;
    }
    const float limit = config->Curve().maxCalculatedCurveWidthFactor;
    // The width is limited on both sides: with a limit of 2, 3.5 becomes 2 and -3.5 becomes -2.
    // Without input it is 0.
    kickEventData->curveWidth = fakeInput ? engine::Mathf::Clamp(fakeInput->curveWidth, -limit, limit) : 0.0f;
    kickEventData->swipeSpeed = fakeInput ? fakeInput->swipeSpeed : 0.0f;
    // A swipe that is too slow in either direction, including the 0 of missing input, gets a
    // random speed from the bot stream.
    if (std::fabs(kickEventData->swipeSpeed) < BotMinSwipeSpeed)
        kickEventData->swipeSpeed = RandomStream(MatchRandomStream::Bot).Range(0.0f, BotRedrawMaxSpeed);
}

engine::Color KickControllerBase::IndicateTarget(Vector3 point) {
    AttackerBehaviourBase* attacker = kickEventData ? kickEventData->activeAttacker.Get() : nullptr;
    AccuracyIndicator* ring = indicator.Get();
    // White serves as a neutral tint when the ring, the attacker or the configuration is missing.
    if (attacker == nullptr || ring == nullptr || !config) return engine::Color::White();
    // The configuration turns the attacker's raw accuracy stat into the deflection that the ring
    // is given.
    const float deflection = config->Kick().GetAccuracyDeflection(
        attacker->GetRawStatValue(AttackerBehaviourBase::CharacterStatEnum::Accuracy));
    return ring->IndicateTarget(point, deflection);
}

// This pass and the three after it use the event and its attacker without checking them; StartKick
// has checked both before it calls them.
float KickControllerBase::InputPass() {
    return kickEventData->activeAttacker->GetDrawingSpeed();
}

float KickControllerBase::PowerPass(float drawSpeed) {
    return kickEventData->activeAttacker->GetCurrentShotPowerValue(drawSpeed);
}

Vector3 KickControllerBase::AccuracyPass(Vector3 point) {
    // Scatter has its own random stream, so these draws do not shift the sequence used for bots.
    return kickControllerPhysics->AccuracyPass(point, *kickEventData->activeAttacker, *config,
                                               RandomStream(MatchRandomStream::Scatter));
}

void KickControllerBase::TrajectoryPass() {
    kickControllerPhysics->TrajectoryPass(*config, *kickEventData->activeAttacker, *kickEventData);
}

// Finds the last predicted point still in front of the goal line, then extends the path from there
// in a straight line until the line reports something other than BeforeLine. An empty prediction
// counts as a miss.
PositionResolve KickControllerBase::ResolveBallPositionAfterGoalPlane(
    const std::vector<SpinePrediction>& predictions) const {
    const AfterLineTrigger* line = GoalLine();
    if (line == nullptr) {
        engine::Log::Error("KickControllerBase: no goal line to resolve the shot against");
        return PositionResolve::Miss;
    }
    if (predictions.empty()) return PositionResolve::Miss;
    std::size_t last = predictions.size();
    // Counts down without an unsigned index going below zero: for three points i is 2, 1, 0. If no
    // point lies before the line, last keeps the size as a marker for that.
    for (std::size_t i = predictions.size(); i-- > 0;) {
        if (line->GetPositionResolveWithRadius(predictions[i].position) == PositionResolve::BeforeLine) {
            last = i;
            break;
        }
    }
    // Never before the line: the path is wherever it starts.
    if (last == predictions.size()) return line->GetPositionResolveWithRadius(predictions.front().position);
    // The direction comes from the last two points; when the first point is the one found, there
    // is no predecessor and its tangent is used.
    const Vector3 direction =
        last > 0 ? Vector3::Normalize(predictions[last].position - predictions[last - 1].position)
                 : Vector3::Normalize(predictions[last].tangent);
    Vector3 point = predictions[last].position;
    // Half a radius per step keeps the samples close together: a radius of 0.1 gives steps of
    // 0.05.
    const float step = ballRadius * 0.5f;
    for (int i = 0; i < MaxResolveSteps; ++i) {
        point += direction * step;
        const PositionResolve resolved = line->GetPositionResolveWithRadius(point);
        if (resolved != PositionResolve::BeforeLine) return resolved;
    }
    // The step limit ends the search for a path that never gets to the line, such as one leading
    // away from it.
    return PositionResolve::Miss;
}

// ---- The flight ----

void KickControllerBase::PrecalculateAnimationTime() {
    KickEventData* kick = kickEventData.get();
    if (kick == nullptr || !config) return;
    const ConfigBallKick& kickConfig = config->Kick();
    // The power picks the speed class, which brings a default and an alternative animation.
    const KickSpeedData& speed = kickConfig.GetAnimationVariant(kick->Power);
    KickSpeedData::Variation variation = speed.defaultVariation;
    AttackerBehaviourBase* attacker = kick->activeAttacker.Get();
    if (attacker != nullptr && kickConfig.IsLowPowerKick(kick->Power)) {
        // The count is kept on the attacker, so it runs on from kick to kick.
        ++attacker->LowSpeedShotsTaken;
        const int every = speed.altVariation.repeatRate;
        // With a repeat rate of 3 the alternative plays on low-power shots 3, 6 and 9. A rate of 0
        // turns it off and must not reach the modulo.
        if (every != 0 && attacker->LowSpeedShotsTaken % every == 0) variation = speed.altVariation;
    }
    // BallMovement waits this long between the start of the animation and ball contact, so it has
    // to be set before that wait.
    kick->SyncDuration = variation.syncDuration;
    kick->kickAnimationVariant = variation.animationVariant;
}

void KickControllerBase::ApplyKickAnimation() {
    CharatcerSkinController* model =
        currentCharacterInstance ? currentCharacterInstance->characterSkinController.Get() : nullptr;
    const AttackerBehaviourBase* attacker = kickEventData ? kickEventData->activeAttacker.Get() : nullptr;
    // Without a model the kick goes on unanimated; its timing does not depend on this method.
    if (model == nullptr || attacker == nullptr) return;
    model->SetBoolParam(AnimHashes::LeftFooted, attacker->IsLeftFooted());
    model->SetAnimationVariant(AnimHashes::KickVariantHash, kickEventData->kickAnimationVariant);
}

// Takes the event by value, so the routine keeps it alive across its waits. It runs through
// run-up, contact, flight, the pause between rounds and completion.
engine::Routine KickControllerBase::BallMovement(std::shared_ptr<KickEventData> kick) {
    co_await PreShotDelay();
    PrecalculateAnimationTime();
    ApplyKickAnimation();
    if (InGameSoundManager* sounds = InGameSoundManager::instance()) sounds->PlayCharacterFootstepSound();
    GameplayCallbacks::OnBallMovementPreStart.NotifyAction(kick);
    // The run-up lasts until this wait ends; what follows happens at ball contact.
    co_await engine::WaitSeconds{kick->SyncDuration};

    // Puts the variant back to 0 at contact, so this kick's choice does not remain set on the
    // model.
    if (currentCharacterInstance)
        if (CharatcerSkinController* model = currentCharacterInstance->characterSkinController.Get())
            model->SetAnimationVariant(AnimHashes::KickVariantHash, 0);
    ApplyAfterKickAnimation();
    if (InGameSoundManager* sounds = InGameSoundManager::instance()) sounds->PlayBallHitSound(*kick);
    if (AttackerBehaviourBase* attacker = kick->activeAttacker.Get()) attacker->OnKickStarted();
    // Asked before the start event, so GoalkeeperSaved is already filled in when listeners receive
    // it.
    StartGoalkeeperReaction();
    PreCheckWorldCollisions();
    GameplayCallbacks::OnBallMovementStarted.NotifyAction(kick);
    // The spline starts first, then the physics controller is told that the kick has begun.
    if (BallSplineController* spline = kick->ballSplineController().Get()) spline->StartFollowing(kick);
    if (BallPhysicsController* physics = kick->ballPhysicsController().Get()) physics->SetKickStarted(*kick);

    // The result is registered by the time this returns, so the pause and OnKickComplete follow a
    // decided shot.
    co_await BallMovementResolver();
    co_await engine::WaitSeconds{config->DelayBetweenRounds()};
    OnKickComplete();
}

void KickControllerBase::StartGoalkeeperReaction() {
    IKeeperReaction* keeper = goalKeeper.Get();
    // A keeper linked in the scene takes precedence over the global instance.
    if (keeper == nullptr) keeper = GoalKeeperController::instance();
    if (keeper != nullptr && kickEventData)
        kickEventData->GoalkeeperSaved = keeper->StartGoalKeeperReactionAndWillHeSaveIt(kickEventData);
}

void KickControllerBase::PreCheckWorldCollisions() {
    // Started as a separate routine, so waiting for the wall contact does not hold up the launch.
    StartRoutine(WaitForWallCollisionAndNotify());
}

engine::Routine KickControllerBase::WaitForWallCollisionAndNotify() {
    // Keeps this kick's event even if a new turn replaces the member during the wait.
    const std::shared_ptr<KickEventData> kick = kickEventData;
    // Without a predicted wall hit there is nothing to wait for.
    if (!kick || !kick->WallHitInfo) co_return;
    const std::shared_ptr<WallHitInfo> hit = kick->WallHitInfo;
    float elapsed = 0.0f;
    while (true) {
        co_await engine::NextFixedStep{};
        elapsed += engine::Time::fixedDeltaTime();
        // Time is counted in fixed steps: with contact predicted at 0.31 s and steps of 0.02 s,
        // the sixteenth step, at 0.32 s, triggers the hit.
        if (elapsed > hit->contactPrediction.atTime) break;
    }
    // The ball reacts before the event goes out; the event then lets BallMovementResolver register
    // the wall hit.
    if (BallPhysicsController* physics = kick->ballPhysicsController().Get())
        physics->OnBallHitWall(*hit, *kick);
    GameplayCallbacks::OnBallHitWall.NotifyAction();
}

// Decides the shot in three stages: events during the flight, then the precomputed outcome, then,
// if the frame was involved, observation of the real ball for a limited time.
engine::Routine KickControllerBase::BallMovementResolver() {
    const std::shared_ptr<KickEventData> kick = kickEventData;
    if (!kick) co_return;
    struct Watch {
        bool resolvedExternally = false;
        bool postHit = false;
        bool stopped = false;
    };
    // Shared between the listeners and this routine, so the flags outlive whichever of them ends
    // first.
    auto watch = std::make_shared<Watch>();
    const engine::Ref<KickControllerBase> self(this);
    // The keeper's and the wall's events come in synchronously; the first of them decides the shot.
    const auto external = [watch, self](ShotResult result) {
        if (watch->resolvedExternally) return;
        // The result is registered at once, but the routine still waits for the path to end, which
        // holds back the next round until then.
        watch->resolvedExternally = true;
        if (KickControllerBase* controller = self.Get()) controller->RegisterResult(result);
    };
    {
        // Held only while the ball follows its path, and dropped however this routine ends.
        const ScopedListener<> caught(GameplayCallbacks::OnGoalkeeperCatchedBall,
                                      [external] { external(ShotResult::GoalkeeperCatched); });
        const ScopedListener<KickEvent> deflected(
            GameplayCallbacks::OnGoalKeeperHitBall,
            [external](KickEvent) { external(ShotResult::GoalkeeperDeflected); });
        const ScopedListener<> walled(GameplayCallbacks::OnBallHitWall,
                                      [external] { external(ShotResult::WallHit); });
        const ScopedListener<> frame(GameplayCallbacks::OnBallHitTheCrossbar,
                                     [watch] { watch->postHit = true; });
        const ScopedListener<KickEvent> reached(GameplayCallbacks::OnPredictionReached,
                                                [watch](KickEvent) { watch->stopped = true; });
        const engine::WaitUntil pathEnded{[watch] { return watch->stopped; }};
        co_await pathEnded;
    }
    // The keeper or the wall has already decided the shot, and the predicted outcome must not
    // overwrite it.
    if (watch->resolvedExternally) co_return;

    // Miss and Score follow the prediction directly. A crossbar contact on a scored shot still
    // matters, because ScoredAt makes it an amazing goal.
    switch (kick->lastPositionResolve) {
        case PositionResolve::Miss:
            RegisterResult(ShotResult::Miss);
            co_return;
        case PositionResolve::Score:
            RegisterResult(ScoredAt(BallPosition(*kick), watch->postHit, *kick));
            co_return;
        case PositionResolve::Undefined:
            // An undefined outcome is handled as a touch of the frame, so a goal found below
            // counts as amazing.
            watch->postHit = true;
            break;
        case PositionResolve::BeforeLine:
            // A path that ends before the line without touching the crossbar is a miss; after a
            // touch the ball may still go in, so it is watched.
            if (!watch->postHit) {
                RegisterResult(ShotResult::Miss);
                co_return;
            }
            break;
    }

    // The frame was touched: watch where the ball goes for a while.
    float wait = config->Kick().OverviewTime();
    while (wait > 0.0f) {
        const Vector3 position = BallPosition(*kick);
        const AfterLineTrigger* line = GoalLine();
        // Without a goal line the ball reads as still in front, and the loop runs until its time
        // is up.
        const PositionResolve resolved =
            line ? line->GetPositionResolveWithRadius(position) : PositionResolve::BeforeLine;
        if (resolved == PositionResolve::Miss) {
            // The height at which the ball is found past the line tells the two apart: above
            // CrossbarHeight it is credited to the crossbar, otherwise to the post.
            RegisterResult(position.y > CrossbarHeight ? ShotResult::OffTheCrossbar : ShotResult::OffThePost);
            co_return;
        }
        if (resolved == PositionResolve::Score) {
            RegisterResult(ScoredAt(position, watch->postHit, *kick));
            co_return;
        }
        // The position is tested before the first wait, so a ball already past the line is decided
        // in the same frame.
        wait -= engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // Time ran out with the ball still in front of the line, so it came back off the frame.
    RegisterResult(ShotResult::OffThePost);
}

KickControllerBase::ShotResult KickControllerBase::ScoredAt(Vector3 position, bool postHit,
                                                            const KickEventData& kick) const {
    // All three limits must be exceeded: a ball at height 1.8 and x -3 with 20 m/s, which is 72
    // km/h, qualifies; at x -2 it does not.
    const bool corner = position.y > kAmazingHeight && std::fabs(position.x) > kAmazingWidth &&
                        kick.Power * 3.6f > kAmazingSpeedKmh;
    return corner || postHit ? ShotResult::AmazingGoal : ShotResult::Goal;
}

Vector3 KickControllerBase::BallPosition(const KickEventData& kick) const {
    const BallController* ball = ballController.Get();
    const BallPhysicsController* physics = kick.ballPhysicsController().Get();
    // The kick's own physics controller comes first, then the active ball's. If neither has a ball
    // transform, the ball object's position is used, and the origin when there is no ball.
    if (physics == nullptr && ball != nullptr) physics = ball->PhysicsController();
    if (physics != nullptr && physics->BallTransform() != nullptr)
        return physics->BallTransform()->position();
    return ball ? ball->transform()->position() : Vector3::Zero();
}

void KickControllerBase::RegisterResult(ShotResult result) {
    // Writes to the current turn's event, so a result has to arrive before InitPositionData
    // replaces it. With no event the result is dropped.
    if (kickEventData) kickEventData->SetShotResult(result);
}
