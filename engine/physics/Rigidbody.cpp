/*
 * Keeps the motion state of one body and turns pushes from callers into changes of it, while the
 * world it registers with on enable runs the steps. Continuous pushes collect in accumulators for
 * the next step; impulses and velocity changes act on the velocities at once. Mass, centre and
 * inertia share one dirty flag and are recomputed through the world when next needed. Vectors that
 * are not finite are refused before they reach this state, and most motion changes wake the body.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// NaN fails the comparison too, so it becomes 0 like a negative value.
float NonNegative(float value) {
    return value > 0.0f ? value : 0.0f;
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Rigidbody::Rigidbody() : creationOrder_(PhysicsWorld::NextCreationOrder()) {}

Rigidbody::~Rigidbody() {
    // A body that was never enabled has no world to leave.
    if (world_) world_->Unregister(this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Current().Register(this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Unregister(this);
}

void Rigidbody::SetMass(float mass) {
    if (std::isnan(mass)) {
        Log::Error("Rigidbody: a mass that is not a number is ignored");
        return;
    }
    // The floor keeps the divisions by mass_ defined: a mass of 0 or -5 is stored as 1e-7.
    mass_ = std::max(mass, 1e-7f);
    massDirty_ = true;
}

void Rigidbody::SetDrag(float drag) {
    drag_ = NonNegative(drag);
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = NonNegative(drag);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Setting the same value again returns early and so does not wake a sleeping body.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    WakeUp();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints & RigidbodyConstraints::FreezeAll;
}

void Rigidbody::SetSolverIterations(int iterations) {
    solverIterations_ = std::clamp(iterations, 1, 255);
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (!Finite(velocity)) {
        Log::Error("Rigidbody: a velocity that is not finite is ignored");
        return;
    }
    velocity_ = velocity;
    WakeUp();
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    if (!Finite(velocity)) {
        Log::Error("Rigidbody: an angular velocity that is not finite is ignored");
        return;
    }
    angularVelocity_ = velocity;
    ClampSpin();
    WakeUp();
}

void Rigidbody::SetMaxAngularVelocity(float limit) {
    maxAngularVelocity_ = NonNegative(limit);
    ClampSpin();
}

void Rigidbody::ClampSpin() {
    angularVelocity_ = Vector3::ClampMagnitude(angularVelocity_, maxAngularVelocity_);
}

void Rigidbody::RefreshMassProperties() {
    // Without a world the flag stays set, and the getters return the values stored last.
    if (massDirty_ && world_) world_->RefreshMassProperties(*this);
}

Vector3 Rigidbody::centerOfMass() {
    RefreshMassProperties();
    return centerOfMass_;
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    if (!Finite(local)) return;
    customCenter_ = true;
    centerOfMass_ = local;
    massDirty_ = true;
}

void Rigidbody::ResetCenterOfMass() {
    customCenter_ = false;
    massDirty_ = true;
    RefreshMassProperties();
}

Vector3 Rigidbody::worldCenterOfMass() {
    // The local centre is rotated and then offset by the position; the object's scale is not
    // applied here.
    return position() + rotation() * centerOfMass();
}

Vector3 Rigidbody::inertiaTensor() {
    RefreshMassProperties();
    return inertia_;
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}

Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_) return;
    if (!Finite(force)) {
        Log::Error("Rigidbody: a force that is not finite is ignored");
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            // Uses the mass at the time of the call: an acceleration of 3 on a mass of 2 adds 6 to
            // force_.
            force_ += force * mass_;
            break;
        case ForceMode::Impulse:
            // An impulse of 10 on a mass of 2 changes the velocity by 5 immediately.
            velocity_ += force / mass_;
            break;
        case ForceMode::VelocityChange:
            velocity_ += force;
            break;
    }
    WakeUp();
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic_) return;
    if (!Finite(torque)) {
        Log::Error("Rigidbody: a torque that is not finite is ignored");
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            break;
        case ForceMode::Acceleration:
            // Kept apart from torque_ so that no inertia is needed here.
            angularAcceleration_ += torque;
            break;
        case ForceMode::Impulse: {
            RefreshMassProperties();
            Quaternion r = transform()->rotation();
            // inertia_ holds one value per body axis, so the torque is turned into body space,
            // divided axis by axis, and turned back.
            Vector3 local = Quaternion::Inverse(r) * torque;
            local = Vector3(local.x / inertia_.x, local.y / inertia_.y, local.z / inertia_.z);
            angularVelocity_ += r * local;
            break;
        }
        case ForceMode::VelocityChange:
            angularVelocity_ += torque;
            break;
    }
    ClampSpin();
    WakeUp();
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (isKinematic_) return;
    if (!Finite(force) || !Finite(position)) {
        Log::Error("Rigidbody: a force or position that is not finite is ignored");
        return;
    }
    AddForce(force, mode);
    Vector3 arm = position - worldCenterOfMass();
    // A force along the arm gives a zero cross product and no spin; an arm of (0,1,0) with a force
    // of (1,0,0) gives (0,0,-1).
    Vector3 torque = Vector3::Cross(arm, force);
    if (torque.sqrMagnitude() > 0.0f) AddTorque(torque, mode);
}

void Rigidbody::SetSleepThreshold(float threshold) {
    sleepThreshold_ = NonNegative(threshold);
}

void Rigidbody::Sleep() {
    sleeping_ = true;
    quietSteps_ = 0;
    // A kinematic body keeps its velocities when put to sleep.
    if (!isKinematic_) {
        velocity_ = Vector3::Zero();
        angularVelocity_ = Vector3::Zero();
    }
}

void Rigidbody::WakeUp() {
    sleeping_ = false;
    quietSteps_ = 0;
}

}  // namespace engine
