#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class Collision;

// Base of every script. Hooks run in this order: Awake (once, when the object is first active), OnEnable,
// Start (once, before the first FixedUpdate/Update), FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy.
// Never call the empty base versions of FixedUpdate/Update/LateUpdate/OnCollisionStay/OnTriggerStay from an
// override: the engine uses them to learn that a script has no such hook and stops calling it.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an active object, and not being destroyed.
    bool isActiveAndEnabled() const;

    // Starts a routine on this script; its first step runs inside this call. Fails (logs, returns an
    // empty handle) when the object is inactive or being destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    Behaviour() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { missingHooks_ |= kNoFixedUpdate; }
    virtual void Update() { missingHooks_ |= kNoUpdate; }
    virtual void LateUpdate() { missingHooks_ |= kNoLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contacts and trigger overlaps of the colliders on this object (and, for a rigid body, of the colliders
    // it carries), sent inside the physics step to every enabled script of both objects. Enter and exit come
    // once per pair; stay comes every step in between while a body involved is awake.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) { missingPhysicsHooks_ |= kNoCollisionStay; }
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) { missingPhysicsHooks_ |= kNoTriggerStay; }
    virtual void OnTriggerExit(Collider& /*other*/) {}

private:
    friend class Runtime;
    friend class RoutineScheduler;
    friend class PhysicsWorld;

    static constexpr std::uint8_t kNoCollisionStay = 1, kNoTriggerStay = 2;
    std::uint8_t missingPhysicsHooks_ = 0;  // stay hooks a script lacks: never called again

    static constexpr std::uint8_t kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4;

    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool tornDown_ = false;
    std::uint8_t missingHooks_ = 0;
    int slots_[3] = {-1, -1, -1};  // positions in the fixed, update and late-update lists
    std::vector<std::uint64_t> routines_;
};

}  // namespace engine
