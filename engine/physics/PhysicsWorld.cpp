/*
 * Moves rigid bodies in steps, resolves the contacts between their colliders, reports touches to
 * scripts, and answers ray and sphere queries. Simulate runs the stages in a fixed order: read
 * forces and poses, move, find pairs, solve velocities, push overlaps apart, settle sleep, send
 * events. A map of pairs, keyed by the creation order of the two colliders, carries contacts from
 * stage to stage. The set of touching pairs is kept in touching_ for the next step, which is how
 * enter, stay and exit are told apart.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using geometry::Shape;
using geometry::ShapeKind;

namespace {

// Surfaces this close count as touching, so a body resting on another keeps its contact.
constexpr float kTouchDistance = 1e-4f;
// Pairs that only report (triggers, kinematic bodies) need a real overlap: a ball placed exactly on the
// ground does not touch it.
constexpr float kOverlapDepth = -1e-6f;
// Sweeps per body and step: a ball may bounce off a post and then the ground within one step.
constexpr int kSweepPasses = 4;
// Steps a body must stay quiet before it sleeps.
constexpr int kSleepSteps = 10;

bool Frozen(RigidbodyConstraints constraints, RigidbodyConstraints flag) {
    return (constraints & flag) != RigidbodyConstraints::None;
}

// Drops the parts along frozen world axes. Impulses and position corrections pass through here as
// well as velocities, so a contact cannot push a body along an axis it is frozen on.
Vector3 MaskLinear(Vector3 v, RigidbodyConstraints c) {
    if (Frozen(c, RigidbodyConstraints::FreezePositionX)) v.x = 0.0f;
    if (Frozen(c, RigidbodyConstraints::FreezePositionY)) v.y = 0.0f;
    if (Frozen(c, RigidbodyConstraints::FreezePositionZ)) v.z = 0.0f;
    return v;
}

// The axes are world axes here too: callers pass a spin that has already been turned back out of
// the body's own frame.
Vector3 MaskAngular(Vector3 v, RigidbodyConstraints c) {
    if (Frozen(c, RigidbodyConstraints::FreezeRotationX)) v.x = 0.0f;
    if (Frozen(c, RigidbodyConstraints::FreezeRotationY)) v.y = 0.0f;
    if (Frozen(c, RigidbodyConstraints::FreezeRotationZ)) v.z = 0.0f;
    return v;
}

// Compares exactly, without a tolerance, so even the smallest change of a transform counts as
// movement. Despite the name it compares values: 0 and -0 are equal, and a NaN differs from
// itself.
bool SameBits(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool SameBits(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

Vector3 ComponentProduct(Vector3 a, Vector3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

// A component that is zero or negative gives 0 instead of a division by zero. For an inertia that
// means no torque can turn the body about that axis.
Vector3 Reciprocal(Vector3 v) {
    return {v.x > 0.0f ? 1.0f / v.x : 0.0f, v.y > 0.0f ? 1.0f / v.y : 0.0f, v.z > 0.0f ? 1.0f / v.z : 0.0f};
}

bool IsDynamic(const Rigidbody* body) {
    return body != nullptr && !body->isKinematic();
}

}  // namespace

// One collider as this step sees it.
struct PhysicsWorld::Entry {
    Collider* collider = nullptr;
    // Null for a static collider, one with no registered body on its object or above it.
    Rigidbody* body = nullptr;
    ObjectId id;
    // Creation order of the collider; two of these form the key of a pair.
    std::uint64_t order = 0;
    bool trigger = false;
    Shape shape;
    geometry::Aabb box;
    // The move of this step, for sweeping overlaps: the shape where the step began and how far it went.
    bool swept = false;
    // Has the rotation of the end of the step, since it is the final shape moved back by delta.
    // The sweep therefore covers the translation but not the turn.
    Shape start;
    Vector3 delta;
};

// One touching point of a pair. Both impulses are running totals over the solver passes, so a
// later pass can correct the sum and need not only add to it.
struct PhysicsWorld::Contact {
    Vector3 point;
    Vector3 normal;  // from b's surface towards a
    // Negative while the shapes overlap; SeparateBodies reads the depth from it.
    float separation = 0.0f;
    bool fromSweep = false;  // already resolved where the sweep stopped; reported only
    float bounce = 0.0f;     // normal speed the solver aims for
    float friction = 0.0f;
    float normalImpulse = 0.0f;
    Vector3 frictionImpulse;
};

// What the step knows about two colliders. The one created earlier is a; normals point towards a
// and impulses are stored as they act on a, so code that looks from b's side has to flip the sign.
struct PhysicsWorld::PairState {
    Collider* a = nullptr;  // the earlier collider
    Collider* b = nullptr;
    ObjectId idA, idB;
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
    bool trigger = false;
    bool active = true;  // an awake body takes part: stay events are due
    // True when the solver should push the bodies apart. Triggers and pairs without a dynamic ball
    // leave it false and are reported only.
    bool responsive = false;
    std::vector<Contact> contacts;
    Vector3 impulseOnA;
    // Taken when the pair gets its first contact, before that contact is solved, so listeners see
    // the speed of the impact and not of the rebound.
    Vector3 velocityOfBRelativeToA;
};

namespace {

// Velocity of a body at a world point. A dynamic body adds the part its spin contributes: 2
// radians per second at half a metre from the centre of mass, square to the axis, adds 1 metre per
// second. A kinematic body has the same velocity at every point, and no body means standing still.
Vector3 PointVelocity(const Rigidbody* body, Vector3 point, Vector3 bodyVelocity, Vector3 spin, Vector3 com,
                      bool kinematic, Vector3 kinematicVelocity) {
    if (!body) return Vector3::Zero();
    if (kinematic) return kinematicVelocity;
    return bodyVelocity + Vector3::Cross(spin, point - com);
}

}  // namespace

// ---------------------------------------------------------------- set-up

PhysicsWorld::~PhysicsWorld() {
    // The hook captures this world, so it has to be removed before the world is gone. Clearing the
    // back pointers then tells the remaining colliders and bodies that they belong to no world.
    if (runtime_ && hook_) runtime_->RemovePhaseHook(hook_);
    for (Collider* c : colliders_) c->world_ = nullptr;
    for (Rigidbody* b : bodies_) b->world_ = nullptr;
}

// The first call attaches the world to the runtime. Attach sets runtime_, so later calls do not
// add a second step hook.
PhysicsWorld& PhysicsWorld::Current() {
    Runtime& runtime = Runtime::Require();
    PhysicsWorld& world = runtime.Service<PhysicsWorld>();
    if (!world.runtime_) world.Attach(runtime);
    return world;
}

// Counts up from 1 for the life of the process. Sorting by this number rather than by address is
// what makes the order of lists and pairs the same from run to run.
std::uint64_t PhysicsWorld::NextCreationOrder() {
    static std::uint64_t next = 0;
    return ++next;
}

void PhysicsWorld::Attach(Runtime& runtime) {
    runtime_ = &runtime;
    // autoSimulation_ is read on each tick, so switching it takes effect at the next fixed step
    // without touching the hook.
    hook_ = runtime.AddPhaseHook(FramePhase::FixedStep, [this] {
        if (autoSimulation_) Simulate(runtime_->fixedDeltaTime());
    });
}

namespace {

// Finds the place by binary search, which relies on the list already being sorted by creation
// order. An item that is taken out and put back returns to its old place, and adding one that is
// already there changes nothing.
template <class T>
void InsertInOrder(std::vector<T*>& list, T* item) {
    auto at = std::lower_bound(list.begin(), list.end(), item, [](const T* x, const T* y) {
        return x->creationOrder() < y->creationOrder();
    });
    if (at != list.end() && *at == item) return;
    list.insert(at, item);
}

}  // namespace

void PhysicsWorld::Register(Collider* collider) {
    InsertInOrder(colliders_, collider);
    collider->world_ = this;
    // Which body owns a collider is known only by walking up the hierarchy, so all bodies are
    // marked and recompute their mass when the next step reads them.
    for (Rigidbody* body : bodies_) body->massDirty_ = true;
}

// Sends no event itself. The pairs in touching_ stay, and if the collider is still out of the
// world at the next step, FindPairs does not renew them and SendEvents reports their exit,
// provided both colliders still resolve.
void PhysicsWorld::Unregister(Collider* collider) {
    std::erase(colliders_, collider);
    collider->world_ = nullptr;
    for (Rigidbody* body : bodies_) body->massDirty_ = true;
}

void PhysicsWorld::Register(Rigidbody* body) {
    auto at = std::lower_bound(
        bodies_.begin(), bodies_.end(), body,
        [](const Rigidbody* x, const Rigidbody* y) { return x->creationOrder_ < y->creationOrder_; });
    if (at == bodies_.end() || *at != body) bodies_.insert(at, body);
    body->world_ = this;
    body->massDirty_ = true;
    // Forgets the last pose. Otherwise a kinematic body registered again somewhere else would seem
    // to have covered the whole distance in one step and would hit things at a huge speed.
    body->hasPose_ = false;
}

void PhysicsWorld::Unregister(Rigidbody* body) {
    std::erase(bodies_, body);
    body->world_ = nullptr;
}

// The nearest body wins: the search starts at the collider's own object and climbs to the root. A
// body that is not registered with this world is passed over, and the climb goes on to the
// parents.
Rigidbody* PhysicsWorld::FindBody(const Collider* collider) const {
    if (!collider || !collider->gameObject()) return nullptr;
    for (const Transform* t = collider->transform(); t; t = t->parent()) {
        for (const auto& component : t->gameObject()->components()) {
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->world_ == this)
                return body;
        }
    }
    return nullptr;
}

// Spreads the mass over the body's solid colliders by volume, as if they had one density, then
// adds up their moments about the centre of mass. The result is three moments along the body's own
// axes. Triggers, shapes without volume and half-spaces contribute nothing.
void PhysicsWorld::RefreshMassProperties(Rigidbody& body) const {
    body.massDirty_ = false;
    const Vector3 origin = body.transform()->position();
    const Quaternion toLocal = Quaternion::Inverse(body.transform()->rotation());
    struct Part {
        float volume;
        Vector3 centre;
        Vector3 half;
        bool sphere;
        float radius;
    };
    std::vector<Part> parts;
    float totalVolume = 0.0f;
    for (Collider* c : colliders_) {
        if (c->isTrigger() || FindBody(c) != &body) continue;
        float volume = c->Volume();
        // Written as a negation so that a NaN volume is skipped as well.
        if (!(volume > 0.0f)) continue;
        Shape shape = c->WorldShape();
        Part part{volume, {}, {}, shape.kind == ShapeKind::Point, shape.radius};
        Vector3 r(shape.radius, shape.radius, shape.radius);
        switch (shape.kind) {
            case ShapeKind::Point:
                part.centre = shape.a;
                part.half = r;
                break;
            case ShapeKind::Segment: {
                part.centre = (shape.a + shape.b) * 0.5f;
                // Half the segment in the body's axes. With the radius added it gives the box
                // around the capsule, and the capsule is given that box's inertia: an upright one
                // with half length 0.5 and radius 0.5 counts as half extents 0.5, 1, 0.5.
                Vector3 axis = toLocal * ((shape.b - shape.a) * 0.5f);
                part.half = Vector3(std::fabs(axis.x), std::fabs(axis.y), std::fabs(axis.z)) + r;
                break;
            }
            case ShapeKind::Box:
                part.centre = shape.a;
                for (int i = 0; i < 3; ++i) {
                    // Adds up how far the three half axes reach along the body's axes. A box
                    // turned against its body counts as the larger box around it: half extents of
                    // 1 turned by 45 degrees about Y reach about 1.41 along X and Z.
                    Vector3 axis = toLocal * (shape.axes[i] * shape.half[i]);
                    part.half += Vector3(std::fabs(axis.x), std::fabs(axis.y), std::fabs(axis.z));
                }
                break;
            case ShapeKind::HalfSpace:
                // Continues the collider loop, not the switch, so a half-space never reaches the
                // push_back below.
                continue;
        }
        part.centre = toLocal * (part.centre - origin);
        totalVolume += volume;
        parts.push_back(part);
    }
    const float mass = body.mass_;
    if (parts.empty()) {
        // A custom centre of mass is kept; without one, the body turns about its origin.
        if (!body.customCenter_) body.centerOfMass_ = Vector3::Zero();
        // No solid shape: spin it like a ball of half a metre.
        float moment = 0.4f * mass * 0.25f;
        body.inertia_ = Vector3(moment, moment, moment);
        return;
    }
    Vector3 centroid;
    // Volumes 1 and 3 at x = 0 and x = 4 put the centre at x = 3.
    for (const Part& part : parts) centroid += part.centre * (part.volume / totalVolume);
    if (!body.customCenter_) body.centerOfMass_ = centroid;
    Vector3 inertia;
    for (const Part& part : parts) {
        float m = mass * part.volume / totalVolume;
        Vector3 own;
        if (part.sphere) {
            float moment = 0.4f * m * part.radius * part.radius;
            own = Vector3(moment, moment, moment);
        } else {
            Vector3 h = part.half;
            // Moments of a solid box about its own centre, from half extents: mass 3 with half
            // extents of 1 gives 2 on each axis.
            own = Vector3(h.y * h.y + h.z * h.z, h.x * h.x + h.z * h.z, h.x * h.x + h.y * h.y) * (m / 3.0f);
        }
        // Parallel axis step: moves the part's moment from its own centre to the body's centre of
        // mass, which may be a custom one. The further away a part sits, the harder the body is to
        // turn.
        Vector3 d = part.centre - body.centerOfMass_;
        inertia += own + Vector3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y) * m;
    }
    // The floor keeps the moments above zero, since Reciprocal reads a zero as a body that cannot
    // turn about that axis.
    body.inertia_ = Vector3::Max(inertia, Vector3(1e-9f, 1e-9f, 1e-9f));
}

// ---------------------------------------------------------------- dynamics helpers

// Velocity, impulses and effective mass of the bodies in a contact (null for a static collider).
struct PhysicsWorld::BodyMath {
    // The inertia is stored along the body's own axes, so the vector is turned into that frame,
    // divided there and turned back. It needs poseRotation_ to match the transform, which is why
    // MoveBody updates both together.
    static Vector3 InverseInertiaTimes(const Rigidbody& body, Vector3 worldVector) {
        Vector3 local = Quaternion::Inverse(body.poseRotation_) * worldVector;
        local = ComponentProduct(local, Reciprocal(body.inertia_));
        return MaskAngular(body.poseRotation_ * local, body.constraints_);
    }
    // A sleeping body answers like a static one: no resistance term and no push. FindPairs has to
    // wake it before Solve runs for it to take part in a contact.
    static bool Moves(const Rigidbody* body) { return IsDynamic(body) && !body->sleeping_; }
    static Vector3 VelocityAt(const Rigidbody* body, Vector3 point) {
        if (!body) return Vector3::Zero();
        return PointVelocity(body, point, body->velocity_, body->angularVelocity_, body->worldCom_,
                             body->isKinematic_, body->kinematicVelocity_);
    }
    // How much speed along direction one unit of impulse at the point would give. A free ball of
    // mass 1 and radius 0.5 has a moment of 0.1: pushed through its centre it answers 1, pushed
    // sideways at its surface 1 + 0.25 / 0.1 = 3.5. Bodies that cannot move answer 0.
    static float Resistance(const Rigidbody* body, Vector3 point, Vector3 direction) {
        if (!Moves(body)) return 0.0f;
        Vector3 r = point - body->worldCom_;
        float linear = Vector3::Dot(direction, MaskLinear(direction, body->constraints_)) / body->mass_;
        Vector3 turn = InverseInertiaTimes(*body, Vector3::Cross(r, direction));
        return linear + Vector3::Dot(direction, Vector3::Cross(turn, r));
    }
    // Changes the velocities at once, so the contact solved next already sees the effect of this
    // one.
    static void Push(Rigidbody* body, Vector3 impulse, Vector3 point) {
        if (!Moves(body)) return;
        body->velocity_ += MaskLinear(impulse / body->mass_, body->constraints_);
        body->angularVelocity_ +=
            InverseInertiaTimes(*body, Vector3::Cross(point - body->worldCom_, impulse));
    }
};

namespace {

// The order of a and b does not matter, as every combine mode is symmetric. The sweep can pass the
// moving collider first while FindPairs passes the earlier one.
float Restitution(const Collider* a, const Collider* b) {
    return PhysicMaterial::Combine(a->material().bounciness, a->material().bounceCombine,
                                   b->material().bounciness, b->material().bounceCombine);
}

float Friction(const Collider* a, const Collider* b) {
    return PhysicMaterial::Combine(a->material().dynamicFriction, a->material().frictionCombine,
                                   b->material().dynamicFriction, b->material().frictionCombine);
}

}  // namespace

// ---------------------------------------------------------------- step

void PhysicsWorld::Simulate(float step) {
    // Also turns away NaN and infinity; ReadBodies divides by the step.
    if (!(step > 0.0f) || !std::isfinite(step)) return;
    // The flag is still set while SendEvents calls listeners, so a script that asks for a step
    // from a collision callback ends up here.
    if (stepping_) {
        Log::Error("Physics: a step was asked for from inside a step; ignored");
        return;
    }
    // Cleared however the step ends: a script's exception must not stop the world for good.
    struct Stepping {
        bool& flag;
        explicit Stepping(bool& f) : flag(f) { flag = true; }
        ~Stepping() { flag = false; }
    } stepping(stepping_);
    ++steps_;

    // Has to come first: it sets the start position, rotation and world centre of mass that the
    // later stages work from.
    ReadBodies(step);

    // A snapshot of all registered colliders, in creation order. MoveBody refreshes the entries of
    // the body it moves, so a body moved later sweeps against where the earlier ones have ended
    // up.
    std::vector<Entry> entries;
    entries.reserve(colliders_.size());
    for (Collider* c : colliders_) {
        Entry e;
        e.collider = c;
        e.body = FindBody(c);
        e.id = c->GetInstanceId();
        e.order = c->creationOrder();
        e.trigger = c->isTrigger();
        e.shape = c->WorldShape();
        e.box = geometry::BoundsOf(e.shape);
        entries.push_back(e);
    }

    // Filled by the sweeps in MoveBody, then completed by FindPairs. The map is sorted by creation
    // order, so contacts are solved and events sent in a repeatable order.
    std::map<PairKey, PairState> pairs;
    // Copy: a body's list position must not matter if a callback of an earlier step changed the list.
    std::vector<Rigidbody*> bodies = bodies_;
    for (Rigidbody* body : bodies) {
        if (!body->isKinematic_ && !body->sleeping_) MoveBody(*body, step, entries, pairs);
    }
    // Where each body's colliders moved this step.
    for (Entry& e : entries) {
        if (!e.body) continue;
        // For a kinematic body stepStart_ is where the last step left it, so a move made through
        // its transform is swept as well.
        Vector3 delta = e.body->transform()->position() - e.body->stepStart_;
        e.shape = e.collider->WorldShape();
        e.box = geometry::BoundsOf(e.shape);
        // A Discrete body is tested only where it ends up and may pass through a thin trigger
        // unnoticed.
        if (e.body->detection_ != CollisionDetectionMode::Discrete && e.shape.kind != ShapeKind::HalfSpace &&
            delta.sqrMagnitude() > 0.0f) {
            e.swept = true;
            e.delta = delta;
            e.start = e.shape.Translated(-delta);
        }
    }
    // Velocities are solved before overlaps are pushed apart, so the push does not turn into
    // speed. Sleep is judged on the velocities that result. Events come last because a listener
    // may change anything the stages before rely on.
    FindPairs(entries, pairs);
    Solve(pairs, step);
    SeparateBodies(pairs);
    FinishBodies(step);
    SendEvents(pairs);
}

void PhysicsWorld::ReadBodies(float step) {
    for (Rigidbody* body : bodies_) {
        Transform* t = body->transform();
        Vector3 position = t->position();
        Quaternion rotation = t->rotation();
        // Has to happen before worldCom_ is computed, which uses the centre of mass it may change.
        if (body->massDirty_) RefreshMassProperties(*body);
        body->poseRotation_ = rotation;
        body->worldCom_ = position + rotation * body->centerOfMass_;
        body->correction_ = Vector3::Zero();
        body->stepStart_ = position;
        body->movedThisStep_ = false;
        body->kinematicVelocity_ = Vector3::Zero();
        if (body->isKinematic_) {
            if (body->hasPose_) {
                body->movedThisStep_ =
                    !SameBits(position, body->lastPosition_) || !SameBits(rotation, body->lastRotation_);
                // Derived from the transform, as nothing integrates a kinematic body. A platform
                // set 0.1 further on in a step of 0.02 moves at 5 per second, and that is the
                // speed a ball on it feels.
                body->kinematicVelocity_ = (position - body->lastPosition_) / step;
                body->stepStart_ = body->lastPosition_;
            }
            if (body->movedThisStep_) {
                body->sleeping_ = false;
                body->quietSteps_ = 0;
            }
        } else if (!body->sleeping_) {
            // Velocity is advanced here and MoveBody then moves by the new velocity. Gravity is
            // added as an acceleration, so it does not depend on mass.
            Vector3 acceleration = body->force_ / body->mass_;
            if (body->useGravity_) acceleration += gravity_;
            body->velocity_ += acceleration * step;
            body->angularVelocity_ +=
                (BodyMath::InverseInertiaTimes(*body, body->torque_) + body->angularAcceleration_) * step;
            // A drag of 2 with a step of 0.02 keeps 0.96 of the speed. The floor at 0 makes a very
            // large drag stop the body where it would otherwise reverse it.
            body->velocity_ *= Mathf::Max(0.0f, 1.0f - body->drag_ * step);
            body->angularVelocity_ *= Mathf::Max(0.0f, 1.0f - body->angularDrag_ * step);
            body->velocity_ = MaskLinear(body->velocity_, body->constraints_);
            body->angularVelocity_ = MaskAngular(body->angularVelocity_, body->constraints_);
            body->ClampSpin();
        }
        // Cleared for sleeping and kinematic bodies too, so a force that was not used does not
        // pile up and act in a later step.
        body->force_ = Vector3::Zero();
        body->torque_ = Vector3::Zero();
        body->angularAcceleration_ = Vector3::Zero();
    }
}

namespace {

// Puts the smaller number first, so (7, 3) and (3, 7) both give (3, 7) and a pair has one entry
// whoever finds it.
std::pair<std::uint64_t, std::uint64_t> KeyOf(std::uint64_t x, std::uint64_t y) {
    return x < y ? std::pair{x, y} : std::pair{y, x};
}

}  // namespace

// Moves one awake dynamic body through the step. Unless it is Discrete, its solid balls are swept:
// the body goes to the earliest touch, the contact is solved there, and the rest of the step goes
// on with the new velocity. Shapes other than balls take no part in the sweep.
void PhysicsWorld::MoveBody(Rigidbody& body, float step, std::vector<Entry>& entries,
                            std::map<PairKey, PairState>& pairs) {
    Transform* t = body.transform();
    // Turn about the centre of mass first, then sweep the translation.
    float spin = body.angularVelocity_.magnitude();
    if (spin > 0.0f) {
        Quaternion turned = Quaternion::Normalize(
            Quaternion::AngleAxis(spin * step * Mathf::Rad2Deg, body.angularVelocity_ / spin) *
            body.poseRotation_);
        Vector3 com = body.worldCom_;
        t->SetRotation(turned);
        body.poseRotation_ = turned;
        // The transform holds the object's origin, not the centre of mass. Working back from the
        // centre keeps it in place while the origin swings round it.
        t->SetPosition(com - turned * body.centerOfMass_);
    }

    // These pointers stay valid because entries is not resized during the move.
    std::vector<Entry*> own;
    for (Entry& e : entries)
        if (e.body == &body) own.push_back(&e);
    // Has to follow every change of position: the next sweep starts from these shapes, and the
    // contact solver takes its lever arms from worldCom_.
    auto refresh = [&] {
        for (Entry* e : own) {
            e->shape = e->collider->WorldShape();
            e->box = geometry::BoundsOf(e->shape);
        }
        body.worldCom_ = t->position() + body.poseRotation_ * body.centerOfMass_;
    };
    refresh();

    float remaining = 1.0f;
    if (body.detection_ != CollisionDetectionMode::Discrete) {
        for (int pass = 0; pass < kSweepPasses; ++pass) {
            Vector3 delta = body.velocity_ * (step * remaining);
            if (delta.sqrMagnitude() <= 1e-20f) break;
            Entry* mover = nullptr;
            Entry* obstacle = nullptr;
            geometry::Sweep first;
            for (Entry* e : own) {
                if (e->trigger || e->shape.kind != ShapeKind::Point) continue;
                // A cheap test of the box around the whole path, before the costlier sweep.
                geometry::Aabb reach = e->box.SweptBy(delta).Grown(kTouchDistance);
                for (Entry& o : entries) {
                    if (o.body == &body || o.trigger || !reach.Overlaps(o.box)) continue;
                    geometry::Sweep sweep = geometry::SweepShape(e->shape, delta, o.shape);
                    // Only an approach stops the move; a touch the body is leaving does not.
                    if (!sweep.hit || Vector3::Dot(delta, sweep.contact.normal) >= 0.0f) continue;
                    // On equal fractions the first one found stays, so a tie goes to the collider
                    // created earlier.
                    if (!first.hit || sweep.before < first.before) {
                        first = sweep;
                        mover = e;
                        obstacle = &o;
                    }
                }
            }
            if (!first.hit) break;
            t->SetPosition(t->position() + delta * first.before);
            refresh();

            PairKey key = KeyOf(mover->order, obstacle->order);
            // Touching the same obstacle again in a later pass finds the same pair and adds
            // another contact to it.
            PairState& pair = pairs[key];
            bool moverIsA = mover->order < obstacle->order;
            pair.a = moverIsA ? mover->collider : obstacle->collider;
            pair.b = moverIsA ? obstacle->collider : mover->collider;
            pair.idA = pair.a->GetInstanceId();
            pair.idB = pair.b->GetInstanceId();
            pair.bodyA = moverIsA ? &body : obstacle->body;
            pair.bodyB = moverIsA ? obstacle->body : &body;
            pair.responsive = true;
            Contact contact;
            contact.point = first.contact.point;
            // The sweep's normal points from the obstacle to the mover. It is flipped when the
            // mover is b, to keep normals pointing towards a.
            contact.normal = moverIsA ? first.contact.normal : -first.contact.normal;
            contact.separation = 0.0f;
            contact.fromSweep = true;
            contact.friction = Friction(mover->collider, obstacle->collider);
            Vector3 relative = BodyMath::VelocityAt(pair.bodyA, contact.point) -
                               BodyMath::VelocityAt(pair.bodyB, contact.point);
            if (pair.contacts.empty()) pair.velocityOfBRelativeToA = -relative;
            float approach = Vector3::Dot(relative, contact.normal);
            // Negative approach means closing in. Closing at 6 with a restitution of 0.5 sets a
            // target of 3 away from the surface. Below the threshold the target stays 0, so a body
            // can come to rest instead of bouncing in ever smaller hops.
            if (approach < -bounceThreshold_)
                contact.bounce = -approach * Restitution(mover->collider, obstacle->collider);
            // Solved at once, not in Solve, because the rest of this body's path depends on the
            // velocity after the bounce.
            for (int i = 0; i < body.solverIterations_; ++i) SolveContact(pair, contact);
            pair.contacts.push_back(contact);
            body.ClampSpin();
            // A touch at a quarter of the way leaves 0.75 of the step; another at half of what is
            // left leaves 0.375.
            remaining *= 1.0f - first.before;
        }
    }
    // For a Discrete body remaining is still 1, so this is its whole move.
    Vector3 rest = body.velocity_ * (step * remaining);
    if (rest.sqrMagnitude() > 0.0f) {
        t->SetPosition(t->position() + rest);
        refresh();
    }
}

// One solver pass over one contact: first the normal speed is brought to the bounce target, then
// sliding is slowed within the friction limit. It can run repeatedly, as it works on the contact's
// totals and applies only the change to both bodies.
void PhysicsWorld::SolveContact(PairState& pair, Contact& contact) {
    Vector3 vr =
        BodyMath::VelocityAt(pair.bodyA, contact.point) - BodyMath::VelocityAt(pair.bodyB, contact.point);
    float k = BodyMath::Resistance(pair.bodyA, contact.point, contact.normal) +
              BodyMath::Resistance(pair.bodyB, contact.point, contact.normal);
    // Neither side can move along the normal, for example because both are static, kinematic or
    // asleep; this also avoids dividing by zero.
    if (k <= 0.0f) return;
    float before = contact.normalImpulse;
    // The total is held at zero or above, not the change, so a pass may take back what an earlier
    // one gave but a contact never pulls. With k = 1 and no bounce, closing at 2 gives a total of
    // 2; if a later pass finds the bodies parting at 0.5, it falls to 1.5.
    float total = Mathf::Max(before + (contact.bounce - Vector3::Dot(vr, contact.normal)) / k, 0.0f);
    Vector3 j = contact.normal * (total - before);
    contact.normalImpulse = total;
    BodyMath::Push(pair.bodyA, j, contact.point);
    BodyMath::Push(pair.bodyB, -j, contact.point);
    pair.impulseOnA += j;

    // Read again because the normal impulse may have changed the speed along the surface.
    vr = BodyMath::VelocityAt(pair.bodyA, contact.point) - BodyMath::VelocityAt(pair.bodyB, contact.point);
    Vector3 slide = vr - contact.normal * Vector3::Dot(vr, contact.normal);
    float speed = slide.magnitude();
    if (speed <= 1e-7f) return;
    Vector3 along = slide / speed;
    float kt = BodyMath::Resistance(pair.bodyA, contact.point, along) +
               BodyMath::Resistance(pair.bodyB, contact.point, along);
    if (kt <= 0.0f) return;
    Vector3 held = contact.frictionImpulse;
    // The total that would stop the sliding completely, before the limit is applied.
    Vector3 wanted = held - along * (speed / kt);
    // Friction can hold no more than its coefficient times the normal impulse. With 0.6 and a
    // normal impulse of 2 the limit is 1.2, so a wanted impulse of length 3 is scaled by 0.4 and
    // keeps its direction.
    float limit = contact.friction * contact.normalImpulse;
    float size = wanted.magnitude();
    if (size > limit) wanted = size > 0.0f ? wanted * (limit / size) : Vector3::Zero();
    Vector3 df = wanted - held;
    contact.frictionImpulse = wanted;
    BodyMath::Push(pair.bodyA, df, contact.point);
    BodyMath::Push(pair.bodyB, -df, contact.point);
    pair.impulseOnA += df;
}

namespace {

// A kinematic body moved by its transform was woken when the step read it.
bool Awake(const Rigidbody* body) {
    return body != nullptr && !body->IsSleeping();
}

}  // namespace

// Looks at the pairs where at least one side has an awake body, records where they touch and wakes
// sleepers that are hit. Pairs already added by MoveBody are completed rather than added twice. At
// the end, touching pairs that are wholly asleep are carried over from the last step.
void PhysicsWorld::FindPairs(std::vector<Entry>& entries, std::map<PairKey, PairState>& pairs) {
    // Only a ball on a dynamic body gets a physical response; a pair without one, such as two
    // boxes, is reported but not pushed apart.
    auto isMover = [](const Entry& e) {
        return IsDynamic(e.body) && !e.trigger && e.shape.kind == ShapeKind::Point;
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (!e.body) continue;
        const bool eAwake = Awake(e.body);
        // The box is where the collider ended up, so it is stretched backwards to cover the path
        // of the step.
        geometry::Aabb eReach = (e.swept ? e.box.SweptBy(-e.delta) : e.box).Grown(kTouchDistance);
        for (std::size_t j = 0; j < entries.size(); ++j) {
            if (j == i) continue;
            Entry& o = entries[j];
            // Colliders of one body do not collide with each other.
            if (o.body == e.body) continue;
            // A pair of two bodies is looked at once, from its earlier collider.
            if (o.body && o.order < e.order) continue;
            const bool oAwake = Awake(o.body);
            // With nobody awake nothing can have changed; the loop over touching_ below keeps such
            // a pair alive.
            if (!eAwake && !oAwake) continue;
            geometry::Aabb oReach = o.swept ? o.box.SweptBy(-o.delta) : o.box;
            if (!eReach.Overlaps(oReach)) continue;

            const bool trigger = e.trigger || o.trigger;
            const bool responsive = !trigger && (isMover(e) || isMover(o));
            PairKey key = KeyOf(e.order, o.order);
            auto found = pairs.find(key);
            // The sweep already touched this pair, so it is reported even if the ball has bounced
            // clear by the end of the step.
            const bool sweptAlready = found != pairs.end();
            const bool eIsA = e.order < o.order;
            const Entry& a = eIsA ? e : o;
            const Entry& b = eIsA ? o : e;

            geometry::Proximity end = geometry::Measure(a.shape, b.shape);
            const float touch = responsive ? kTouchDistance : kOverlapDepth;
            bool touching = end.distance <= touch;
            bool endContact = touching;
            geometry::Proximity contactAt = end;
            if (!touching && !sweptAlready && (a.swept || b.swept) && !responsive) {
                // Passed through within the step: the move of a relative to b, from where both began.
                Vector3 relative =
                    (a.swept ? a.delta : Vector3::Zero()) - (b.swept ? b.delta : Vector3::Zero());
                // Sweeping by the difference lets b stand still: if a moves 3 and b moves 1 the
                // same way, a is swept by 2 against b's starting shape. Responsive pairs do not
                // come here, as MoveBody stops the ball at the surface.
                geometry::Sweep sweep = geometry::SweepShape(a.swept ? a.start : a.shape, relative,
                                                             b.swept ? b.start : b.shape, touch);
                if (sweep.hit) {
                    touching = true;
                    contactAt = sweep.contact;
                    contactAt.distance = 0.0f;
                }
            }
            if (!touching && !sweptAlready) continue;

            PairState& pair = pairs[key];
            pair.a = a.collider;
            pair.b = b.collider;
            pair.idA = a.id;
            pair.idB = b.id;
            pair.bodyA = a.body;
            pair.bodyB = b.body;
            pair.trigger = trigger;
            // Keeps a true set by MoveBody.
            pair.responsive = pair.responsive || responsive;
            pair.active = true;
            if (trigger || !touching) continue;
            // A sleeping body touched by an awake one joins in.
            if (responsive) {
                for (Rigidbody* body : {a.body, b.body}) {
                    if (IsDynamic(body) && body->sleeping_) {
                        body->sleeping_ = false;
                        body->quietSteps_ = 0;
                    }
                }
            }
            // The impulses and the bounce target stay as they are. A fresh contact would start
            // from the velocity after the bounce and lose that target, and Solve would then cancel
            // the rebound.
            if (endContact && !pair.contacts.empty() && pair.contacts.back().fromSweep) {
                // Still touching what the sweep stopped at: one contact, solved on from where it stands.
                Contact& last = pair.contacts.back();
                last.point = end.point;
                last.normal = end.normal;
                last.separation = end.distance;
                last.fromSweep = false;
                continue;
            }
            Contact contact;
            contact.point = contactAt.point;
            contact.normal = contactAt.normal;
            contact.separation = contactAt.distance;
            // A touch found only along the path is reported but neither solved nor separated, as
            // the shapes are apart again by now.
            contact.fromSweep = !endContact;
            contact.friction = Friction(a.collider, b.collider);
            Vector3 relative = BodyMath::VelocityAt(pair.bodyA, contact.point) -
                               BodyMath::VelocityAt(pair.bodyB, contact.point);
            if (pair.contacts.empty()) pair.velocityOfBRelativeToA = -relative;
            float approach = Vector3::Dot(relative, contact.normal);
            if (approach < -bounceThreshold_)
                contact.bounce = -approach * Restitution(a.collider, b.collider);
            pair.contacts.push_back(contact);
        }
    }

    // Pairs that nothing awake took part in keep touching as they were, without stay events.
    for (const auto& [key, remembered] : touching_) {
        if (pairs.count(key)) continue;
        // Looked up by id, because a collider may have been destroyed since the last step.
        auto* a = dynamic_cast<Collider*>(Resolve(remembered.a));
        auto* b = dynamic_cast<Collider*>(Resolve(remembered.b));
        // Gone, switched off or changed kind: the pair ends.
        if (!a || !b || a->world_ != this || b->world_ != this) continue;
        // No pair is added here, so SendEvents finds it missing and reports the exit in its old
        // kind.
        if ((a->isTrigger() || b->isTrigger()) != remembered.trigger) continue;
        Rigidbody* bodyA = FindBody(a);
        Rigidbody* bodyB = FindBody(b);
        // With a body awake the pair was looked at above and found apart.
        if ((!bodyA && !bodyB) || Awake(bodyA) || Awake(bodyB)) continue;
        PairState& pair = pairs[key];
        pair.a = a;
        pair.b = b;
        pair.idA = remembered.a;
        pair.idB = remembered.b;
        pair.bodyA = bodyA;
        pair.bodyB = bodyB;
        pair.trigger = remembered.trigger;
        // Being in the map prevents an exit event; being inactive prevents a stay event.
        pair.active = false;
    }
}

// Runs the passes over all responsive pairs. The body that asks for the most iterations sets the
// number for everyone in the step.
void PhysicsWorld::Solve(std::map<PairKey, PairState>& pairs, float /*step*/) {
    int iterations = 0;
    for (auto& [key, pair] : pairs) {
        if (!pair.responsive) continue;
        for (Rigidbody* body : {pair.bodyA, pair.bodyB})
            if (IsDynamic(body)) iterations = std::max(iterations, body->solverIterations_);
    }
    // Solving one contact disturbs its neighbours, as with a ball wedged between two others, so
    // the whole set is repeated to let them settle. Contacts from a sweep were solved in MoveBody
    // and are left out.
    for (int pass = 0; pass < iterations; ++pass) {
        for (auto& [key, pair] : pairs) {
            if (!pair.responsive) continue;
            for (Contact& contact : pair.contacts)
                if (!contact.fromSweep) SolveContact(pair, contact);
        }
    }
    // Contact impulses can raise the spin above the limit again.
    for (Rigidbody* body : bodies_) body->ClampSpin();
}

