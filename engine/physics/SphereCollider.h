#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A ball: centre in the object's local space, radius scaled by the object's largest scale axis.
class SphereCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center) { center_ = center; }
    float radius() const { return radius_; }
    void SetRadius(float radius);  // negative or not a number becomes 0

    geometry::Shape WorldShape() const override;
    float Volume() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
