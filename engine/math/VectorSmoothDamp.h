#pragma once

#include "engine/math/Mathf.h"

namespace engine::detail {

// Vector2::SmoothDamp and Vector3::SmoothDamp: Mathf::SmoothDamp's spring on a whole vector, with the speed
// limit on the length of the change. V needs ClampMagnitude, Dot, Zero and the arithmetic operators.
template <class V>
V SmoothDampVector(V current, V target, V& currentVelocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    V originalTarget = target;
    V change = V::ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    V temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    V output = target + (change + temp) * decay;
    // Never step past the real target: stop there and rest.
    if (V::Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = V::Zero();
    }
    return output;
}

}  // namespace engine::detail
