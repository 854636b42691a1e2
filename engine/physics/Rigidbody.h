#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class PhysicsWorld;

// Axes a body may not move along or turn about (world axes), as flags.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) &
                                             static_cast<int>(RigidbodyConstraints::FreezeAll));
}

// How a push is read: a force or acceleration acts over the coming step; an impulse or velocity change
// acts at once. Force and impulse are divided by the mass, the other two are not.
enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

// Discrete bodies move and then resolve overlaps, so a fast one can pass a thin obstacle within one step.
// The continuous modes sweep the body's spheres along the step's motion and stop them at the first touch.
enum class CollisionDetectionMode {
    Discrete = 0,
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3
};

// A body the physics step moves: gravity, pushes, velocity, spin, contacts with restitution and friction.
// A kinematic body is moved by its transform alone; the step reads how far it moved, so it still pushes
// dynamic bodies and reports contacts and trigger overlaps (one enter per collider it starts to overlap).
// It takes part while enabled on an active object. Angular values are radians per second, world axes.
class Rigidbody final : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);  // at least 1e-7; not a number is logged and ignored
    float drag() const { return drag_; }
    void SetDrag(float drag);  // negative becomes 0
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);  // negative becomes 0
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use) { useGravity_ = use; }
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode) { detection_ = mode; }
    // Contact solver passes per step; the step uses the largest count among the bodies in its contacts.
    int solverIterations() const { return solverIterations_; }
    void SetSolverIterations(int iterations);  // clamped to 1..255

    Vector3 velocity() const { return velocity_; }
    void SetVelocity(Vector3 velocity);
    Vector3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(Vector3 velocity);
    // The spin is clamped to this many radians per second after every change.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float limit);  // negative becomes 0

    // Centre of mass relative to the object's origin, in its local (unscaled) axes. By default it follows
    // the attached solid colliders (volume-weighted); setting it keeps that value until ResetCenterOfMass.
    Vector3 centerOfMass();
    void SetCenterOfMass(Vector3 local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass();
    // Principal moments of inertia (local axes), from the attached colliders and the mass.
    Vector3 inertiaTensor();

    Vector3 position() const;
    Quaternion rotation() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A push at a world point: the part off the centre of mass also turns the body.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);

    // A body sleeps after its motion (kinetic energy per unit of mass) has stayed below the threshold for a
    // few steps; a sleeping body keeps still and sends no stay events until something wakes it: a push, a
    // velocity, WakeUp, a change of kinematic state, or a touch by an awake body.
    float sleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float threshold);  // negative becomes 0
    void Sleep();
    void WakeUp();
    bool IsSleeping() const { return sleeping_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    void ClampSpin();
    void RefreshMassProperties();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    int solverIterations_ = 6;
    Vector3 velocity_;
    Vector3 angularVelocity_;
    float maxAngularVelocity_ = 7.0f;
    float sleepThreshold_ = 0.005f;
    bool sleeping_ = false;
    int quietSteps_ = 0;

    // Mass properties, recomputed when colliders come and go.
    bool customCenter_ = false;
    bool massDirty_ = true;
    Vector3 centerOfMass_;
    Vector3 inertia_ = Vector3(0.1f, 0.1f, 0.1f);

    // Pushes gathered until the next step.
    Vector3 force_;
    Vector3 torque_;

    // Step bookkeeping.
    std::uint64_t creationOrder_;
    PhysicsWorld* world_ = nullptr;
    bool hasPose_ = false;
    Vector3 lastPosition_;  // where the last step left (or found) the body
    Quaternion lastRotation_;
    Vector3 stepStart_;          // where this step's motion began
    Vector3 kinematicVelocity_;  // how fast a kinematic body's transform moved over the last step
    bool movedThisStep_ = false;
    Quaternion poseRotation_;  // the body's world rotation during the step
    Vector3 worldCom_;         // its centre of mass during the step
    Vector3 angularAcceleration_;
    Vector3 correction_;  // the push out of overlaps gathered in this step
};

}  // namespace engine
