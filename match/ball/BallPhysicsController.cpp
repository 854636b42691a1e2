/*
 * Takes the ball through a turn as a state machine; many of its methods return at once in the
 * wrong state. From Kick it becomes a free body through PrePhysicsSetup (AwaitingPhysics) and
 * ActivatePhysics (Physics), or a held ball through SetReadyForCatch (AwaitingCatch) and
 * OnBallReachedPrediction (Catched). The two release steps share collisionData: the first clears
 * it, the caller fills it and the second reads it, so that order must hold. Obstacle and net
 * contacts stop after the filling, and the ball rides on until its spline flight ends.
 */
#include "match/ball/BallPhysicsController.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "match/Initialiser.h"
#include "match/MatchMetaLinks.h"
#include "match/ball/BallSplineController.h"
#include "match/field/GatesController.h"
#include "match/field/WallHitInfo.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"

namespace {

void StopAndClear(const engine::Ref<engine::ParticleSystem>& effect) {
    if (effect) effect->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
}

void Play(const engine::Ref<engine::ParticleSystem>& effect) {
    if (effect) effect->Play();
}

// An axis scaled to 0 gives 0 instead of a division by zero.
float Reciprocal(float scale) {
    return scale != 0.0f ? 1.0f / scale : 0.0f;
}

}  // namespace

void BallPhysicsController::Awake() {
    if (trail) trail->SetEmitting(false);
    mpb = engine::MaterialPropertyBlock();
    // The trail's own material serves only when no explicit one is set. The cached colour is what
    // ResetState restores and what the fade starts from.
    if (trailMaterial)
        trailColorCache = trailMaterial->color();
    else if (trail)
        trailColorCache = trail->sharedMaterial()->color();
    if (rb) rb->Sleep();
}

void BallPhysicsController::OnEnable() {
    GameplayCallbacks::OnPredictionReached.Register<&BallPhysicsController::OnBallReachedPrediction>(this);
    GameplayCallbacks::OnPositionSelected.Register<&BallPhysicsController::UpdateKickStartPosition>(this);
}

void BallPhysicsController::OnDisable() {
    GameplayCallbacks::OnPredictionReached.Unregister<&BallPhysicsController::OnBallReachedPrediction>(this);
    GameplayCallbacks::OnPositionSelected.Unregister<&BallPhysicsController::UpdateKickStartPosition>(this);
}

void BallPhysicsController::Start() {
    if (!visuals_.IsRunning()) visuals_ = StartRoutine(LoadBallVisualsOverride());
}

void BallPhysicsController::FixedUpdate() {
    const float step = engine::Time::fixedDeltaTime();
    // The flight clock and the visual spin run only in these two states. With the default
    // threshold of 0.5, contacts during the first half second of flight are ignored.
    if (ballState == ::BallState::Kick || ballState == ::BallState::AwaitingCatch) {
        RotateBall(step);
        t += step;
        if (t > allowCollisionDetectionAfter) CanDetectCollision = true;
    }
    // Repeated on each step because a contact can wake a sleeping body, and the simulation must
    // not move the ball while the spline or the hand places it.
    if (ballState != ::BallState::Physics && rb) rb->Sleep();
}

void BallPhysicsController::RotateBall(float step) {
    // The vector is in degrees per second: 400 with a step of 0.02 s turns the ball by 8 degrees.
    if (rotationBone) rotationBone->Rotate(localSpinVector * step, true);
}

// ---------------------------------------------------------------- turn set-up and kick

void BallPhysicsController::ResetState() {
    // A repeated call before the next kick changes nothing. The initial state is also
    // ReadyForKick, so the first turn skips the reset.
    if (ballState == ::BallState::ReadyForKick) return;
    ballState = ::BallState::ReadyForKick;
    if (rb) {
        rb->SetIsKinematic(true);
        // A body kept kinematic keeps its last velocity; the next free flight must not start with it.
        rb->SetVelocity(engine::Vector3::Zero());
        rb->SetAngularVelocity(engine::Vector3::Zero());
    }
    if (trail) {
        trail->Clear();
        trail->SetEmitting(false);
    }
    // A fade still running would paint over the colour put back here.
    if (trailFade_.IsRunning()) StopRoutine(trailFade_);
    SetTrailColor(trailColorCache);
    StopAndClear(effectAround);
    // These belong to one shot: left as they were, the next flight would accept contacts from its
    // first step and the keeper would read an old wall touch.
    CanDetectCollision = false;
    DummyWallHit = false;
    t = 0.0f;
    // An active constraint would keep pulling the ball to the hand of the last catch.
    if (positionConstraint) positionConstraint->SetConstraintActive(false);
}

