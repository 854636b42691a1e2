/*
 * Turns the ball's JSON document into checked Data and assembles the ball from it. FromJson reads
 * the values and refuses bad ones, and LoadShipped runs the shipped document through it. Build
 * then creates two separate object trees, the flight spline and the ball, and links their
 * controllers in both directions. Both trees stay inactive while components are added and fields
 * set, and are switched on only at the end.
 */
#include "scenes/match/BallBuilder.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/CameraImpulseSource.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PositionConstraint.h"
#include "engine/render/TrailRenderer.h"
#include "engine/spline/Spline.h"
#include "frame/spine/ContentPaths.h"
#include "match/ball/BallCollisionController.h"
#include "match/ball/BallPhysicsController.h"
#include "match/ball/BallSplineController.h"
#include "match/ball/RigidbodyHelper.h"
#include "match/config/ConfigReader.h"
#include "match/config/MatchCurves.h"
#include "scenes/match/StandInBallGearModels.h"

namespace {

using engine::GameObject;

void ReadPhysics(ConfigReader& reader, BallBuilder::Data& d) {
    reader.Float("netCollisionLimitForce", d.netCollisionLimitForce)
        .Float("forwardSpeed", d.forwardSpeed)
        .Float("sideSpeed", d.sideSpeed)
        .Float("trailFadeInDuration", d.trailFadeInDuration)
        .Float("allowCollisionDetectionAfter", d.allowCollisionDetectionAfter)
        .Float("reflectImpulseMultiplier", d.reflectImpulseMultiplier)
        .Bool("skipLowAngleWallCollision", d.skipLowAngleWallCollision)
        .Float("wallCollisionAngleLimit", d.wallCollisionAngleLimit)
        .Float("wallReflectionDampening", d.wallReflectionDampening);
}

// Creates a one-shot effect that stays silent until it is played. Without turning off play on
// awake, all the ball's effects would start when Build activates the root.
engine::ParticleSystem* Effect(const char* name, engine::Transform* parent) {
    auto* effect = GameObject::Create(name, parent)->AddComponent<engine::ParticleSystem>();
    effect->SetPlayOnAwake(false);
    effect->SetLoop(false);
    effect->SetDuration(0.5f);
    return effect;
}

GameObject* ModelRoot(const char* name, engine::Transform* parent) {
    return GameObject::Create(name, parent);
}

}  // namespace

std::optional<BallBuilder::Data> BallBuilder::FromJson(const nlohmann::json& document,
                                                       const MatchCurves& curves, std::string& error) {
    // The reader reports through this same string, so a message left from an earlier call must not
    // survive into this one.
    error.clear();
    Data d;
    // The colour arrives as text and is parsed only after the whole document has been read, so it
    // needs a holder outside the lambda.
    std::string trailColor;
    ConfigReader reader(document, "Ball", error);
    reader.Float("radius", d.radius)
        .Float("mass", d.mass)
        .Float("drag", d.drag)
        .Float("angularDrag", d.angularDrag)
        .Float("bounciness", d.bounciness)
        .Float("friction", d.friction)
        .Float("maxAngularVelocity", d.maxAngularVelocity)
        .Object("physics", [&d](ConfigReader& r) { ReadPhysics(r, d); })
        .Object("spline",
                [&d, &curves](ConfigReader& r) {
                    // The document holds curve names, not curves; they are looked up in the given
                    // table, which is why the lambda captures it.
                    r.Float("speedToDistanceMultiplier", d.speedToDistanceMultiplier)
                        .Bool("smoothRotation", d.smoothRotation)
                        .Float("rotationSpeed", d.rotationSpeed)
                        .Curve("speedCurveUp", curves, d.speedCurveUp)
                        .Curve("speedCurveDown", curves, d.speedCurveDown);
                })
        .Object("trail", [&d, &trailColor](ConfigReader& r) {
            r.Float("time", d.trailTime)
                .Float("width", d.trailWidth)
                .Float("minVertexDistance", d.trailMinVertexDistance)
                .Text("color", trailColor);
        });
    // Comes before the checks below, so they only judge values from a document that was read
    // without errors.
    if (!reader.Finish()) return std::nullopt;
    // An empty text skips the parsing and leaves the default white in place; a text that does not
    // parse refuses the whole document.
    if (!trailColor.empty() && !engine::Color::TryParseHtmlString(trailColor, d.trailColor)) {
        error = "Ball.trail.color: expected #RRGGBB or #RRGGBBAA";
        return std::nullopt;
    }
    // Written as "not above 0" rather than "0 or less", so that a NaN is refused too. A mass of
    // 0.43 passes, while 0 and -1 do not.
    if (!(d.radius > 0.0f) || !(d.mass > 0.0f)) {
        error = "Ball: the radius and the mass must be above 0";
        return std::nullopt;
    }
    return d;
}

std::optional<BallBuilder::Data> BallBuilder::LoadShipped(std::string& error) {
    // FromJson is passed in as the parser, so the shipped document meets the same checks as one
    // handed in directly.
    return MatchCurves::LoadShippedWithCurves<Data>(DefaultPath, "Ball", error, FromJson);
}

