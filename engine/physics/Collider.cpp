/*
 * Ties a collider's life to its registration in the physics world and answers queries against that
 * one collider. Enabling registers it with the current world; disabling and destruction unregister
 * it from the world it is actually in, held in world_. Bounds, nearest point and ray cast each
 * take a fresh WorldShape and leave the mathematics to the geometry functions.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() : creationOrder_(PhysicsWorld::NextCreationOrder()) {}

Collider::~Collider() {
    if (world_) world_->Unregister(this);
}

void Collider::OnEnable() {
    PhysicsWorld::Current().Register(this);
}

void Collider::OnDisable() {
    if (world_) world_->Unregister(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The body is looked up through the world, so an unregistered collider reports none even if
    // one sits on its object.
    return world_ ? world_->FindBody(this) : nullptr;
}

Bounds Collider::bounds() const {
    geometry::Aabb box = geometry::BoundsOf(WorldShape());
    Bounds result;
    if (box.unbounded) {
        // As large as a float box can be while its size stays finite.
        constexpr float kHuge = 1e18f;
        // Infinite corners would have no usable centre, as -infinity plus infinity is not a
        // number.
        result.extents = Vector3(kHuge, kHuge, kHuge);
        return result;
    }
    result.SetMinMax(box.min, box.max);
    return result;
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    geometry::Shape probe;
    probe.a = position;
    geometry::Proximity p = geometry::Measure(probe, WorldShape());
    // Inside, the measured point lies on the surface, so position is returned instead.
    return p.distance <= 0.0f ? position : p.point;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (ray.direction() == Vector3::Zero()) return false;
    float distance = 0.0f;
    Vector3 normal;
    if (!geometry::Raycast(WorldShape(), ray.origin(), ray.direction(), maxDistance, distance, normal))
        return false;
    // hit is written only from here on, so a miss leaves the caller's values as they were.
    hit.collider = const_cast<Collider*>(this);
    hit.point = ray.GetPoint(distance);
    hit.normal = normal;
    hit.distance = distance;
    return true;
}

GameObject* Collision::gameObject() const {
    return other_ ? other_->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    return other_ ? other_->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    // The body's transform comes first: a hit on a child collider reports the object that moves
    // it.
    if (Rigidbody* body = rigidbody()) return body->transform();
    return collider ? collider->transform() : nullptr;
}

}  // namespace engine