void BallPhysicsController::UpdateKickStartPosition(std::shared_ptr<KickEventData> kick) {
    if (!kick) return;
    ResetState();
    if (ballTransform && rotationBone) {
        // Undoes the detaching in ActivatePhysics. The local values are then reset so that the
        // visual sits exactly on its pivot, whatever pose the last shot left it in.
        ballTransform->SetParent(rotationBone.Get(), false);
        ballTransform->SetLocalScale(engine::Vector3::One());
        ballTransform->SetLocalPosition(engine::Vector3::Zero());
        ballTransform->SetLocalRotation(engine::Quaternion::Identity());
    }
    // Holds the body on the spot until ReleaseConstraints, which the ways out of the Kick state
    // call.
    if (rb) rb->SetConstraints(engine::RigidbodyConstraints::FreezePosition);

    engine::Transform* self = transform();
    if (const engine::Transform* parent = self->parent()) {
        const engine::Vector3 scale = parent->lossyScale();
        // Cancels the parent's scale so that the ball keeps its own size: under a parent scaled by
        // 2, the local scale becomes 0.5.
        self->SetLocalScale({Reciprocal(scale.x), Reciprocal(scale.y), Reciprocal(scale.z)});
    } else {
        self->SetLocalScale(engine::Vector3::One());
    }
    // The height is the ball's radius, not the kick position's y, so the ball rests on a ground at
    // height 0.
    const engine::Vector3 spot(kick->kickPosition.x, kick->ballRadius, kick->kickPosition.z);
    self->SetPosition(spot);
    if (const GatesController* gates = GatesController::instance(); gates && gates->Center()) {
        const engine::Vector3 towardsGoal = gates->Center()->position() - spot;
        // A zero vector has no direction to look along, so the rotation is then left as it is.
        if (towardsGoal.sqrMagnitude() > 0.0f)
            self->SetRotation(engine::Quaternion::LookRotation(towardsGoal));
    }

    const Initialiser* initialiser = Initialiser::instance();
    const std::shared_ptr<GameModeData> model = initialiser ? initialiser->gameModeData : nullptr;
    // The three flags below exclude each other: the original model shows outside a match, and in a
    // match the model of the side whose turn it is.
    const bool inMatch = MatchMetaLinks::Current().HubExists() && model != nullptr;
    const bool localTurn = inMatch && model->IsLocalPlayerTurn();
    if (originalRendererRoot) originalRendererRoot->SetActive(!inMatch);
    if (playerBallRendererRoot) playerBallRendererRoot->SetActive(inMatch && localTurn);
    if (opponentBallRendererRoot) opponentBallRendererRoot->SetActive(inMatch && !localTurn);
}

void BallPhysicsController::SetKickStarted(const KickEventData& kick) {
    if (ballState != ::BallState::ReadyForKick) return;
    // With the default speeds, a Power of 2 and a curveWidth of 0.5 give (800, 100, 0). Without a
    // curveWidth the forward spin ignores Power. ActivatePhysics later uses the same vector as
    // torque.
    localSpinVector = kick.curveWidth
                          ? engine::Vector3(forwardSpeed * kick.Power, *kick.curveWidth * sideSpeed, 0.0f)
                          : engine::Vector3(forwardSpeed, 0.0f, 0.0f);
    ballState = ::BallState::Kick;
    if (trail) trail->SetEmitting(true);
    if (impulseSource) impulseSource->GenerateImpulse();
    Play(collisionParticles);
}

// ---------------------------------------------------------------- becoming a free body

void BallPhysicsController::ReleaseConstraints() {
    if (rb) rb->SetConstraints(engine::RigidbodyConstraints::None);
}

// The first half of the release. It must run before the caller fills collisionData, since it wipes
// it, and it sets the one state that ActivatePhysics accepts.
void BallPhysicsController::PrePhysicsSetup(int framesToRewind) {
    collisionData = BallCollisionData();
    if (trail) trail->SetEmitting(false);
    // Moves the ball back along the spline by that many steps while the spline still carries it;
    // after ActivatePhysics the visual would no longer follow.
    if (framesToRewind > 0 && ballSplineController) ballSplineController->RewindLastFrame(framesToRewind);
    ballState = ::BallState::AwaitingPhysics;
}

