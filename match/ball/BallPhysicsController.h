#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CameraImpulseSource.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PositionConstraint.h"
#include "engine/render/TrailRenderer.h"
#include "match/ball/BallGearModels.h"
#include "match/ball/BallState.h"

class BallSplineController;
class KickEventData;
class WallHitInfo;

// The ball's state through a turn: on the kick spot at the turn's start, its visual spinning while it rides
// the spline, a free rigid body once the flight ends or the keeper or the wall deflects it, held in the
// keeper's hand on a catch; and the ball models of both players. Contacts reach it from the ball's collider
// (BallCollisionController) and the net's trigger (NetCollision). Main thread only: per-frame and physics
// step callbacks, contact callbacks and the events of GameplayCallbacks.
//
// The rigid body, its collider and the trail sit on the ball's visual (ballTransform), which hangs under the
// spin pivot while the ball rides the spline and leaves for the scene root when it turns free.
class BallPhysicsController : public engine::Behaviour {
public:
    // The pending response to a contact; cleared whenever the ball prepares for physics.
    struct BallCollisionData {
        bool CameraImpulse = false;
        bool Particles = false;
        float Force = 0.0f;
        engine::Vector3 Normal;
        bool ReflectCollision = false;
    };

    static constexpr const char* DefaultBallId = "Item_Gear_Ball_Starter";
    static constexpr const char* TrailColorProperty = "_BaseColor";

    // Scene data.
    engine::Ref<engine::TrailRenderer> trail;
    engine::Ref<engine::Transform> ballTransform;  // the visual
    engine::Ref<engine::Transform> rotationBone;   // spin pivot
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::ParticleSystem> effectAround, burningEffect, collisionParticles;
    engine::Ref<engine::CameraImpulseSource> impulseSource;
    std::shared_ptr<engine::Material> trailMaterial;  // its colour is the trail's base colour
    engine::Ref<engine::PositionConstraint> positionConstraint;
    float netCollisionLimitForce = 850.0f;
    float forwardSpeed = 400.0f;
    float sideSpeed = 200.0f;
    float trailFadeInDuration = 1.0f;
    float allowCollisionDetectionAfter = 0.5f;
    float reflectImpulseMultiplier = 9.5f;
    bool skipLowAngleWallCollision = true;
    float wallCollisionAngleLimit = 15.0f;
    float wallReflectionDampening = 1000.0f;
    std::shared_ptr<BallGearModels> gearData;  // none: only the default model shows
    engine::Ref<engine::GameObject> originalRendererRoot, playerBallRendererRoot, opponentBallRendererRoot;
    engine::Ref<BallSplineController> ballSplineController;

    // State.
    engine::Color trailColorCache;
    engine::MaterialPropertyBlock mpb;
    engine::Ref<engine::Transform> catchParent;
    BallCollisionData collisionData;
    float t = 0.0f;  // seconds of flight in Kick and AwaitingCatch
    bool CanDetectCollision = false;
    bool DummyWallHit = false;  // the ball touched the jumping dummy wall this shot (the keeper reads it)
    engine::Vector3 localSpinVector;  // degrees per second about the pivot's own axes

    ::BallState BallState() const { return ballState; }
    engine::Transform* BallTransform() const { return ballTransform.Get(); }

    // Turn set-up (OnPositionSelected): back on the spot, facing the goal, with the right model shown.
    void UpdateKickStartPosition(std::shared_ptr<KickEventData> kick);
    // Ball contact, right after the spline flight started.
    void SetKickStarted(const KickEventData& kick);
    // The keeper's action.
    void SetReadyForCatch(engine::Transform* catchParent);
    void OnBallCatchedByGoalkeeper();
    void OnBallHitByGoalKeeper();
    void DisableKinematicMovement();
    // The predicted wall contact has come (only while the ball rides its spline untouched).
    void OnBallHitWall(const WallHitInfo& wallHit, const KickEventData& kick);
    // The spline flight hands the ball over.
    void OnSplineSimulationEnded();
    void OnBallReachedPrediction(std::shared_ptr<KickEventData> kick);
    void OnBallCollisionWithObstacle(const engine::Collision& collision);
    void OnBallInteractionWithNet(float force);
    // Releases the ball from play; nothing in the match calls it.
    void SetOutOfPhysicBorders();

    void ResetState();
    void PrePhysicsSetup(int framesToRewind);
    void ActivatePhysics();
    void RotateBall(float step);
    engine::Routine TrailFadeIn();
    engine::Routine LoadBallVisualsOverride();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    engine::Vector3 FlightDirection() const;
    void ReleaseConstraints();
    void ApplyReflectImpulse();
    void StartTrailFade();
    void SetTrailColor(engine::Color color);
    engine::Routine PlaceBallModel(std::optional<std::string> ballId, engine::Ref<engine::GameObject> root);

    ::BallState ballState = ::BallState::ReadyForKick;
    engine::RoutineHandle trailFade_;
    engine::RoutineHandle visuals_;
};