// Removes remaining overlap by moving positions, without touching velocities. The lighter body
// gives way more: with masses 1 and 3 and a depth of 0.04, the first moves 0.03 and the second
// 0.01. Static, kinematic and sleeping bodies have no share and stay put.
void PhysicsWorld::SeparateBodies(std::map<PairKey, PairState>& pairs) {
    auto share = [](const Rigidbody* body) { return BodyMath::Moves(body) ? 1.0f / body->mass_ : 0.0f; };
    for (auto& [key, pair] : pairs) {
        if (!pair.responsive) continue;
        float wa = share(pair.bodyA), wb = share(pair.bodyB);
        if (wa + wb <= 0.0f) continue;
        for (const Contact& contact : pair.contacts) {
            if (contact.fromSweep) continue;
            Vector3 shiftA = pair.bodyA && wa > 0.0f ? pair.bodyA->correction_ : Vector3::Zero();
            Vector3 shiftB = pair.bodyB && wb > 0.0f ? pair.bodyB->correction_ : Vector3::Zero();
            // Counts the shifts already planned by earlier contacts, so two contacts with the same
            // ground do not lift a body twice. A separation of -0.05 after a shift of 0.02 along
            // the normal leaves 0.03.
            float depth = -(contact.separation + Vector3::Dot(contact.normal, shiftA - shiftB));
            if (depth <= 0.0f) continue;
            if (wa > 0.0f)
                pair.bodyA->correction_ +=
                    MaskLinear(contact.normal * (depth * wa / (wa + wb)), pair.bodyA->constraints_);
            if (wb > 0.0f)
                pair.bodyB->correction_ -=
                    MaskLinear(contact.normal * (depth * wb / (wa + wb)), pair.bodyB->constraints_);
        }
    }
    // Applied after the loop, so a body in several contacts is moved once by the sum.
    for (Rigidbody* body : bodies_) {
        if (body->correction_.sqrMagnitude() > 0.0f) {
            Transform* t = body->transform();
            t->SetPosition(t->position() + body->correction_);
        }
    }
}