void BallPhysicsController::ActivatePhysics() {
    if (ballState != ::BallState::AwaitingPhysics) return;
    ReleaseConstraints();
    // Must come before any force, torque or velocity, which a kinematic body does not respond to.
    if (rb) rb->SetIsKinematic(false);
    ballState = ::BallState::Physics;
    if (collisionData.CameraImpulse && impulseSource) impulseSource->GenerateImpulse();
    if (collisionData.Particles) Play(collisionParticles);
    StopAndClear(effectAround);
    StopAndClear(burningEffect);
    // From here neither the spin pivot nor the spline's follower moves the visual; the rigid body
    // does.
    if (ballTransform) ballTransform->SetParent(nullptr, true);
    if (rb) rb->ResetCenterOfMass();
    StartTrailFade();
    if (rb) rb->AddTorque(localSpinVector, engine::ForceMode::Impulse);
}

// The path's rotation is preferred because it holds the direction along the spline; this object's
// own forward is the fallback.
engine::Vector3 BallPhysicsController::FlightDirection() const {
    const engine::Transform* path = ballSplineController ? ballSplineController->PathRotation() : nullptr;
    return path ? path->forward() : transform()->forward();
}

void BallPhysicsController::ApplyReflectImpulse() {
    if (!rb) return;
    // The incoming direction is the path's, not the body's velocity. Flying along (0, 0, 1)
    // against a normal of (0, 0, 1) gives (0, 0, -1), straight back, which Force then scales.
    // ActivatePhysics must have run before this.
    const engine::Vector3 reflected = engine::Vector3::Reflect(FlightDirection(), collisionData.Normal);
    rb->AddForceAtPosition(collisionData.Force * reflected, transform()->position(),
                           engine::ForceMode::Impulse);
}

// Has no state check of its own, so it can finish both an untouched flight and one that a contact
// has already put in AwaitingPhysics.
void BallPhysicsController::OnSplineSimulationEnded() {
    ReleaseConstraints();
    PrePhysicsSetup(0);
    collisionData.Force = 0.0f;
    collisionData.ReflectCollision = false;
    ActivatePhysics();
    // Set last, once the body is no longer kinematic, so that the ball carries on at the speed and
    // in the direction it had on the spline.
    if (rb && ballSplineController) rb->SetVelocity(FlightDirection() * ballSplineController->CurrentSpeed());
}

void BallPhysicsController::OnBallHitByGoalKeeper() {
    ReleaseConstraints();
    // Ends the flight loop before its next step; otherwise the spline would go on and hand the
    // ball over a second time.
    if (ballSplineController) ballSplineController->canFollow = false;
    PrePhysicsSetup(0);
    collisionData.CameraImpulse = true;
    collisionData.Particles = true;
    collisionData.ReflectCollision = true;
    collisionData.Force = reflectImpulseMultiplier;
    // The keeper's touch scatters the rebound; the draw is the keeper's. Outside a match it goes straight.
    engine::Vector2 c;
    const Initialiser* initialiser = Initialiser::instance();
    if (initialiser != nullptr && initialiser->gameModeData)
        c = initialiser->gameModeData->Random().Stream(MatchRandomStream::Keeper).insideUnitCircle();
    // The draw lies in a circle of radius 1, so the sideways parts stay within 0.2: a draw of (1,
    // 0) gives (0.2, 0, 1), a normal tilted by about 11 degrees.
    collisionData.Normal = engine::Vector3(0.2f * c.x, 0.2f * c.y, 1.0f);
    ActivatePhysics();
    ApplyReflectImpulse();
}

void BallPhysicsController::OnBallHitWall(const WallHitInfo& wallHit, const KickEventData& kick) {
    if (ballState != ::BallState::Kick) return;
    ReleaseConstraints();
    if (ballSplineController) ballSplineController->canFollow = false;
    // One step back along the spline, so that the ball rebounds from just before the predicted
    // contact.
    PrePhysicsSetup(1);
    // With the default dampening of 1000, a Power of 500 gives a Force of 0.5.
    collisionData.Force = kick.Power / wallReflectionDampening;
    const engine::Vector3 wallForward =
        wallHit.hitCollider ? wallHit.hitCollider->transform()->forward() : engine::Vector3::Back();
    // Head-on example: a tangent of (0, 0, 1) and a wall facing (0, 0, -1) give a normal of (0, 0,
    // 1), and ApplyReflectImpulse then sends the ball back along (0, 0, -1).
    collisionData.Normal = engine::Vector3::Reflect(-wallHit.contactPrediction.tangent, wallForward);
    collisionData.ReflectCollision = true;
    ActivatePhysics();
    ApplyReflectImpulse();
}

