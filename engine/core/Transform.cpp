/*
 * Stores only local position, rotation and scale plus the hierarchy links, and works out world
 * values by recursing up the parent chain. Nothing is cached, so moving a parent needs no update
 * of its children, but a world query costs more the deeper the object sits. World setters convert
 * back to local values through the parent. Links are kept on both sides, parent_ and children_,
 * while objects without a parent are listed as roots of their scene in the Runtime.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

float SafeDivide(float value, float by) {
    return by == 0.0f ? 0.0f : value / by;
}

// Works per axis, so one flat axis does not spoil the others: (6, 5, 3) by (2, 0, 1) gives (3, 0,
// 3).
Vector3 SafeDivide(Vector3 v, Vector3 by) {
    return {SafeDivide(v.x, by.x), SafeDivide(v.y, by.y), SafeDivide(v.z, by.z)};
}

}  // namespace

Vector3 Transform::localEulerAngles() const {
    return localRotation_.eulerAngles();
}
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    localRotation_ = Quaternion::Euler(degrees);
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

// With an unrotated parent at x = 10 and scale 2, world x = 14 is stored as (14 - 10) / 2 = 2. On
// an axis where the parent's scale is 0 the local value becomes 0, so position() will not return
// the requested value there.
void Transform::SetPosition(const Vector3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& world) {
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world;
}

Vector3 Transform::eulerAngles() const {
    return rotation().eulerAngles();
}
void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(Quaternion::Euler(degrees));
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate when a rotated
// child sits under a non-uniform scale. Under a parent scaled (2, 1, 1), an unscaled child turned
// 90 degrees about z still reports (2, 1, 1).
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::forward() const {
    return rotation() * Vector3::Forward();
}
Vector3 Transform::right() const {
    return rotation() * Vector3::Right();
}
Vector3 Transform::up() const {
    return rotation() * Vector3::Up();
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return localToWorldMatrix().inverse();
}

// The order at each level is scale, rotate, translate, and then the parent does the same with the
// result. InverseTransformPoint has to mirror this exactly.
Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 p = localRotation_ * Vector3::Scale(local, localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes the outermost ancestor first, then this level's translation, rotation and scale, the
// reverse of TransformPoint.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    return SafeDivide(Quaternion::Inverse(localRotation_) * (p - localPosition_), localScale_);
}

Vector3 Transform::TransformDirection(const Vector3& local) const {
    return rotation() * local;
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return Quaternion::Inverse(rotation()) * world;
}

Vector3 Transform::TransformVector(const Vector3& local) const {
    Vector3 v = localRotation_ * Vector3::Scale(local, localScale_);
    return parent_ ? parent_->TransformVector(v) : v;
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
    Vector3 v = parent_ ? parent_->InverseTransformVector(world) : world;
    return SafeDivide(Quaternion::Inverse(localRotation_) * v, localScale_);
}

void Transform::Translate(const Vector3& delta, bool relativeToSelf) {
    SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool relativeToSelf) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    if (relativeToSelf) {
        // Multiplying on the right turns about the object's own axes; the other branch multiplies
        // on the left to turn about the world axes.
        localRotation_ = localRotation_ * q;
    } else {
        SetRotation(q * rotation());
    }
}

// Moves the object along the arc and turns it by the same angle, so it keeps its orientation
// relative to the point. At (1, 0, 0), 180 degrees about the y axis through the origin leads to
// (-1, 0, 0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    Vector3 direction = worldTarget - position();
    // The limit is on the squared length, so targets closer than 1e-6 units give no usable
    // direction and leave the rotation as it was.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    GameObject* go = gameObject();
    // IsChildOf is also true for the object itself, so this refuses self-parenting as well as
    // cycles, which would make the walks up the parent chain endless.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Cannot parent '" + go->name() + "' under its own child");
        return;
    }
    Runtime& runtime = Runtime::Require();
    // These values must be read before the links change, because they are derived from the current
    // parent.
    const bool wasActive = go->activeInHierarchy();
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    const int sceneHandle = go->scene().handle();

    // The object leaves its old list, parent or scene roots, before it joins the new one, and it
    // joins a new parent as the last child.
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
    } else {
        runtime.DetachRoot(go);
    }
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
    } else {
        runtime.AttachRoot(go, sceneHandle);
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // A world scale of 6 under a parent scale of 2 is stored as 3. This shares the limits of
        // lossyScale(), so rotated, unevenly scaled parents can still change the visible shape.
        localScale_ = parent_ ? SafeDivide(worldScale, parent_->lossyScale()) : worldScale;
    }
    // A move between active and inactive parents can change the inherited state although the
    // object's own setting did not change.
    if (go->activeInHierarchy() != wasActive) runtime.RefreshHierarchy(go);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Takes the first child with a matching name at each level and does not backtrack: for "A/B" with
// two children named A, only the first is searched for B. An empty path returns null, and one
// trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (child->gameObject()->name() == name) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

// Roots take their index from the scene's root list; the result is 0 when the Runtime, the scene
// or the entry cannot be found.
int Transform::GetSiblingIndex() const {
    if (!parent_) {
        Runtime* runtime = Runtime::Current();
        if (!runtime) return 0;
        if (auto* scene = runtime->FindScene(gameObject()->scene().handle())) {
            auto it = std::find(scene->roots.begin(), scene->roots.end(), gameObject());
            return it == scene->roots.end() ? 0 : static_cast<int>(it - scene->roots.begin());
        }
        return 0;
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    // The index counts positions after the item has been taken out. In [A, B, C], moving A to 1
    // gives [B, A, C], and an index past the end puts it last. The lambda is generic because
    // children are Transform pointers and roots are GameObject pointers.
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        std::size_t at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
    };
    if (parent_) {
        move(parent_->children_, this);
    } else if (Runtime* runtime = Runtime::Current()) {
        if (auto* scene = runtime->FindScene(gameObject()->scene().handle()))
            move(scene->roots, gameObject());
    }
}

void Transform::SetAsLastSibling() {
    // Both values are past the last slot once the item is removed, so the clamp in SetSiblingIndex
    // places it at the end.
    SetSiblingIndex(parent_ ? parent_->childCount() : 1 << 30);
}

// Takes over the other transform's values and its own links only. The children's parent_ pointers
// and the parent's child list are not touched here.
void Transform::CopyStateFrom(Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    parent_ = other.parent_;
    children_ = std::move(other.children_);
    other.children_.clear();
    other.parent_ = nullptr;
}

}  // namespace engine
