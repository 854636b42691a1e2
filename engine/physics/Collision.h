#pragma once

#include <stdexcept>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, seen from the receiving side: the normal points from the other
// collider's surface towards this collider, separation is negative while the two overlap, and impulse is
// what the solver applied to this side at this point.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0.0f;
    Vector3 impulse;
};

// A contact as a script receives it in OnCollisionEnter/Stay/Exit: the other collider, its body and object,
// the contact points (none on exit), the total impulse this side received in the step, and the velocity of
// the other side relative to this one. Valid during the call only.
class Collision {
public:
    Collider* collider() const { return other_; }
    Rigidbody* rigidbody() const { return otherBody_; }
    GameObject* gameObject() const;
    Transform* transform() const;

    int contactCount() const { return static_cast<int>(contacts_.size()); }
    const std::vector<ContactPoint>& contacts() const { return contacts_; }
    // Throws std::out_of_range for an index outside 0..contactCount()-1.
    const ContactPoint& GetContact(int index) const {
        if (index < 0 || index >= contactCount()) throw std::out_of_range("Collision has no such contact");
        return contacts_[static_cast<std::size_t>(index)];
    }
    Vector3 impulse() const { return impulse_; }
    Vector3 relativeVelocity() const { return relativeVelocity_; }

private:
    friend class PhysicsWorld;
    Collider* other_ = nullptr;
    Rigidbody* otherBody_ = nullptr;
    std::vector<ContactPoint> contacts_;
    Vector3 impulse_;
    Vector3 relativeVelocity_;
};

}  // namespace engine
