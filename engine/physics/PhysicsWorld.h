#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;

// The physics of one runtime: the enabled colliders and bodies, the step and the queries.
//
// The step runs once per fixed step, after FixedUpdate (the runtime's physics hook), with the fixed step
// length. It is deterministic: one thread, every list in creation order, fixed iteration counts, no
// unordered containers. In order it: reads every body's transform (a kinematic body's move since the last
// step becomes its velocity); integrates gravity, pushes and drag of awake dynamic bodies; moves them (a
// continuous body sweeps its spheres and stops at the first touch, bounces and goes on, up to four times a
// step); finds the touching pairs; solves their velocities (restitution above bounceThreshold, friction,
// with the bodies' solver iterations); pushes bodies out of overlaps; applies frozen axes; lets quiet
// bodies sleep; writes the transforms; and then sends the contact and trigger events to both objects.
// Only sphere colliders of dynamic bodies are pushed by contacts; every other touching pair with a body in
// it (kinematic or not) reports events only.
class PhysicsWorld final : public RuntimeService {
public:
    PhysicsWorld() = default;
    ~PhysicsWorld() override;

    // The running engine's world (attached to its fixed step on first use); throws std::logic_error when no
    // engine runs.
    static PhysicsWorld& Current();
    static std::uint64_t NextCreationOrder();

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity) { gravity_ = gravity; }
    // Approach speeds below this (metres per second) do not bounce.
    float bounceThreshold() const { return bounceThreshold_; }
    void SetBounceThreshold(float speed) { bounceThreshold_ = speed < 0.0f ? 0.0f : speed; }
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    // With this off the fixed step leaves the world alone and only Simulate moves it.
    bool autoSimulation() const { return autoSimulation_; }
    void SetAutoSimulation(bool on) { autoSimulation_ = on; }

    // One step of the given length (ignored unless positive and finite).
    void Simulate(float step);

    // Queries read the colliders where their transforms are now. Results come in collider creation order;
    // the nearest hit of a ray wins, the earlier collider on a tie.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers) const;
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                       QueryTriggerInteraction triggers) const;
    std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask,
                                         QueryTriggerInteraction triggers) const;

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }
    std::uint64_t stepCount() const { return steps_; }

    // --- used by Collider and Rigidbody ---
    void Register(Collider* collider);
    void Unregister(Collider* collider);
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);
    // The enabled body a collider moves with (the nearest on its object or above), or null.
    Rigidbody* FindBody(const Collider* collider) const;
    void RefreshMassProperties(Rigidbody& body) const;

private:
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    struct Entry;
    struct Contact;
    struct PairState;
    struct BodyMath;

    // One pass of the sequential-impulse update of a contact: normal impulse (never pulling), then friction
    // within the friction cone.
    static void SolveContact(PairState& pair, Contact& contact);

    void Attach(Runtime& runtime);
    bool Includes(const Collider* collider, int layerMask, QueryTriggerInteraction triggers) const;

    void ReadBodies(float step);
    void MoveBody(Rigidbody& body, float step, std::vector<Entry>& entries,
                  std::map<PairKey, PairState>& pairs);
    void FindPairs(std::vector<Entry>& entries, std::map<PairKey, PairState>& pairs);
    void Solve(std::map<PairKey, PairState>& pairs, float step);
    void SeparateBodies(std::map<PairKey, PairState>& pairs);
    void FinishBodies(float step);
    void SendEvents(std::map<PairKey, PairState>& pairs);

    Runtime* runtime_ = nullptr;
    std::uint64_t hook_ = 0;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    float bounceThreshold_ = 2.0f;
    bool queriesHitTriggers_ = true;
    bool autoSimulation_ = true;
    bool stepping_ = false;
    std::uint64_t steps_ = 0;

    std::vector<Collider*> colliders_;  // creation order
    std::vector<Rigidbody*> bodies_;    // creation order

    // The pairs that touched at the end of the last step, for enter, stay and exit.
    struct Remembered {
        ObjectId a, b;
        bool trigger = false;
    };
    std::map<PairKey, Remembered> touching_;
};

}  // namespace engine
