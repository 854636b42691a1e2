#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace engine {

// Identity of an engine object: a slot in the object table plus the generation that slot had when the object
// was made. A destroyed object's slot moves on to a new generation, so old ids stop resolving.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names an object

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

// Base of everything the engine can destroy: game objects and components. Only the main thread makes,
// destroys or resolves objects, so the table carries no lock.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId GetInstanceId() const { return id_; }
    // True from the Destroy call until the object is gone; such an object gets no more hooks.
    bool IsDestroying() const { return destroying_; }

protected:
    void MarkDestroying() { destroying_ = true; }

private:
    friend class Runtime;
    ObjectId id_;
    bool destroying_ = false;
};

// The object-alive test: whether an id still names an object that has not been destroyed yet.
// An object whose Destroy is pending is still alive until the end of the frame, as game code expects.
bool IsAlive(ObjectId id);
Object* Resolve(ObjectId id);
inline bool IsAlive(const Object* object) {
    return object != nullptr && IsAlive(object->GetInstanceId());
}

// Number of live objects; tests use it to prove that nothing leaked.
std::size_t LiveObjectCount();

// Weak, generation-checked handle. Game code keeps these across frames and awaits, never raw pointers.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? static_cast<const Object*>(object)->GetInstanceId() : ObjectId{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        Object* object = Resolve(id_);
        return object ? static_cast<T*>(object) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return IsAlive(id_); }
    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

private:
    ObjectId id_;
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
    std::size_t operator()(engine::ObjectId id) const noexcept {
        return (static_cast<std::size_t>(id.generation) << 32) ^ id.index;
    }
};
