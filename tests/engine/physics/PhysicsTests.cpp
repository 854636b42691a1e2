/*
 * Runs the physics step and the scene queries on small scenes and checks what scripts, bodies and
 * callers see. Tests first build a Harness with a fixed step, then create objects through the Make
 * functions, step the harness, and compare positions, velocities and callback records. A Recorder
 * on an object stores the events sent to it, which is how enter, stay and exit counts and their
 * order become visible. Many tests turn gravity off after building the harness, so that paths can
 * be worked out from speed times step. The last scene is run twice to show that the simulation
 * repeats exactly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
constexpr float kBallRadius = 0.115f;

// Counts what the physics step sends to one object, and keeps the first contact.
class Recorder : public Behaviour {
public:
    // mostContacts is the largest contact count seen in a stay event; enter events do not feed it.
    int enters = 0, stays = 0, exits = 0, mostContacts = 0;
    int triggerEnters = 0, triggerStays = 0, triggerExits = 0;
    // Enter and exit events in order of arrival, with the other object's name. Stay events are
    // left out, so a whole pass through an object compares as two entries.
    std::vector<std::string> log;
    bool haveContact = false;
    ContactPoint first;
    Vector3 firstImpulse;

protected:
    void OnCollisionEnter(const Collision& collision) override {
        ++enters;
        log.push_back("enter " + collision.gameObject()->name());
        // Later enters leave the stored contact alone, so a bouncing ball still shows its first
        // impact.
        if (!haveContact && collision.contactCount() > 0) {
            haveContact = true;
            first = collision.GetContact(0);
            firstImpulse = collision.impulse();
        }
    }
    void OnCollisionStay(const Collision& collision) override {
        ++stays;
        if (collision.contactCount() > mostContacts) mostContacts = collision.contactCount();
    }
    void OnCollisionExit(const Collision& collision) override {
        ++exits;
        log.push_back("exit " + collision.gameObject()->name());
    }
    void OnTriggerEnter(Collider& other) override {
        ++triggerEnters;
        log.push_back("trigger enter " + other.gameObject()->name());
    }
    void OnTriggerStay(Collider&) override { ++triggerStays; }
    void OnTriggerExit(Collider& other) override {
        ++triggerExits;
        log.push_back("trigger exit " + other.gameObject()->name());
    }
};

// Plain pointers to one ball's object and components, for use while that object exists; nothing
// here destroys them.
struct Ball {
    GameObject* go;
    SphereCollider* collider;
    Rigidbody* body;
    Recorder* recorder;
};

// The defaults give a dynamic, discrete ball with gravity left as the body has it. A kinematic
// ball is moved by setting its transform.
Ball MakeBall(Vector3 position, bool kinematic = false,
              CollisionDetectionMode mode = CollisionDetectionMode::Discrete) {
    GameObject* go = GameObject::Create("Ball");
    go->SetTag("Ball");
    go->transform()->SetPosition(position);
    auto* collider = go->AddComponent<SphereCollider>();
    collider->SetRadius(kBallRadius);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetMass(0.43f);
    body->SetIsKinematic(kinematic);
    body->SetCollisionDetectionMode(mode);
    return {go, collider, body, go->AddComponent<Recorder>()};
}

// Sets the dynamic friction alone; the other material values stay at their defaults, and the
// bounce cases depend on the default bounciness.
GameObject* MakeGround(float friction = 0.6f) {
    GameObject* go = GameObject::Create("Ground");
    go->SetTag("FootballPitch");
    auto* plane = go->AddComponent<PlaneCollider>();
    PhysicMaterial surface;
    surface.dynamicFriction = friction;
    plane->SetMaterial(surface);
    return go;
}

// A goal post: a vertical capsule 0.06 m thick.
GameObject* MakePost(Vector3 position, const std::string& name = "Post") {
    GameObject* go = GameObject::Create(name);
    go->SetTag("Gates");
    go->transform()->SetPosition(position);
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.03f);
    // Callers put the post's centre at y = 1.22, half of this height.
    capsule->SetHeight(2.44f);
    go->AddComponent<Recorder>();
    return go;
}

GameObject* MakeBox(const std::string& name, Vector3 position, Vector3 size, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    go->AddComponent<Recorder>();
    return go;
}

class SettleTest : public ::testing::TestWithParam<CollisionDetectionMode> {};

// Runs the same drop in both detection modes, since sweeping must not change how a ball comes to
// rest.
TEST_P(SettleTest, SphereSettlesOnPlaneAndSleeps) {
    engine::testing::Harness harness(kStep);
    MakeGround();
    Ball ball = MakeBall({0.0f, 2.0f, 0.0f}, false, GetParam());
    PhysicMaterial bouncy;
    bouncy.bounciness = 0.8f;
    ball.collider->SetMaterial(bouncy);

    bool bounced = false;
    // 400 steps of 0.02 s are 8 s, which has to cover all the bounces as well as the time needed
    // to fall asleep.
    for (int i = 0; i < 400; ++i) {
        harness.Step();
        // Latched during the run, because the final state is rest and keeps no trace of the
        // rebound.
        if (ball.body->velocity().y > 1.0f) bounced = true;
    }
    EXPECT_TRUE(bounced) << "a bouncy ball dropped from 2 m comes back up";
    EXPECT_NEAR(ball.go->transform()->position().y, kBallRadius, 1e-4f);
    EXPECT_TRUE(ball.body->IsSleeping());
    EXPECT_EQ(ball.body->velocity(), Vector3::Zero());
    EXPECT_GE(ball.recorder->enters, 2);
    // Each bounce pairs an enter with an exit; the last enter has no exit because the ball stays
    // on the ground.
    EXPECT_EQ(ball.recorder->enters, ball.recorder->exits + 1) << "it rests in contact";
    ASSERT_TRUE(ball.recorder->haveContact);
    EXPECT_EQ(ball.recorder->first.normal, Vector3::Up());
    EXPECT_GT(ball.recorder->firstImpulse.y, 0.0f);
    EXPECT_EQ(ball.recorder->mostContacts, 1) << "one resting contact, not one per sweep";
    // Asleep, it sends no more stay events.
    int stays = ball.recorder->stays;
    // The count was taken once the ball was asleep, so 20 more frames must leave it unchanged even
    // though contact continues.
    harness.StepFrames(20);
    EXPECT_EQ(ball.recorder->stays, stays);
}

INSTANTIATE_TEST_SUITE_P(Modes, SettleTest,
                         ::testing::Values(CollisionDetectionMode::Discrete,
                                           CollisionDetectionMode::Continuous),
                         [](const auto& info) {
                             return info.param == CollisionDetectionMode::Discrete
                                        ? std::string("discrete")
                                        : std::string("continuous");
                         });

struct BounceCase {
    const char* name;
    float bounciness;
    float dropSpeed;
    float expectedRebound;  // upward speed just after the contact
};

void PrintTo(const BounceCase& c, std::ostream* os) {
    *os << c.name;
}

class BounceTest : public ::testing::TestWithParam<BounceCase> {};

// The rebound is bounciness times approach speed, so 0.5 at 10 m/s gives 5. Below a speed
// threshold the bounce is dropped altogether: 1.5 m/s gives 0 even with a bounciness of 1.
TEST_P(BounceTest, ReboundFollowsRestitutionAndThreshold) {
    const BounceCase& c = GetParam();
    engine::testing::Harness harness(kStep);
    Physics::SetGravity(Vector3::Zero());
    MakeGround();
    Ball ball = MakeBall({0.0f, 0.3f, 0.0f});
    PhysicMaterial material;
    material.bounciness = c.bounciness;
    // Maximum takes the larger of the two bounciness values, so the ball's own value decides. The
    // dead case therefore also needs the ground's default to be 0.
    material.bounceCombine = PhysicMaterialCombine::Maximum;
    ball.collider->SetMaterial(material);
    ball.body->SetVelocity({0.0f, -c.dropSpeed, 0.0f});
    // Stops at the first enter, so the velocity read next is the one just after the contact. The
    // gap is 0.3 - 0.115 = 0.185 m: one step at 10 m/s, seven at 1.5 m/s, well under the limit of
    // 100.
    harness.StepUntil([&] { return ball.recorder->enters > 0; }, 100);
    EXPECT_NEAR(ball.body->velocity().y, c.expectedRebound, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Restitution, BounceTest,
                         ::testing::Values(BounceCase{"elastic", 1.0f, 10.0f, 10.0f},
                                           BounceCase{"half", 0.5f, 10.0f, 5.0f},
                                           BounceCase{"dead", 0.0f, 10.0f, 0.0f},
                                           BounceCase{"below threshold", 1.0f, 1.5f, 0.0f}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

// A 40 m/s ball moves 0.8 m a step, further than a post and the ball together are thick.
struct PostCase {
    const char* name;
    CollisionDetectionMode mode;
    bool kinematic;
    // Compared with the touch distance of 0.145 m: 0 is head-on, 0.13 clips the side of the post.
    float offsetX;  // the ball's path beside the post's axis
    bool expectHit;
    Vector3 expectedNormal;  // on the ball, at the first touch
};

void PrintTo(const PostCase& c, std::ostream* os) {
    *os << c.name;
}

class PostTest : public ::testing::TestWithParam<PostCase> {};

// Discrete mode tests the end positions alone. From z = -2 the ball lands at -1.2, -0.4 and 0.4,
// and the last two are both more than 0.145 from the axis, so the post goes unnoticed. Continuous
// mode has to find the touch between them.
TEST_P(PostTest, FastBallAgainstThinPost) {
    const PostCase& c = GetParam();
    engine::testing::Harness harness(kStep);
    Physics::SetGravity(Vector3::Zero());
    GameObject* post = MakePost({0.0f, 1.22f, 0.0f});
    Ball ball = MakeBall({c.offsetX, 1.0f, -2.0f}, c.kinematic, c.mode);
    const Vector3 velocity(0.0f, 0.0f, 40.0f);
    if (!c.kinematic) ball.body->SetVelocity(velocity);

    for (int i = 0; i < 6; ++i) {
        // A kinematic ball is carried by hand before the step, by the same 0.8 m that the velocity
        // would give, so both kinds follow one path.
        if (c.kinematic)
            ball.go->transform()->SetPosition(ball.go->transform()->position() + velocity * kStep);
        harness.Step();
    }
    auto* postRecorder = post->GetComponent<Recorder>();
    // Six steps cover 4.8 m, which takes an unhindered ball to z = 2.8, past the 1.0 checked here.
    if (!c.expectHit) {
        EXPECT_EQ(ball.recorder->enters, 0);
        EXPECT_EQ(postRecorder->enters, 0);
        EXPECT_GT(ball.go->transform()->position().z, 1.0f) << "the ball flew on past the post";
        return;
    }
    EXPECT_EQ(ball.recorder->enters, 1);
    EXPECT_EQ(postRecorder->enters, 1) << "both objects hear of the contact";
    ASSERT_TRUE(ball.recorder->haveContact);
    EXPECT_NEAR(ball.recorder->first.normal.x, c.expectedNormal.x, 2e-3f);
    EXPECT_NEAR(ball.recorder->first.normal.y, c.expectedNormal.y, 2e-3f);
    EXPECT_NEAR(ball.recorder->first.normal.z, c.expectedNormal.z, 2e-3f);
    // Each object gets the normal pointing towards itself, so the two records are opposite.
    EXPECT_EQ(postRecorder->first.normal, -ball.recorder->first.normal);
    // The post does not change the motion of a kinematic ball, so the response checks below are
    // for dynamic balls.
    if (c.kinematic) return;
    EXPECT_LT(ball.body->velocity().z, 40.0f) << "the post took speed off the ball";
    if (c.offsetX == 0.0f) {
        EXPECT_LT(ball.go->transform()->position().z, 0.0f) << "the ball did not pass through";
    } else {
        EXPECT_GT(ball.body->velocity().x, 0.0f) << "a glancing touch turns the ball aside";
    }
}

// At the first touch the ball's centre is 0.145 m (ball and post radii) from the post's axis.
const float kTouch = kBallRadius + 0.03f;
// Less than kTouch, so the path still meets the post. At the touch the centre is sqrt(0.145² -
// 0.13²) = 0.064 m before the axis, which gives a normal of about (0.897, 0, -0.443).
const float kGlance = 0.13f;

INSTANTIATE_TEST_SUITE_P(
    Sweeps, PostTest,
    ::testing::Values(
        PostCase{
            "continuous head-on", CollisionDetectionMode::Continuous, false, 0.0f, true, {0.0f, 0.0f, -1.0f}},
        PostCase{"continuous glancing", CollisionDetectionMode::Continuous, false, kGlance, true,
                 Vector3(kGlance, 0.0f, -std::sqrt(kTouch* kTouch - kGlance * kGlance)) / kTouch},
        PostCase{"discrete passes", CollisionDetectionMode::Discrete, false, 0.0f, false, {}},
        PostCase{"kinematic continuous",
                 CollisionDetectionMode::Continuous,
                 true,
                 0.0f,
                 true,
                 {0.0f, 0.0f, -1.0f}},
        PostCase{"kinematic discrete passes", CollisionDetectionMode::Discrete, true, 0.0f, false, {}}),
    [](const auto& info) {
        // The hyphen of "head-on" has to go as well as the spaces, since GoogleTest rejects both
        // in a parameter name.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ' || ch == '-') ch = '_';
        return name;
    });

// The box reaches 0.25 m from its centre and the ball adds 0.115, so they overlap while the ball's
// z is within 0.365. In steps of 0.1 that is from -0.3 to 0.3, seven steps in a row, which must
// give a single enter and a single exit.
TEST(PhysicsTest, KinematicSphereThroughBoxEntersOnce) {
    engine::testing::Harness harness(kStep);
    // Rolling exactly on the ground is not an overlap: only the box is reported.
    MakeGround();
    GameObject* box = MakeBox("DummyWall", {0.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 0.5f});
    Ball ball = MakeBall({0.0f, kBallRadius, -2.0f}, true);
    for (int i = 0; i < 40; ++i) {
        ball.go->transform()->SetPosition({0.0f, kBallRadius, -2.0f + 0.1f * static_cast<float>(i)});
        harness.Step();
    }
    auto* wall = box->GetComponent<Recorder>();
    // Comparing the whole log also proves that the ground sent nothing, though the ball touches it
    // all the way.
    EXPECT_EQ(ball.recorder->log, (std::vector<std::string>{"enter DummyWall", "exit DummyWall"}));
    EXPECT_EQ(wall->log, (std::vector<std::string>{"enter Ball", "exit Ball"}));
    EXPECT_GT(ball.recorder->stays, 0);
    EXPECT_EQ(ball.recorder->firstImpulse, Vector3::Zero()) << "a kinematic body pushes nothing static";
    EXPECT_EQ(ball.recorder->first.normal, Vector3(0.0f, 0.0f, -1.0f));
}

// The net spans z = 2.5 to 3.5 and 60 frames at 10 m/s carry the ball 12 m, so it goes in and
// comes fully out on the other side.
TEST(PhysicsTest, TriggerEnterAndExitOnceOnBothSides) {
    engine::testing::Harness harness(kStep);
    Physics::SetGravity(Vector3::Zero());
    GameObject* net = MakeBox("Net", {0.0f, 1.0f, 3.0f}, {4.0f, 2.0f, 1.0f}, true);
    Ball ball = MakeBall({0.0f, 1.0f, 0.0f});
    ball.body->SetVelocity({0.0f, 0.0f, 10.0f});
    harness.StepFrames(60);
    auto* netRecorder = net->GetComponent<Recorder>();
    EXPECT_EQ(ball.recorder->log, (std::vector<std::string>{"trigger enter Net", "trigger exit Net"}));
    EXPECT_EQ(netRecorder->log, (std::vector<std::string>{"trigger enter Ball", "trigger exit Ball"}));
    EXPECT_GT(netRecorder->triggerStays, 0);
    EXPECT_NEAR(ball.body->velocity().z, 10.0f, 1e-4f) << "a trigger never pushes";
}

// In one step the ball goes from z = -0.5 to 0.3, while it overlaps the line only within 0.125 of
// z = 0. No end position touches it, so the enter must come from the sweep, and an exit must still
// follow.
TEST(PhysicsTest, FastContinuousBallStillEntersThinTrigger) {
    engine::testing::Harness harness(kStep);
    Physics::SetGravity(Vector3::Zero());
    GameObject* line = MakeBox("Line", {0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 0.02f}, true);
    Ball ball = MakeBall({0.0f, 1.0f, -0.5f}, false, CollisionDetectionMode::Continuous);
    ball.body->SetVelocity({0.0f, 0.0f, 40.0f});
    harness.StepFrames(4);
    EXPECT_EQ(line->GetComponent<Recorder>()->log,
              (std::vector<std::string>{"trigger enter Ball", "trigger exit Ball"}));
}

// Both objects share the origin and neither moves, so switching the box off and on is the sole
// cause of the events. Each change shows up in the callbacks after the next step.
TEST(PhysicsTest, SwitchedOffColliderEndsItsPairsAndLeavesQueries) {
    engine::testing::Harness harness(kStep);
    GameObject* box = MakeBox("Box", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, true);
    Ball ball = MakeBall({0.0f, 0.0f, 0.0f}, true);
    harness.Step();
    EXPECT_EQ(ball.recorder->triggerEnters, 1);
    box->SetActive(false);
    harness.Step();
    EXPECT_EQ(ball.recorder->triggerExits, 1);
    // The inactive box is gone from the query; the ball counts because its own collider stays
    // active.
    EXPECT_TRUE(Physics::OverlapSphere(Vector3::Zero(), 0.1f).size() == 1u) << "only the ball is left";
    box->SetActive(true);
    harness.Step();
    EXPECT_EQ(ball.recorder->triggerEnters, 2);
}

// The wall carries the Recorder from MakeBox, a second one, a disabled one and the Destroyer. Both
// enabled recorders must count the hit, and the disabled one must stay at zero.
TEST(PhysicsTest, EventsReachEveryEnabledScriptAndSurviveDestruction) {
    engine::testing::Harness harness(kStep);
    Physics::SetGravity(Vector3::Zero());
    GameObject* wall = MakeBox("Wall", {0.0f, 0.0f, 1.0f}, {2.0f, 2.0f, 0.2f});
    auto* second = wall->AddComponent<Recorder>();
    auto* off = wall->AddComponent<Recorder>();
    off->SetEnabled(false);
    // The first script on the wall destroys the ball at once; later scripts still run safely.
    struct Destroyer : public Behaviour {
        // Removes the other object in the middle of event delivery, without waiting for the step
        // to end.
        void OnCollisionEnter(const Collision& collision) override {
            DestroyImmediate(collision.gameObject());
        }
    };
    wall->AddComponent<Destroyer>();
    Ball ball = MakeBall({0.0f, 0.0f, 0.0f});
    ball.body->SetVelocity({0.0f, 0.0f, 10.0f});
    // The ball needs about 0.785 m to reach the wall, four steps at 0.2 m. After this its pointers
    // must not be used, so the checks read the wall's scripts alone.
    harness.StepFrames(10);
    EXPECT_EQ(wall->GetComponent<Recorder>()->enters, 1);
    EXPECT_EQ(second->enters, 1);
    EXPECT_EQ(off->enters, 0);
    EXPECT_EQ(wall->GetComponent<Recorder>()->exits, 0) << "no exit names a destroyed collider";
}

// Far is created before Near, so creation order and distance order differ and the lists show which
// one is used. From the origin the near faces are at 1.5 (Near), 2.5 (Trigger), 3.5 (Hidden) and
// 4.5 (Far).
TEST(PhysicsTest, QueriesFilterByMaskAndListInCreationOrder) {
    engine::testing::Harness harness(kStep);
    GameObject* far = MakeBox("Far", {0.0f, 0.0f, 5.0f}, {1.0f, 1.0f, 1.0f});
    far->SetLayer(8);
    GameObject* near = MakeBox("Near", {0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 1.0f});
    near->SetLayer(9);
    GameObject* trigger = MakeBox("Trigger", {0.0f, 0.0f, 3.0f}, {1.0f, 1.0f, 1.0f}, true);
    trigger->SetLayer(8);
    GameObject* hidden = MakeBox("Hidden", {0.0f, 0.0f, 4.0f}, {1.0f, 1.0f, 1.0f});
    hidden->SetActive(false);

    auto names = [](const std::vector<Collider*>& colliders) {
        std::vector<std::string> out;
        for (Collider* c : colliders) out.push_back(c->gameObject()->name());
        return out;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(Physics::OverlapSphere({0.0f, 0.0f, 3.5f}, 2.0f)), (Names{"Far", "Near", "Trigger"}));
    // The mask has one bit per layer: 1 << 8 keeps Far and Trigger and drops Near on layer 9.
    EXPECT_EQ(names(Physics::OverlapSphere({0.0f, 0.0f, 3.5f}, 2.0f, 1 << 8)), (Names{"Far", "Trigger"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0.0f, 0.0f, 3.5f}, 2.0f, LayerMask::AllLayers,
                                           QueryTriggerInteraction::Ignore)),
              (Names{"Far", "Near"}));
    // The sphere ends at z = 1.3, and the nearest face is at 1.5.
    EXPECT_TRUE(Physics::OverlapSphere({0.0f, 0.0f, 1.0f}, 0.3f).empty()) << "short of the nearest box";

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit));
    EXPECT_EQ(hit.collider->gameObject(), near);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
    EXPECT_EQ(hit.normal, Vector3::Back());
    EXPECT_EQ(hit.point, Vector3(0.0f, 0.0f, 1.5f));
    // With Near masked out, the trigger at 2.5 is the closest; ignoring triggers as well leaves
    // Far.
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit, 100.0f, 1 << 8));
    EXPECT_EQ(hit.collider->gameObject(), trigger);
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), hit, 100.0f, 1 << 8,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), far);
    EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Forward(), 1.4f)) << "too short";
    EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Zero())) << "no direction";
    // Near is the sole object on layer 9 and the ray starts at its centre, so there is nothing
    // else to hit.
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 2.0f}, Vector3::Back(), 10.0f, 1 << 9)) << "starts inside";

    std::vector<std::string> all;
    for (const RaycastHit& h : Physics::RaycastAll(Vector3::Zero(), Vector3::Forward()))
        all.push_back(h.collider->gameObject()->name());
    // RaycastAll lists its hits in creation order, not by distance; callers that want the nearest
    // must look for it.
    EXPECT_EQ(all, (Names{"Far", "Near", "Trigger"}));

    // Changes the default for queries that name no trigger rule. An explicit Collide or Ignore
    // still wins, as the last check shows.
    PhysicsWorld::Current().SetQueriesHitTriggers(false);
    EXPECT_EQ(names(Physics::OverlapSphere({0.0f, 0.0f, 3.5f}, 2.0f)), (Names{"Far", "Near"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0.0f, 0.0f, 3.5f}, 2.0f, LayerMask::AllLayers,
                                           QueryTriggerInteraction::Collide)),
              (Names{"Far", "Near", "Trigger"}));
}

// Distances run to the surface: 5 - 0.5 = 4.5 for the sphere and 5 - 0.03 = 4.97 for the post.
TEST(PhysicsTest, RaycastMeetsEveryShapeOnItsSurface) {
    engine::testing::Harness harness(kStep);
    MakeGround();
    GameObject* sphere = GameObject::Create("Sphere");
    sphere->transform()->SetPosition({5.0f, 1.0f, 0.0f});
    sphere->AddComponent<SphereCollider>()->SetRadius(0.5f);
    GameObject* capsule = MakePost({-5.0f, 1.22f, 0.0f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.0f, 1.0f, 0.0f}, Vector3::Right(), hit));
    EXPECT_EQ(hit.collider->gameObject(), sphere);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_EQ(hit.normal, Vector3::Left());
    ASSERT_TRUE(Physics::Raycast({0.0f, 1.0f, 0.0f}, Vector3::Left(), hit));
    EXPECT_EQ(hit.collider->gameObject(), capsule);
    EXPECT_NEAR(hit.distance, 4.97f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 1.0f}, hit));
    EXPECT_EQ(hit.collider->CompareTag("FootballPitch"), true);
    // The direction passed in has length root 2, yet the distance is in metres, about 14.14.
    // Without normalising, the drop of 10 m would read as 10.
    EXPECT_NEAR(hit.distance, 10.0f * std::sqrt(2.0f), 1e-3f);
    EXPECT_EQ(hit.normal, Vector3::Up());
    EXPECT_FALSE(Physics::Raycast({0.0f, -1.0f, 0.0f}, Vector3::Down())) << "from under the ground";
}

// Three balls 3 m apart share one run of 25 frames, or 0.5 s, and do not touch each other.
TEST(PhysicsTest, FrozenAxesKinematicAndClampedSpin) {
    engine::testing::Harness harness(kStep);
    Ball held = MakeBall({0.0f, 1.0f, 0.0f});
    held.body->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    // The upward 3 m/s must vanish with the frozen axis, and gravity must not act on it either,
    // while 1 m/s along x still gives 0.5 m.
    held.body->SetVelocity({1.0f, 3.0f, 0.0f});
    held.body->AddTorque({0.0f, 100.0f, 0.0f}, ForceMode::Impulse);
    Ball kinematic = MakeBall({3.0f, 1.0f, 0.0f}, true);
    kinematic.body->AddForce({0.0f, 100.0f, 0.0f}, ForceMode::Impulse);
    Ball spun = MakeBall({-3.0f, 1.0f, 0.0f});
    spun.body->SetUseGravity(false);
    // Without drag the spin stays at the limit, so the final reading shows the clamp and nothing
    // else.
    spun.body->SetAngularDrag(0.0f);
    // An angular impulse far beyond the limit, as a struck ball gets.
    spun.body->AddTorque({10000.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    harness.StepFrames(25);
    EXPECT_FLOAT_EQ(held.go->transform()->position().y, 1.0f);
    EXPECT_NEAR(held.go->transform()->position().x, 0.5f, 1e-4f);
    EXPECT_EQ(held.body->angularVelocity(), Vector3::Zero());
    EXPECT_EQ(kinematic.go->transform()->position(), Vector3(3.0f, 1.0f, 0.0f));
    // With the ball's moment of about 0.00227, the impulse alone would give over four million
    // rad/s; 7 is the default limit.
    EXPECT_NEAR(spun.body->angularVelocity().magnitude(), 7.0f, 1e-3f);
    EXPECT_GT(spun.body->angularVelocity().x, 0.0f);
}

TEST(PhysicsTest, FrictionTurnsSlidingIntoRollingUpToTheSpinLimit) {
    engine::testing::Harness harness(kStep);
    MakeGround(0.8f);
    Ball free = MakeBall({0.0f, kBallRadius, 0.0f});
    // Rolling at 3.57 m/s needs about 31 rad/s, far above the default limit, so the limit is
    // raised to keep it out of the result.
    free.body->SetMaxAngularVelocity(100.0f);
    free.body->SetAngularDrag(0.0f);
    free.body->SetVelocity({0.0f, 0.0f, 5.0f});
    // With the default limit of 7 rad/s the ball cannot roll faster than 7 r and slides down to it.
    Ball clamped = MakeBall({2.0f, kBallRadius, 0.0f});
    clamped.body->SetAngularDrag(0.0f);
    clamped.body->SetVelocity({0.0f, 0.0f, 5.0f});
    // One second in all. In that time the clamped ball has to lose about 4.2 m/s to reach 7 *
    // 0.115 = 0.805, so much lower friction would end the test before it settles.
    harness.StepFrames(50);
    float v = free.body->velocity().z;
    float w = free.body->angularVelocity().x;
    // A solid ball that starts sliding rolls on at 5/7 of its speed.
    EXPECT_NEAR(v, 5.0f * 5.0f / 7.0f, 0.05f);
    EXPECT_NEAR(w * kBallRadius, v, 1e-3f) << "rolling without slipping: spin about +x rolls towards +z";
    EXPECT_NEAR(clamped.body->velocity().z, 7.0f * kBallRadius, 1e-3f);
}

// No step is run: the mass values must be up to date as soon as a collider has changed.
TEST(PhysicsTest, CentreOfMassFollowsColliders) {
    engine::testing::Harness harness(kStep);
    GameObject* go = GameObject::Create("Body");
    auto* body = go->AddComponent<Rigidbody>();
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->SetCenter({0.0f, 1.0f, 0.0f});
    sphere->SetRadius(0.5f);
    EXPECT_EQ(body->centerOfMass(), Vector3(0.0f, 1.0f, 0.0f));
    // A value set by hand replaces the computed one until ResetCenterOfMass brings the
    // collider-based one back.
    body->SetCenterOfMass({0.0f, 0.0f, 2.0f});
    EXPECT_EQ(body->centerOfMass(), Vector3(0.0f, 0.0f, 2.0f));
    body->ResetCenterOfMass();
    EXPECT_EQ(body->centerOfMass(), Vector3(0.0f, 1.0f, 0.0f));
    // A solid sphere has 2/5 m r², here with r² = 0.25. It is taken about the centre of mass;
    // about the object's origin, 1 m away, it would be larger by the mass times 1.
    float moment = 0.4f * body->mass() * 0.25f;
    EXPECT_NEAR(body->inertiaTensor().x, moment, 1e-6f);
}

TEST(PhysicsTest, ChildCollidersMoveWithTheirBodyAndTellItsObject) {
    engine::testing::Harness harness(kStep);
    Physics::SetGravity(Vector3::Zero());
    // A kinematic keeper with a box hand on a child object sweeps into a resting ball and a trigger.
    GameObject* keeper = GameObject::Create("Keeper");
    auto* keeperBody = keeper->AddComponent<Rigidbody>();
    keeperBody->SetIsKinematic(true);
    auto* keeperLog = keeper->AddComponent<Recorder>();
    GameObject* hand = GameObject::Create("Hand", keeper->transform());
    hand->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto* handBox = hand->AddComponent<BoxCollider>();
    handBox->SetSize({0.3f, 0.3f, 0.3f});
    auto* handLog = hand->AddComponent<Recorder>();
    // The hand has no body of its own, so its collider belongs to the body on its parent.
    EXPECT_EQ(handBox->attachedRigidbody(), keeperBody);

    Ball ball = MakeBall({1.0f, 1.0f, 0.0f});
    GameObject* zone = MakeBox("Zone", {-1.0f, 1.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, true);
    // The keeper moves 0.1 m a step, or 5 m/s. The hand's front is 0.15 m ahead of it and the
    // ball's near side is at x = 0.885, so they first overlap at i = 8.
    for (int i = 1; i <= 10; ++i) {
        keeper->transform()->SetPosition({0.1f * static_cast<float>(i), 0.0f, 0.0f});
        harness.Step();
    }
    EXPECT_GT(ball.body->velocity().x, 0.5f) << "the moving hand pushed the ball along";
    EXPECT_EQ(handLog->enters, 1);
    EXPECT_EQ(keeperLog->enters, 1) << "the body's object hears its child's contact";
    EXPECT_EQ(ball.recorder->enters, 1);

    // Back through the trigger: box against box.
    for (int i = 1; i <= 30; ++i) {
        // Ends at x = -2, where the hand reaches to -1.85 and is clear of the zone, whose far side
        // is at -1.25.
        keeper->transform()->SetPosition({1.0f - 0.1f * static_cast<float>(i), 0.0f, 0.0f});
        harness.Step();
    }
    // The zone hears the name of the collider's own object, Hand, not that of the body's object.
    EXPECT_EQ(zone->GetComponent<Recorder>()->log,
              (std::vector<std::string>{"trigger enter Hand", "trigger exit Hand"}));
    EXPECT_EQ(keeperLog->triggerEnters, 1);
}

// A busy scene: balls with spin bouncing among posts, boxes and the ground.
std::vector<std::uint32_t> RunScene() {
    // Local to the function, so the first run's harness is gone before the second run builds its
    // own.
    engine::testing::Harness harness(kStep);
    MakeGround(0.5f);
    MakePost({-1.0f, 1.22f, 6.0f});
    MakePost({1.0f, 1.22f, 6.0f});
    MakeBox("Wall", {0.3f, 0.9f, 3.0f}, {1.2f, 1.8f, 0.4f});
    std::vector<Ball> balls;
    // The balls differ in place, speed, spin, bounciness and mode, and they alternate between
    // discrete and continuous, so both paths through the step take part in the comparison.
    for (int i = 0; i < 4; ++i) {
        float f = static_cast<float>(i);
        Ball ball = MakeBall({-0.6f + 0.4f * f, 0.5f + 0.3f * f, 0.0f}, false,
                             i % 2 ? CollisionDetectionMode::Continuous : CollisionDetectionMode::Discrete);
        PhysicMaterial m;
        m.bounciness = 0.3f + 0.1f * f;
        ball.collider->SetMaterial(m);
        ball.body->SetVelocity({0.5f - 0.3f * f, 4.0f, 12.0f + 4.0f * f});
        ball.body->AddTorque({3.0f, 1.0f * f, -2.0f}, ForceMode::VelocityChange);
        balls.push_back(ball);
    }
    std::vector<std::uint32_t> bits;
    for (int i = 0; i < 1000; ++i) {
        harness.Step();
        for (const Ball& ball : balls) {
            Vector3 p = ball.go->transform()->position();
            Vector3 v = ball.body->velocity();
            for (float f : {p.x, p.y, p.z, v.x, v.y, v.z}) {
                std::uint32_t word;
                // Copies the raw bits, because comparing floats would treat 0 and -0 as equal and
                // a NaN as different from itself.
                std::memcpy(&word, &f, sizeof word);
                bits.push_back(word);
            }
        }
    }
    return bits;
}

// Each run yields 1000 steps of 4 balls with 6 floats, 24000 words. One differing bit fails the
// test, so nothing in the step may depend on addresses, unordered iteration or state left over
// from the first run.
TEST(PhysicsTest, ThousandStepsTwiceAreBitIdentical) {
    std::vector<std::uint32_t> first = RunScene();
    std::vector<std::uint32_t> second = RunScene();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second);
}

}  // namespace