// Restores frozen axes, decides which bodies fall asleep and records the pose the next step
// compares with.
void PhysicsWorld::FinishBodies(float /*step*/) {
    for (Rigidbody* body : bodies_) {
        Transform* t = body->transform();
        if (body->isKinematic_) {
            // A kinematic body has no energy to judge by, so it sleeps after kSleepSteps steps
            // without a change of its transform.
            body->quietSteps_ = body->movedThisStep_ ? 0 : body->quietSteps_ + 1;
            if (body->quietSteps_ >= kSleepSteps) body->sleeping_ = true;
        } else if (!body->sleeping_) {
            // Frozen axes keep where the step began.
            Vector3 position = t->position();
            Vector3 start = body->stepStart_;
            RigidbodyConstraints c = body->constraints_;
            // Masking the velocity is not enough: turning about a centre of mass away from the
            // origin also shifts the origin, possibly along a frozen axis.
            Vector3 kept(Frozen(c, RigidbodyConstraints::FreezePositionX) ? start.x : position.x,
                         Frozen(c, RigidbodyConstraints::FreezePositionY) ? start.y : position.y,
                         Frozen(c, RigidbodyConstraints::FreezePositionZ) ? start.z : position.z);
            if (!SameBits(kept, position)) t->SetPosition(kept);
            body->velocity_ = MaskLinear(body->velocity_, c);
            body->angularVelocity_ = MaskAngular(body->angularVelocity_, c);
            body->ClampSpin();
            // The inertia is stored in the body's axes, so the spin has to be turned into them
            // first.
            Vector3 localSpin = Quaternion::Inverse(body->poseRotation_) * body->angularVelocity_;
            // Energy per unit of mass, so heavy and light bodies fall asleep at the same speed.
            // Moving at 0.1 without spin gives 0.005.
            float energy =
                0.5f * body->velocity_.sqrMagnitude() +
                0.5f * Vector3::Dot(localSpin, ComponentProduct(body->inertia_, localSpin)) / body->mass_;
            // One livelier step starts the count again.
            body->quietSteps_ = energy < body->sleepThreshold_ ? body->quietSteps_ + 1 : 0;
            if (body->quietSteps_ >= kSleepSteps) {
                body->sleeping_ = true;
                // Contacts read the velocity of a sleeping body too, so what little is left must
                // not remain, nor come back when the body wakes.
                body->velocity_ = Vector3::Zero();
                body->angularVelocity_ = Vector3::Zero();
            }
        }
        // Taken before the events go out, so a kinematic body that a listener moves counts as
        // moved in the next step.
        body->lastPosition_ = t->position();
        body->lastRotation_ = t->rotation();
        body->hasPose_ = true;
    }
}

