#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// An oriented box: centre and size in the object's local space, turned and scaled with the object.
class BoxCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center) { center_ = center; }
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size);  // negative or not-a-number axes become 0

    geometry::Shape WorldShape() const override;
    float Volume() const override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::One();
};

}  // namespace engine
