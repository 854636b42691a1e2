// Cost of one physics step of the free ball among the colliders of a free-kick scene.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/Harness.h"

namespace {

using namespace engine;

// Positions are scene coordinates even under a parent: the keeper's parts repeat its own z of
// 19.5. An axis of 1 stands the capsule upright (the posts), 0 lays it along x (the crossbar).
GameObject* Capsule(const char* name, Vector3 position, float radius, float height, int axis,
                    Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(position);
    auto* c = go->AddComponent<CapsuleCollider>();
    c->SetRadius(radius);
    c->SetHeight(height);
    c->SetDirection(axis);
    return go;
}

GameObject* Box(const char* name, Vector3 position, Vector3 size, bool trigger) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* b = go->AddComponent<BoxCollider>();
    b->SetSize(size);
    b->SetIsTrigger(trigger);
    return go;
}

// Adds 19 colliders: the ground, 3 for the goal frame, 4 for the net, 6 for the wall and 5 for the
// keeper. The keeper alone gets a Rigidbody; its parts are children without one of their own.
void BuildScene() {
    GameObject::Create("Ground")->AddComponent<PlaneCollider>();
    // The goal: posts, crossbar and the net's trigger boxes.
    Capsule("PostLeft", {-3.66f, 1.22f, 20.0f}, 0.06f, 2.44f, 1);
    Capsule("PostRight", {3.66f, 1.22f, 20.0f}, 0.06f, 2.44f, 1);
    Capsule("Crossbar", {0.0f, 2.44f, 20.0f}, 0.06f, 7.32f, 0);
    Box("NetBack", {0.0f, 1.22f, 22.0f}, {7.32f, 2.44f, 0.2f}, true);
    Box("NetLeft", {-3.7f, 1.22f, 21.0f}, {0.2f, 2.44f, 2.0f}, true);
    Box("NetRight", {3.7f, 1.22f, 21.0f}, {0.2f, 2.44f, 2.0f}, true);
    Box("NetTop", {0.0f, 2.5f, 21.0f}, {7.32f, 0.2f, 2.0f}, true);
    // The wall: six dummies, capsules and boxes.
    for (int i = 0; i < 6; ++i) {
        // Centres run from -1.5 to 1.5 in steps of 0.6, so shapes 0.5 wide stand 0.1 apart.
        float x = -1.5f + 0.6f * static_cast<float>(i);
        if (i % 2 == 0) {
            Capsule("Dummy", {x, 0.9f, 9.15f}, 0.25f, 1.8f, 1);
        } else {
            Box("Dummy", {x, 0.9f, 9.15f}, {0.5f, 1.8f, 0.3f}, false);
        }
    }
    // The keeper: a kinematic body of a few capsules and spheres.
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->transform()->SetPosition({0.0f, 0.0f, 19.5f});
    keeper->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Capsule("Body", {0.0f, 1.0f, 19.5f}, 0.25f, 1.2f, 1, keeper->transform());
    Capsule("ArmLeft", {-0.5f, 1.5f, 19.5f}, 0.08f, 0.7f, 0, keeper->transform());
    Capsule("ArmRight", {0.5f, 1.5f, 19.5f}, 0.08f, 0.7f, 0, keeper->transform());
    for (float x : {-0.9f, 0.9f}) {
        GameObject* hand = GameObject::Create("Hand", keeper->transform());
        hand->transform()->SetPosition({x, 1.5f, 19.5f});
        hand->AddComponent<SphereCollider>()->SetRadius(0.1f);
    }
}

void BM_FreeBallPhysicsStep(benchmark::State& state) {
    engine::testing::Harness harness(0.02f);
    BuildScene();
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<SphereCollider>()->SetRadius(0.115f);
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetMass(0.43f);
    // At 25 m/s the ball covers 0.5 m in a 0.02 s step, more than its own 0.23 m diameter and far
    // more than a 0.12 m post, so testing end positions alone could miss a hit.
    body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    PhysicsWorld& world = PhysicsWorld::Current();
    // The loop below calls Simulate itself; a world that also stepped on its own would move the
    // ball outside the measurement.
    world.SetAutoSimulation(false);
    // One frame before the timed loop, so that work the new objects do on their first frame is not
    // measured.
    harness.Step();

    int step = 0;
    for (auto _ : state) {
        // A fresh shot every two seconds: over the wall, at the goal, then bouncing about.
        if (step++ % 100 == 0) {
            // The height equals the ball's radius, so it starts touching the ground. Velocity and
            // spin are overwritten too, or the last shot's motion would carry into this one.
            ball->transform()->SetPosition({0.4f, 0.115f, 0.0f});
            body->SetVelocity({1.0f, 6.5f, 25.0f});
            body->SetAngularVelocity({5.0f, 2.0f, 0.0f});
        }
        world.Simulate(0.02f);
    }
    // One item is one step, so the reported items per second are physics steps per second.
    state.SetItemsProcessed(state.iterations());
    state.counters["colliders"] = static_cast<double>(world.colliderCount());
}
BENCHMARK(BM_FreeBallPhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