// ---------------------------------------------------------------- events

namespace {

enum class EventKind { Enter, Stay, Exit };

// The scripts that hear about a collider: those on its object, then those on its body's object.
std::vector<ObjectId> Listeners(Collider* collider, Rigidbody* body) {
    std::vector<ObjectId> ids;
    auto add = [&](GameObject* go) {
        for (const auto& component : go->components())
            if (dynamic_cast<Behaviour*>(component.get())) ids.push_back(component->GetInstanceId());
    };
    add(collider->gameObject());
    // The check keeps scripts from being called twice when the body sits on the collider's own
    // object.
    if (body && body->gameObject() != collider->gameObject()) add(body->gameObject());
    return ids;
}

}  // namespace

// Compares this step's pairs with those of the last step and calls the listeners. A pair found
// only now enters, one found only before exits, and one in both stays. The list of events is
// complete before the first call, so nothing a listener does can disturb the comparison.
void PhysicsWorld::SendEvents(std::map<PairKey, PairState>& pairs) {
    struct Event {
        EventKind kind;
        bool trigger;
        ObjectId a, b;
        const PairState* state;
    };
    std::vector<Event> events;
    auto cur = pairs.begin();
    auto prev = touching_.begin();
    while (cur != pairs.end() || prev != touching_.end()) {
        // Both maps are sorted by the same key, so the smaller of the two current keys cannot
        // occur in the other map.
        if (prev == touching_.end() || (cur != pairs.end() && cur->first < prev->first)) {
            events.push_back(
                {EventKind::Enter, cur->second.trigger, cur->second.idA, cur->second.idB, &cur->second});
            ++cur;
        } else if (cur == pairs.end() || prev->first < cur->first) {
            events.push_back(
                {EventKind::Exit, prev->second.trigger, prev->second.a, prev->second.b, nullptr});
            ++prev;
        } else {
            const PairState& now = cur->second;
            // The pair changed between trigger and solid while touching: listeners get the exit of
            // the old kind, then the enter of the new one.
            if (now.trigger != prev->second.trigger) {
                events.push_back(
                    {EventKind::Exit, prev->second.trigger, prev->second.a, prev->second.b, nullptr});
                events.push_back({EventKind::Enter, now.trigger, now.idA, now.idB, &now});
            } else if (now.active) {
                events.push_back({EventKind::Stay, now.trigger, now.idA, now.idB, &now});
            }
            ++cur;
            ++prev;
        }
    }
    std::map<PairKey, Remembered> next;
    for (const auto& [key, pair] : pairs) next.emplace(key, Remembered{pair.idA, pair.idB, pair.trigger});
    // Stored before the calls, so if a listener throws, the next step does not send the same enter
    // events again.
    touching_ = std::move(next);

    for (const Event& event : events) {
        for (int side = 0; side < 2; ++side) {
            ObjectId selfId = side == 0 ? event.a : event.b;
            ObjectId otherId = side == 0 ? event.b : event.a;
            auto* self = dynamic_cast<Collider*>(Resolve(selfId));
            auto* other = dynamic_cast<Collider*>(Resolve(otherId));
            if (!self || !other || !self->gameObject() || !other->gameObject()) continue;
            Rigidbody* selfBody = FindBody(self);
            Collision collision;
            if (!event.trigger) {
                collision.other_ = other;
                collision.otherBody_ = FindBody(other);
                // An exit has no state, so its collision names the other collider and body but
                // carries no contacts, impulse or velocity.
                if (event.state) {
                    // Values are stored as seen from a. For b they are negated, so normals point
                    // towards the listener's own collider on both sides.
                    const float sign = side == 0 ? 1.0f : -1.0f;
                    collision.impulse_ = event.state->impulseOnA * sign;
                    collision.relativeVelocity_ = event.state->velocityOfBRelativeToA * sign;
                    for (const Contact& c : event.state->contacts) {
                        ContactPoint point;
                        point.point = c.point;
                        point.normal = c.normal * sign;
                        point.thisCollider = self;
                        point.otherCollider = other;
                        point.separation = c.separation;
                        point.impulse = (c.normal * c.normalImpulse + c.frictionImpulse) * sign;
                        collision.contacts_.push_back(point);
                    }
                }
            }
            for (ObjectId listenerId : Listeners(self, selfBody)) {
                // A listener may destroy or switch off anything; look everything up again before each call.
                auto* listener = dynamic_cast<Behaviour*>(Resolve(listenerId));
                if (!listener || !listener->isActiveAndEnabled()) continue;
                // Once either collider is gone, the remaining listeners on this side are skipped,
                // since they would be handed a dangling reference.
                if (!Resolve(selfId) || !Resolve(otherId)) break;
                if (event.trigger) {
                    switch (event.kind) {
                        case EventKind::Enter:
                            listener->OnTriggerEnter(*other);
                            break;
                        case EventKind::Stay:
                            // A listener with this bit set is not called for stay; enter and exit
                            // go out without such a check.
                            if (!(listener->missingPhysicsHooks_ & Behaviour::kNoTriggerStay))
                                listener->OnTriggerStay(*other);
                            break;
                        case EventKind::Exit:
                            listener->OnTriggerExit(*other);
                            break;
                    }
                } else {
                    switch (event.kind) {
                        case EventKind::Enter:
                            listener->OnCollisionEnter(collision);
                            break;
                        case EventKind::Stay:
                            if (!(listener->missingPhysicsHooks_ & Behaviour::kNoCollisionStay))
                                listener->OnCollisionStay(collision);
                            break;
                        case EventKind::Exit:
                            listener->OnCollisionExit(collision);
                            break;
                    }
                }
            }
        }
    }
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::Includes(const Collider* collider, int layerMask, QueryTriggerInteraction triggers) const {
    // The layer is checked first and applies to triggers and solid colliders alike.
    if (!LayerMask(layerMask).Contains(collider->gameObject()->layer())) return false;
    if (!collider->isTrigger()) return true;
    switch (triggers) {
        case QueryTriggerInteraction::Ignore:
            return false;
        case QueryTriggerInteraction::Collide:
            return true;
        case QueryTriggerInteraction::UseGlobal:
            // Leaves the decision to the world's own setting below.
            break;
    }
    return queriesHitTriggers_;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) const {
    std::vector<RaycastHit> hits;
    // With a unit direction, distance and maxDistance are in world units whatever length the
    // caller passed.
    Vector3 unit = Vector3::Normalize(direction);
    // A zero direction, a negative or NaN distance or an origin that is not finite hits nothing.
    // An infinite maxDistance is accepted and is the default in Physics.
    if (unit == Vector3::Zero() || !(maxDistance >= 0.0f) || !std::isfinite(origin.sqrMagnitude()))
        return hits;
    for (Collider* c : colliders_) {
        if (!Includes(c, layerMask, triggers)) continue;
        float distance = 0.0f;
        Vector3 normal;
        if (!geometry::Raycast(c->WorldShape(), origin, unit, maxDistance, distance, normal)) continue;
        hits.push_back(RaycastHit{c, origin + unit * distance, normal, distance});
    }
    return hits;
}

// Collects all hits and picks the nearest; of equal distances the collider created earlier wins.
// On a miss hit is left untouched, and it may be null when the caller wants only the answer.
bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) const {
    std::vector<RaycastHit> hits = RaycastAll(origin, direction, maxDistance, layerMask, triggers);
    if (hits.empty()) return false;
    const RaycastHit* nearest = &hits.front();
    for (const RaycastHit& h : hits)
        if (h.distance < nearest->distance) nearest = &h;
    if (hit) *hit = *nearest;
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 position, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) const {
    std::vector<Collider*> found;
    // A radius of 0 is allowed and tests a single point.
    if (!(radius >= 0.0f) || !std::isfinite(position.sqrMagnitude())) return found;
    Shape probe;
    probe.kind = ShapeKind::Point;
    probe.a = position;
    probe.radius = radius;
    geometry::Aabb box = geometry::BoundsOf(probe);
    for (Collider* c : colliders_) {
        if (!Includes(c, layerMask, triggers)) continue;
        Shape shape = c->WorldShape();
        // The boxes sort out distant colliders before the exact measurement.
        if (!box.Overlaps(geometry::BoundsOf(shape))) continue;
        // A gap of exactly 0 counts, so a collider that just touches the sphere is found.
        if (geometry::Measure(probe, shape).distance <= 0.0f) found.push_back(c);
    }
    return found;
}

}  // namespace engine
