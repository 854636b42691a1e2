#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// The limbs an IK pass can pull towards goals.
enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

// Normal follows the scaled frame time (stops at time scale 0); UnscaledTime the real frame time.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

// The playing state of an animator, as game code and tests read it.
struct AnimatorStateInfo {
    int shortNameHash = 0;
    std::string_view name{};
    float length = 0.0f;  // seconds
    float speed = 1.0f;   // the state's own speed
    bool loop = false;
    // Seconds played / length: 1 at the clip's end, counting on past it (a looping state's whole part is
    // the number of loops done).
    float normalizedTime = 0.0f;
    bool IsName(std::string_view stateName) const { return AnimatorNameHash(stateName) == shortNameHash; }
};

// One IK goal as the last IK pass left it.
struct AnimatorIKGoalState {
    Vector3 position{};
    Quaternion rotation = Quaternion::Identity();
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
};

// The look-at as the last IK pass left it.
struct AnimatorLookAtState {
    Vector3 position{};
    float weight = 0.0f;
    float bodyWeight = 0.0f;
    float headWeight = 1.0f;
    float eyesWeight = 0.0f;
    float clampWeight = 0.5f;
};

// Plays an AnimatorController: parameters, the state machine, animation events and the IK pass. Nothing
// moves bones here: the state is what game code sets and tests (or a drawing backend) read back.
//
// Once per frame, after Update, routines and tweens and before LateUpdate, every enabled animator on an
// active object steps by its frame time (scaled or unscaled, see AnimatorUpdateMode) times `speed`:
// the state's time advances; the events it passes go to the object's AnimationEventReceiver components;
// then the first transition that holds (any-state ones first) is taken, consuming the triggers it tests;
// then, when the controller asks for it, the IK pass clears the IK record and calls every
// AnimatorIKReceiver on the object. At most one transition is taken per frame.
//
// Parameters are addressed by name or by name hash. A name the controller does not declare, or one of
// another kind, is reported once per animator as a warning and otherwise ignored (reads give 0 / false).
// Parameters and state stay as they are while the animator is disabled. Main thread only.
class Animator : public Behaviour {
public:
    static int StringToHash(std::string_view name) { return AnimatorNameHash(name); }

    Animator() = default;

    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
    // Parameters go back to the controller's defaults and the default state starts; null stops playing.
    void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);

    float speed() const { return speed_; }
    void SetSpeed(float speed);
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    // ---- Parameters ----
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    // Also true for a trigger that is set and not consumed yet.
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    // How often SetTrigger was called for this trigger since the controller was set (consumed or not).
    int TriggerCount(int id) const;
    bool HasParameter(int id) const;

    // ---- States ----
    // Jumps to the state at once (no cross-fade); an unknown state is reported and ignored.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    void Play(int stateNameHash, float normalizedTime = 0.0f);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex = 0) const;
    // True while the cross-fade of the last transition runs.
    bool IsInTransition(int layerIndex = 0) const;
    // Steps the machine by hand as the frame does: events, one transition, the IK pass (deltaSeconds is
    // multiplied by `speed`).
    void Advance(float deltaSeconds);

    // ---- IK: set from an AnimatorIKReceiver during the IK pass ----
    void SetIKPosition(AvatarIKGoal goal, Vector3 position);
    void SetIKRotation(AvatarIKGoal goal, Quaternion rotation);
    // Weights are clamped to 0..1 (not-a-number counts as 0).
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    void SetLookAtPosition(Vector3 position);
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f,
                         float eyesWeight = 0.0f, float clampWeight = 0.5f);
    const AnimatorIKGoalState& GetIKGoal(AvatarIKGoal goal) const;
    Vector3 GetIKPosition(AvatarIKGoal goal) const { return GetIKGoal(goal).position; }
    Quaternion GetIKRotation(AvatarIKGoal goal) const { return GetIKGoal(goal).rotation; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return GetIKGoal(goal).positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return GetIKGoal(goal).rotationWeight; }
    const AnimatorLookAtState& lookAt() const { return lookAt_; }
    // Number of IK passes run so far.
    int ikPassCount() const { return ikPassCount_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
        int triggers = 0;
    };

    Value* Find(int id, AnimatorControllerParameterType type, std::string_view name);
    // Reading lets a trigger answer as a bool.
    const Value* Find(int id, AnimatorControllerParameterType type, std::string_view name,
                      bool reading) const;
    void Warn(int id, std::string_view name, std::string_view problem) const;
    void Enter(int state, float normalizedTime, float crossFade);
    bool Holds(const AnimatorController::Transition& transition, float before, float after) const;
    void Consume(const AnimatorController::Transition& transition);
    void CollectEvents(float before, float after, std::vector<const AnimationEvent*>& out) const;
    void Deliver(const std::vector<const AnimationEvent*>& events);
    void RunIKPass();
    // Advances the state, takes at most one transition and returns the events passed on the way.
    std::vector<const AnimationEvent*> StepStateMachine(const AnimatorController& controller,
                                                        float deltaSeconds);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    int state_ = -1;
    float stateTime_ = 0.0f;       // seconds into the state's clip
    bool eventsFromStart_ = true;  // the next step also delivers events at exactly the entry time
    float crossFadeLeft_ = 0.0f;
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    std::array<AnimatorIKGoalState, 4> goals_{};
    AnimatorLookAtState lookAt_;
    int ikPassCount_ = 0;
    mutable std::unordered_set<int> warned_;
    mutable std::unordered_set<std::string> warnedEvents_;
};

}  // namespace engine
