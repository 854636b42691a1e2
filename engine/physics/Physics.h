#pragma once

#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// The running engine's physics world, as game code calls it. Every call needs a running engine.
struct Physics {
    static Vector3 gravity() { return PhysicsWorld::Current().gravity(); }
    static void SetGravity(Vector3 gravity) { PhysicsWorld::Current().SetGravity(gravity); }

    // The nearest collider along the ray within maxDistance, on the masked layers.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = LayerMask::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return PhysicsWorld::Current().Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
    }
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = LayerMask::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return PhysicsWorld::Current().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
    }
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = LayerMask::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Raycast(ray.origin(), ray.direction(), hit, maxDistance, layerMask, triggers);
    }
    // Every collider along the ray, in collider creation order.
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
        int layerMask = LayerMask::DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return PhysicsWorld::Current().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
    }
    // Every collider touching or inside the sphere, in collider creation order.
    static std::vector<Collider*> OverlapSphere(
        Vector3 position, float radius, int layerMask = LayerMask::AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return PhysicsWorld::Current().OverlapSphere(position, radius, layerMask, triggers);
    }
    static bool CheckSphere(Vector3 position, float radius, int layerMask = LayerMask::AllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return !OverlapSphere(position, radius, layerMask, triggers).empty();
    }
    // One step by hand (tools and benchmarks); the fixed step runs it by itself.
    static void Simulate(float step) { PhysicsWorld::Current().Simulate(step); }
};

}  // namespace engine
