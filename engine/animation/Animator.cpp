/*
 * Plays an animator controller on one object. AnimationSystem calls Advance each frame; it moves
 * the state time, gathers the events passed and takes at most one transition, then delivers the
 * events and runs the IK pass. Setters write parameter values between steps and the transition
 * tests read them. Receivers are outside code that may destroy the animator or swap its
 * controller, so the steps that call them check for this afterwards.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorIKReceiver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using Type = AnimatorControllerParameterType;

const char* TypeName(Type type) {
    switch (type) {
        case Type::Float:
            return "float";
        case Type::Int:
            return "int";
        case Type::Bool:
            return "bool";
        case Type::Trigger:
            return "trigger";
    }
    return "?";
}

// NaN fails the first comparison and so becomes 0; 1.7 becomes 1.
float ClampWeight(float weight) {
    return weight > 0.0f ? (weight < 1.0f ? weight : 1.0f) : 0.0f;
}

// Never more loops' worth of events in one step than this: a tiny looping clip under a long frame would
// otherwise flood the receivers.
constexpr int kMaxLoopsPerStep = 64;

}  // namespace

void Animator::OnEnable() {
    AnimationSystem::Current().Register(this);
}

void Animator::OnDisable() {
    // Looks the runtime and service up without demanding them, unlike OnEnable, because an
    // animator may be disabled while they are being torn down.
    if (Runtime* runtime = Runtime::Current())
        if (auto* system = runtime->FindService<AnimationSystem>()) system->Unregister(this);
}

// Starts afresh, even when given the same controller. Clearing warned_ lets problems with the new
// controller's parameters be logged again, and a state_ of -1 means no state is playing.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    warned_.clear();
    goals_ = {};
    lookAt_ = {};
    state_ = -1;
    crossFadeLeft_ = 0.0f;
    if (!controller_) return;
    // values_ must keep the order of the controller's parameters: Find, Holds and Consume use one
    // index for both.
    for (const AnimatorControllerParameter& p : controller_->parameters())
        values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool, 0});
    if (controller_->defaultState() >= 0) Enter(controller_->defaultState(), 0.0f, 0.0f);
}

// Zero and negative speeds are accepted. A NaN or infinity is refused because it would spread into
// the state time and stay there.
void Animator::SetSpeed(float speed) {
    if (!std::isfinite(speed)) {
        Log::Warning("Animator on '" + gameObject()->name() + "': speed is not a finite number; kept " +
                     std::to_string(speed_));
        return;
    }
    speed_ = speed;
}

// ---------------------------------------------------------------- parameters

void Animator::Warn(int id, std::string_view name, std::string_view problem) const {
    // One warning per id until the controller is set again, so a bad call made each frame does not
    // fill the log. Play shares this set for unknown state hashes.
    if (!warned_.insert(id).second) return;
    std::string label = name.empty() ? "#" + std::to_string(id) : std::string(name);
    Log::Warning("Animator on '" + (gameObject() ? gameObject()->name() : std::string("?")) +
                 "': parameter '" + label + "' " + std::string(problem));
}

// Every typed getter and setter comes through here; a missing controller, an unknown id or a wrong
// type gives one warning and null, which getters turn into 0 or false. The pointer is into
// values_, so it must not be kept past a controller change.
const Animator::Value* Animator::Find(int id, Type type, std::string_view name, bool reading) const {
    if (!controller_) {
        Warn(id, name, "cannot be used: the animator has no controller");
        return nullptr;
    }
    const int index = controller_->FindParameter(id);
    if (index < 0) {
        Warn(id, name, "does not exist");
        return nullptr;
    }
    const AnimatorControllerParameter& p = controller_->parameters()[index];
    // A trigger reads like a bool; setting it takes SetTrigger.
    const bool fits = p.type == type || (reading && type == Type::Bool && p.type == Type::Trigger);
    if (!fits) {
        Warn(id, p.name, std::string("is a ") + TypeName(p.type) + ", not a " + TypeName(type));
        return nullptr;
    }
    return &values_[index];
}

// Passes reading as false, so SetBool on a trigger is refused although GetBool on it works. The
// const_cast is sound as this object is not const here.
Animator::Value* Animator::Find(int id, Type type, std::string_view name) {
    return const_cast<Value*>(static_cast<const Animator*>(this)->Find(id, type, name, false));
}

// The name is hashed to the same id the other overload takes, and is passed along for the warning
// text.
void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Find(StringToHash(name), Type::Float, name)) v->f = value;
}
void Animator::SetFloat(int id, float value) {
    if (Value* v = Find(id, Type::Float, {})) v->f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const Value* v = Find(StringToHash(name), Type::Float, name, true);
    return v ? v->f : 0.0f;
}
float Animator::GetFloat(int id) const {
    const Value* v = Find(id, Type::Float, {}, true);
    return v ? v->f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Find(StringToHash(name), Type::Int, name)) v->i = value;
}
void Animator::SetInteger(int id, int value) {
    if (Value* v = Find(id, Type::Int, {})) v->i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const Value* v = Find(StringToHash(name), Type::Int, name, true);
    return v ? v->i : 0;
}
int Animator::GetInteger(int id) const {
    const Value* v = Find(id, Type::Int, {}, true);
    return v ? v->i : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Find(StringToHash(name), Type::Bool, name)) v->b = value;
}
void Animator::SetBool(int id, bool value) {
    if (Value* v = Find(id, Type::Bool, {})) v->b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const Value* v = Find(StringToHash(name), Type::Bool, name, true);
    return v ? v->b : false;
}
bool Animator::GetBool(int id) const {
    const Value* v = Find(id, Type::Bool, {}, true);
    return v ? v->b : false;
}

// The flag is what transitions test, while the count goes up with each call and is not lowered by
// ResetTrigger or Consume. Two calls before a step leave one set flag and a count of 2.
void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Find(StringToHash(name), Type::Trigger, name)) {
        v->b = true;
        ++v->triggers;
    }
}
void Animator::SetTrigger(int id) {
    if (Value* v = Find(id, Type::Trigger, {})) {
        v->b = true;
        ++v->triggers;
    }
}
void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Find(StringToHash(name), Type::Trigger, name)) v->b = false;
}
void Animator::ResetTrigger(int id) {
    if (Value* v = Find(id, Type::Trigger, {})) v->b = false;
}
int Animator::TriggerCount(int id) const {
    const Value* v = Find(id, Type::Trigger, {}, true);
    return v ? v->triggers : 0;
}

bool Animator::HasParameter(int id) const {
    return controller_ && controller_->FindParameter(id) >= 0;
}

// ---------------------------------------------------------------- states

void Animator::Play(std::string_view stateName, float normalizedTime) {
    Play(StringToHash(stateName), normalizedTime);
}

// An unknown state leaves the current one playing. Playing the current state restarts it, and a
// start time that is not finite counts as 0.
void Animator::Play(int stateNameHash, float normalizedTime) {
    const int state = controller_ ? controller_->FindState(stateNameHash) : -1;
    if (state < 0) {
        if (warned_.insert(stateNameHash).second)
            Log::Warning("Animator on '" + gameObject()->name() + "': no state #" +
                         std::to_string(stateNameHash) + " to play");
        return;
    }
    Enter(state, std::isfinite(normalizedTime) ? normalizedTime : 0.0f, 0.0f);
}

void Animator::Enter(int state, float normalizedTime, float crossFade) {
    state_ = state;
    // Time is kept in seconds: starting a 2 s state at 0.5 gives 1 s.
    stateTime_ = normalizedTime * controller_->states()[state].length;
    // Lets an event lying exactly on the start time fire in the first forward step.
    eventsFromStart_ = true;
    crossFadeLeft_ = crossFade;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    if (!controller_ || state_ < 0) return info;
    const AnimatorState& state = controller_->states()[state_];
    info.shortNameHash = StringToHash(state.name);
    info.name = state.name;
    info.length = state.length;
    info.speed = state.speed;
    info.loop = state.loop;
    // Not wrapped for loops: 5 s into a 2 s state reads 2.5, two full turns and a half.
    info.normalizedTime = stateTime_ / state.length;
    return info;
}

bool Animator::IsInTransition(int) const {
    return crossFadeLeft_ > 0.0f;
}

// All conditions must hold, and an empty list counts as holding; then the exit time, if there is
// one, must be reached. before and after are in lengths of the current state, not in seconds.
bool Animator::Holds(const AnimatorController::Transition& transition, float before, float after) const {
    for (const auto& c : transition.conditions) {
        const Value& v = values_[c.parameter];
        const bool isFloat = controller_->parameters()[c.parameter].type == Type::Float;
        const float number = isFloat ? v.f : static_cast<float>(v.i);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is cut to a whole number, so 2.9 compares as 2.
                ok = v.i == static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v.i != static_cast<int>(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    if (!transition.hasExitTime) return true;
    const AnimatorState& state = controller_->states()[state_];
    const float exit = transition.exitTime;
    if (state.loop && exit < 1.0f) {
        // A loop passes the exit point once per turn.
        return after >= exit && std::floor(after - exit) > std::floor(before - exit);
    }
    // Without the loop rule the exit stays open once passed, so a condition met later still takes
    // the transition.
    return after >= exit;
}

// Called for the transition taken and no other, so triggers that merely appear in rejected
// transitions stay set for a later step.
void Animator::Consume(const AnimatorController::Transition& transition) {
    for (const auto& c : transition.conditions)
        if (controller_->parameters()[c.parameter].type == Type::Trigger) values_[c.parameter].b = false;
}

// Gathers the events in (before, after], in order of time. The open start keeps an event on the
// border of two steps from firing in both; the first step after Enter includes its start.
void Animator::CollectEvents(float before, float after, std::vector<const AnimationEvent*>& out) const {
    const AnimatorState& state = controller_->states()[state_];
    const float length = state.length;
    std::vector<std::pair<float, const AnimationEvent*>> due;
    for (const AnimationEvent& event : state.events) {
        if (event.time < 0.0f || event.time > length) continue;
        auto passes = [&](float at) {
            return (eventsFromStart_ ? at >= before : at > before) && at <= after;
        };
        if (!state.loop) {
            if (passes(event.time)) due.emplace_back(event.time, &event);
            continue;
        }
        // k numbers the turns of the loop. For length 1, an event at 0.2 and a step from 1.9 to
        // 3.3, first is ceil(1.7) = 2 and last is floor(3.1) = 3, so it fires at 2.2 and 3.2.
        double first = std::ceil((static_cast<double>(before) - event.time) / length);
        const double last = std::floor((static_cast<double>(after) - event.time) / length);
        // The lower bound of 0 rules out turns before the start. Past the cap the latest 64 turns
        // are kept and the older ones dropped.
        first = std::max({first, 0.0, last - (kMaxLoopsPerStep - 1)});
        for (double k = first; k <= last; k += 1.0) {
            const float at = static_cast<float>(event.time + k * length);
            if (passes(at)) due.emplace_back(at, &event);
        }
    }
    // Mixes the turns of different events into one time order; events at the same time keep the
    // order of the state's list.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : due) out.push_back(entry.second);
}

namespace {

// The object's components as handles, so a receiver that destroys one cannot leave a dangling pointer.
std::vector<Ref<Component>> ComponentsOf(const GameObject* go) {
    std::vector<Ref<Component>> refs;
    for (const auto& c : go->components()) refs.emplace_back(c.get());
    return refs;
}

// Judged just before each call, since an earlier receiver may have disabled or destroyed this
// component. Components that are not Behaviours have no enabled state to test.
template <class Receiver>
Receiver* AsLiveReceiver(const Ref<Component>& ref) {
    Component* component = ref.Get();
    if (component == nullptr || component->IsDestroying()) return nullptr;
    if (auto* behaviour = dynamic_cast<Behaviour*>(component); behaviour && !behaviour->isActiveAndEnabled())
        return nullptr;
    return dynamic_cast<Receiver*>(component);
}

}  // namespace

void Animator::Deliver(const std::vector<const AnimationEvent*>& events) {
    // The id is copied to a local because after a receiver has destroyed this animator no member
    // may be read.
    const ObjectId self = GetInstanceId();
    for (const AnimationEvent* event : events) {
        bool handled = false;
        // The list is built anew for each event, so a component added while one event is handled
        // can get the next.
        for (const Ref<Component>& ref : ComponentsOf(gameObject())) {
            auto* receiver = AsLiveReceiver<AnimationEventReceiver>(ref);
            if (receiver == nullptr) continue;
            try {
                // The call stands left of the ||, so later receivers are still called once one has
                // handled the event.
                handled = receiver->OnAnimationEvent(*event) || handled;
            } catch (const std::exception& e) {
                Log::Error("Animation event '" + event->functionName + "' failed: " + e.what());
                // A receiver that throws did take the event, so the "no receiver" warning would
                // mislead.
                handled = true;
            }
            if (!IsAlive(self)) return;
        }
        if (!handled && warnedEvents_.insert(event->functionName).second)
            Log::Warning("Animator on '" + gameObject()->name() + "': animation event '" +
                         event->functionName + "' has no receiver");
    }
}

void Animator::RunIKPass() {
    // Goals last for one pass: a receiver has to set its targets and weights again each time, or
    // they fall back to their defaults.
    goals_ = {};
    lookAt_ = {};
    ++ikPassCount_;
    const ObjectId self = GetInstanceId();
    for (const Ref<Component>& ref : ComponentsOf(gameObject())) {
        auto* receiver = AsLiveReceiver<AnimatorIKReceiver>(ref);
        if (receiver == nullptr) continue;
        try {
            receiver->OnAnimatorIK(0);
        } catch (const std::exception& e) {
            Log::Error(std::string("Animator IK pass failed: ") + e.what());
        }
        if (!IsAlive(self)) return;
    }
}

// Returns the events instead of delivering them, so time and transition are settled before any
// receiver runs and may call Play or change parameters.
std::vector<const AnimationEvent*> Animator::StepStateMachine(const AnimatorController& controller,
                                                              float deltaSeconds) {
    std::vector<const AnimationEvent*> events;
    const AnimatorState& state = controller.states()[state_];
    const float scaled = deltaSeconds * speed_;
    // The fade runs down by the size of the step, so a negative speed shortens it too. At speed 2
    // a fade of 0.2 is over after 0.1 s.
    if (crossFadeLeft_ > 0.0f) crossFadeLeft_ = std::max(0.0f, crossFadeLeft_ - std::fabs(scaled));

    const float before = stateTime_, after = before + scaled * state.speed;
    stateTime_ = after;
    // Standing still or playing backwards fires nothing and keeps eventsFromStart_, so a
    // zero-length step after Enter does not lose an event at the start.
    if (after > before) {
        CollectEvents(before, after, events);
        eventsFromStart_ = false;
    }

    const float normBefore = before / state.length, normAfter = after / state.length;
    const AnimatorController::Transition* taken = nullptr;
    // Transitions from any state go before the current state's own, and in each list the first
    // that holds wins.
    for (const auto& t : controller.anyStateTransitions()) {
        if (t.to == state_ && !t.canTransitionToSelf) continue;
        if (Holds(t, normBefore, normAfter)) {
            taken = &t;
            break;
        }
    }
    if (taken == nullptr) {
        for (const auto& t : controller.TransitionsFrom(state_))
            if (Holds(t, normBefore, normAfter)) {
                taken = &t;
                break;
            }
    }
    if (taken != nullptr) {
        Consume(*taken);
        // The new state starts at 0 in this step and moves on in the next. Events already gathered
        // belong to the state being left and are still delivered.
        Enter(taken->to, 0.0f, taken->duration);
    }
    return events;
}

void Animator::Advance(float deltaSeconds) {
    if (!controller_) return;
    // Held for the whole step: a receiver may swap the controller, and the events point into it.
    const std::shared_ptr<const AnimatorController> controller = controller_;
    // A controller may declare parameters and the IK pass without any state.
    if (state_ >= 0) {
        const ObjectId self = GetInstanceId();
        Deliver(StepStateMachine(*controller, deltaSeconds));
        // IsAlive comes first, as controller_ is a member of an object that may be gone. After a
        // swap the old controller's IK pass is skipped.
        if (!IsAlive(self) || controller_ != controller) return;
    }
    if (controller->ikPass()) RunIKPass();
}

// ---------------------------------------------------------------- IK

void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 position) {
    // at() throws for a goal outside the array. Values set here are cleared when the next IK pass
    // begins, so they belong in OnAnimatorIK.
    goals_.at(static_cast<std::size_t>(goal)).position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, Quaternion rotation) {
    goals_.at(static_cast<std::size_t>(goal)).rotation = rotation;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    goals_.at(static_cast<std::size_t>(goal)).positionWeight = ClampWeight(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals_.at(static_cast<std::size_t>(goal)).rotationWeight = ClampWeight(weight);
}
void Animator::SetLookAtPosition(Vector3 position) {
    lookAt_.position = position;
}
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    lookAt_.weight = ClampWeight(weight);
    lookAt_.bodyWeight = ClampWeight(bodyWeight);
    lookAt_.headWeight = ClampWeight(headWeight);
    lookAt_.eyesWeight = ClampWeight(eyesWeight);
    lookAt_.clampWeight = ClampWeight(clampWeight);
}
// The reference shows the live entry, which the next IK pass resets; copy it to keep the values.
const AnimatorIKGoalState& Animator::GetIKGoal(AvatarIKGoal goal) const {
    return goals_.at(static_cast<std::size_t>(goal));
}

}  // namespace engine
