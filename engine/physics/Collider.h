#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

// Base of the collision shapes. A collider takes part in the physics world while it is enabled on an
// active object; it carries its object's layer and tag into queries and contacts. A trigger only reports
// overlaps (OnTriggerEnter/Stay/Exit) and never pushes anything. A collider moves with the nearest rigid
// body on its object or above it; without one it is static (it may still be moved by its transform).
//
// Shapes follow the object's world position, rotation and scale (a sphere takes the largest scale axis).
class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
    const PhysicMaterial& material() const { return material_; }
    void SetMaterial(const PhysicMaterial& material) { material_ = material; }

    // The enabled rigid body this collider moves with, or null.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape (an unbounded plane gives an unbounded box).
    Bounds bounds() const;
    // The point of the collider nearest position; position itself when it lies inside.
    Vector3 ClosestPoint(Vector3 position) const;
    // This collider alone, whatever its layer; a ray starting inside misses it.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // The shape in world space, as the world tests it now.
    virtual geometry::Shape WorldShape() const = 0;
    // Solid volume in cubic metres, for a body's centre of mass (0 for an unbounded plane).
    virtual float Volume() const = 0;

    // Rank among all colliders made: queries list their results in this order.
    std::uint64_t creationOrder() const { return creationOrder_; }

protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    std::uint64_t creationOrder_;
    bool isTrigger_ = false;
    PhysicMaterial material_;
    PhysicsWorld* world_ = nullptr;  // while registered
};

}  // namespace engine