// ---------------------------------------------------------------- contacts during the flight

void BallPhysicsController::OnBallCollisionWithObstacle(const engine::Collision& collision) {
    if (!CanDetectCollision) return;
    if (ballState != ::BallState::Kick && ballState != ::BallState::AwaitingCatch) return;
    // Without contact points the normal is zero and reflection changes nothing. The turn is then 0
    // degrees, so a dummy wall touch counts as grazing while the skip is on.
    const engine::Vector3 normal =
        collision.contactCount() > 0 ? collision.GetContact(0).normal : engine::Vector3::Zero();
    const engine::GameObject* other = collision.gameObject();
    if (other != nullptr && other->CompareTag("DummyWall")) {
        if (skipLowAngleWallCollision) {
            // A grazing touch barely turns the ball: it flies on as if nothing happened.
            const engine::Vector3 v = FlightDirection();
            const engine::Vector3 reflected = engine::Vector3::Reflect(v, normal);
            // The angle is how far the ball would turn, twice the angle between its path and the
            // surface: the default limit of 15 lets touches below 7.5 degrees pass. The product
            // test catches vectors too short to have an angle.
            if (v.magnitude() * reflected.magnitude() < 1e-15f ||
                engine::Vector3::Angle(v, reflected) < wallCollisionAngleLimit)
                return;
        }
        DummyWallHit = true;
    }
    ReleaseConstraints();
    // The change to AwaitingPhysics makes this the only contact recorded for the shot, as later
    // ones fail their state checks. canFollow stays set, so the flight continues.
    PrePhysicsSetup(0);
    // Recorded, not applied: the ball keeps its spline and the hand-over clears it.
    collisionData.CameraImpulse = true;
    collisionData.Particles = true;
    collisionData.Force = reflectImpulseMultiplier;
    collisionData.ReflectCollision = true;
    collisionData.Normal = normal;
}

void BallPhysicsController::OnBallInteractionWithNet(float force) {
    if (ballState != ::BallState::Kick) return;
    ReleaseConstraints();
    PrePhysicsSetup(0);
    // Recorded, not applied, as the obstacle's push.
    const float speed = ballSplineController ? ballSplineController->CurrentSpeed() : 0.0f;
    // A force of 10 at speed 30 gives 300; a force of 100 gives 3000, cut to the default limit of
    // 850. A negative product becomes 0.
    collisionData.Force = engine::Mathf::Clamp(force * speed, 0.0f, netCollisionLimitForce);
    collisionData.Normal = engine::Vector3::Back();
}

void BallPhysicsController::SetOutOfPhysicBorders() {
    if (ballState != ::BallState::Kick) return;
    ReleaseConstraints();
    // In this state the spin and the flight clock stop, and FixedUpdate keeps the body asleep.
    ballState = ::BallState::OutOfPhysicBorders;
}

// ---------------------------------------------------------------- the keeper

void BallPhysicsController::SetReadyForCatch(engine::Transform* parent) {
    if (ballState != ::BallState::Kick) return;
    // Only stored here: the ball flies on, still spinning, and OnBallReachedPrediction attaches it
    // to this transform.
    catchParent = parent;
    ballState = ::BallState::AwaitingCatch;
    ReleaseConstraints();
}

void BallPhysicsController::OnBallCatchedByGoalkeeper() {
    // The flight loop ends at its next check and sends OnPredictionReached, and that event does
    // the actual holding. SetReadyForCatch must have come first, or the ball is not attached.
    if (ballSplineController) ballSplineController->canFollow = false;
}

void BallPhysicsController::DisableKinematicMovement() {
    if (!rb) return;
    // ballState is not changed here, so this alone does not make the ball a free body for the
    // other methods.
    rb->SetIsKinematic(false);
    rb->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
}

