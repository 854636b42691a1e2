#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query sees trigger colliders: the world's setting (queriesHitTriggers, on by default), never,
// or always.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// Where a ray met a collider. Valid while the collider lives; keep a Ref to the collider across frames.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

}  // namespace engine