BallController* BallBuilder::Build(const Data& d, std::shared_ptr<BallGearModels> gearModels) {
    // The spline's object stays at the world origin: its coordinates are world coordinates.
    GameObject* path = GameObject::Create("BallSpline");
    // Inactive from here on, so the components added below do not awake before their fields are
    // set.
    path->SetActive(false);
    path->AddComponent<engine::Spline>();
    auto* spline = path->AddComponent<BallSplineController>();
    spline->speedToDistanceMultiplier = d.speedToDistanceMultiplier;
    spline->smoothRotation = d.smoothRotation;
    spline->rotationSpeed = d.rotationSpeed;
    spline->speedCurveUp = d.speedCurveUp;
    spline->speedCurveDown = d.speedCurveDown;
    // Both helper transforms are children of the path, which stays at the origin, so their local
    // positions are world positions as well.
    spline->pathRotation = GameObject::Create("PathRotation", path->transform())->transform();
    spline->ballDestinationGatePlane =
        GameObject::Create("BallDestinationGatePlane", path->transform())->transform();

    GameObject* root = GameObject::Create("Ball");
    root->SetActive(false);
    // Lifts the centre by one radius so that the ball rests on the height 0: with a radius of
    // 0.115 the centre is at 0.115 and the lowest point at 0.
    root->transform()->SetPosition({0.0f, d.radius, 0.0f});
    auto* ball = root->AddComponent<BallController>();
    auto* physics = root->AddComponent<BallPhysicsController>();
    auto* constraint = root->AddComponent<engine::PositionConstraint>();
    auto* impulse = root->AddComponent<engine::CameraImpulseSource>();
    // Sits between the root and the visual, so the ball can spin by turning the bone while the
    // root, with its constraint and impulse source, keeps its own rotation.
    GameObject* bone = GameObject::Create("RotationBone", root->transform());

    GameObject* visual = GameObject::Create("BallVisual", bone->transform());
    // The tag goes on the visual because the collider and the rigid body are there; a contact
    // finds this object, not the root.
    visual->SetTag("Ball");
    visual->AddComponent<engine::SphereCollider>()->SetRadius(d.radius);
    auto* body = visual->AddComponent<engine::Rigidbody>();
    body->SetMass(d.mass);
    body->SetDrag(d.drag);
    body->SetAngularDrag(d.angularDrag);
    body->SetMaxAngularVelocity(d.maxAngularVelocity);
    // The ball starts under script control: gravity and forces do not move it until the body is
    // made non-kinematic.
    body->SetIsKinematic(true);
    // Swept, so frame and wall contacts register at shot speed, on the spline and free alike.
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    engine::PhysicMaterial surface;
    surface.bounciness = d.bounciness;
    surface.dynamicFriction = d.friction;
    visual->GetComponent<engine::SphereCollider>()->SetMaterial(surface);
    visual->AddComponent<RigidbodyHelper>();
    // Contacts arrive on the object with the collider, while the ball's physics state lives on the
    // root; this pointer joins the two.
    visual->AddComponent<BallCollisionController>()->ballPhysicsController = physics;
    auto* trail = visual->AddComponent<engine::TrailRenderer>();
    trail->SetTime(d.trailTime);
    trail->SetWidthMultiplier(d.trailWidth);
    trail->SetMinVertexDistance(d.trailMinVertexDistance);
    engine::Material trailLook("BallTrail");
    trailLook.SetColor(d.trailColor);
    trail->SetMaterial(trailLook);

    GameObject* original = ModelRoot("OriginalRenderer", visual->transform());
    // The template has to be registered before the next line can instantiate it by name. Each
    // Build repeats the registration, so callers need no setup of their own.
    StandInBallGearModels::RegisterTemplate();
    engine::Templates::Instantiate(StandInBallGearModels::StarterBallTemplate, original->transform());

    physics->trail = trail;
    physics->ballTransform = visual->transform();
    physics->rotationBone = bone->transform();
    physics->rb = body;
    physics->effectAround = Effect("EffectAround", visual->transform());
    physics->burningEffect = Effect("BurningEffect", visual->transform());
    physics->collisionParticles = Effect("CollisionParticles", visual->transform());
    physics->impulseSource = impulse;
    // Read back from the trail rather than taken from trailLook, which is a local and ends with
    // this function.
    physics->trailMaterial = trail->sharedMaterial();
    physics->positionConstraint = constraint;
    physics->netCollisionLimitForce = d.netCollisionLimitForce;
    physics->forwardSpeed = d.forwardSpeed;
    physics->sideSpeed = d.sideSpeed;
    physics->trailFadeInDuration = d.trailFadeInDuration;
    physics->allowCollisionDetectionAfter = d.allowCollisionDetectionAfter;
    physics->reflectImpulseMultiplier = d.reflectImpulseMultiplier;
    physics->skipLowAngleWallCollision = d.skipLowAngleWallCollision;
    physics->wallCollisionAngleLimit = d.wallCollisionAngleLimit;
    physics->wallReflectionDampening = d.wallReflectionDampening;
    // The last use of the parameter, so the shared pointer is moved. It may be null, in which case
    // the starter ball created above is the model that shows.
    physics->gearData = std::move(gearModels);
    physics->originalRendererRoot = original;
    // This root and the opponent's are left empty here; only the original root already holds a
    // model.
    physics->playerBallRendererRoot = ModelRoot("PlayerBall", visual->transform());
    physics->opponentBallRendererRoot = ModelRoot("OpponentBall", visual->transform());
    physics->ballSplineController = spline;

    // The spline moves the root, and the bone, visual, collider and trail come along as its
    // descendants. Making the visual the follower would separate it from the root.
    spline->Follower = root->transform();
    spline->ballPhysicsController = physics;
    ball->physicsController = physics;
    ball->splineController = spline;

    // The path is activated first, so the spline and its controller are awake before the ball's
    // components, which hold pointers to them. All the links above must be set by this point.
    path->SetActive(true);
    root->SetActive(true);
    return ball;
}