void BallPhysicsController::OnBallReachedPrediction(std::shared_ptr<KickEventData> /*kick*/) {
    if (ballState == ::BallState::AwaitingPhysics) {
        // The flight was stopped for a catch the ball had already lost to a touch: rather than hang in the
        // air it goes on as a free body at the spline's speed. The shot's result stays as registered.
        OnSplineSimulationEnded();
        return;
    }
    if (ballState != ::BallState::AwaitingCatch) return;
    ReleaseConstraints();
    // Kinematic, so that gravity and contacts cannot pull the ball out of the hand.
    if (rb) rb->SetIsKinematic(true);
    if (ballTransform) {
        ballTransform->SetLocalPosition(engine::Vector3::Zero());
        ballTransform->SetLocalRotation(engine::Quaternion::Identity());
    }
    if (positionConstraint) {
        // The source is set before the constraint is switched on, so that it never follows the
        // parent of an earlier catch.
        positionConstraint->SetSource(0, engine::ConstraintSource{catchParent, 1.0f});
        positionConstraint->SetConstraintActive(true);
    }
    if (trail) trail->SetEmitting(false);
    StopAndClear(effectAround);
    StopAndClear(burningEffect);
    StartTrailFade();
    ballState = ::BallState::Catched;
}

// ---------------------------------------------------------------- trail

void BallPhysicsController::SetTrailColor(engine::Color color) {
    if (!trail) return;
    // The block overrides the colour for this renderer only. The shared material keeps its own
    // colour, and with it the base colour read in Awake.
    mpb.SetColor(TrailColorProperty, color);
    trail->SetPropertyBlock(mpb);
}

void BallPhysicsController::StartTrailFade() {
    // Two fades at once would both write the trail's colour, each from its own elapsed time.
    if (trailFade_.IsRunning()) StopRoutine(trailFade_);
    trailFade_ = StartRoutine(TrailFadeIn());
}

engine::Routine BallPhysicsController::TrailFadeIn() {
    float elapsed = 0.0f;
    // Runs from the base colour to fully clear, so the trail disappears: with a duration of 1 s it
    // is halfway after 0.5 s. A duration of 0 skips the loop and leaves the colour alone.
    while (elapsed < trailFadeInDuration) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
        const float factor =
            trailFadeInDuration > 0.0f ? engine::Mathf::Clamp01(elapsed / trailFadeInDuration) : 1.0f;
        SetTrailColor(engine::Color::Lerp(trailColorCache, engine::Color::Clear(), factor));
    }
}

// ---------------------------------------------------------------- ball models

engine::Routine BallPhysicsController::LoadBallVisualsOverride() {
    const engine::WaitUntil matchReady{[] {
        const Initialiser* initialiser = Initialiser::instance();
        return initialiser != nullptr && initialiser->gameModeData &&
               initialiser->gameModeData->LocalPlayer();
    }};
    co_await matchReady;
    const Initialiser* initialiser = Initialiser::instance();
    if (initialiser == nullptr) co_return;
    std::shared_ptr<GameModeData> model = initialiser->gameModeData;
    // Awaited in turn, so the wait for the opponent begins only when the local player's model is
    // placed or its load has failed.
    co_await PlaceBallModel(model->LocalPlayer()->ballId, playerBallRendererRoot);
    auto freeKicks = std::dynamic_pointer_cast<FreeKicksGameModeData>(model);
    if (!freeKicks) co_return;
    // The lambda holds its own shared pointer, which keeps the mode data alive through a wait that
    // has no time limit.
    const engine::WaitUntil opponentKnown{[freeKicks] { return freeKicks->Opponent() != nullptr; }};
    co_await opponentKnown;
    co_await PlaceBallModel(freeKicks->Opponent()->ballId, opponentBallRendererRoot);
}

engine::Routine BallPhysicsController::PlaceBallModel(std::optional<std::string> ballId,
                                                      engine::Ref<engine::GameObject> root) {
    // A missing id and an empty one both fall back to the default ball. The parameters are taken
    // by value so that they stay valid while the routine is suspended.
    const std::string id = ballId && !ballId->empty() ? *ballId : std::string(DefaultBallId);
    if (!gearData) co_return;
    const std::optional<std::string> reference = gearData->GearPreview(id);
    // An id that the catalogue lacks leaves the root without a model; the default ball is not
    // tried again.
    if (!reference) co_return;
    engine::Task<std::optional<std::string>> load = gearData->LoadModelTemplate(*reference);
    co_await load;
    // A failed load leaves the root empty; nothing is reported.
    if (!load.IsCompletedSuccessfully() || !load.Result() || !root) co_return;
    engine::Templates::Instantiate(*load.Result(), root->transform());
}
