#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis (0 x, 1 y, 2 z): height is end to end, caps included; a height below
// twice the radius gives a sphere. The radius takes the larger scale of the two other axes.
class CapsuleCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center) { center_ = center; }
    float radius() const { return radius_; }
    void SetRadius(float radius);  // negative or not a number becomes 0
    float height() const { return height_; }
    void SetHeight(float height);  // negative or not a number becomes 0
    int direction() const { return direction_; }
    void SetDirection(int axis);  // outside 0..2 is logged and ignored

    geometry::Shape WorldShape() const override;
    float Volume() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
