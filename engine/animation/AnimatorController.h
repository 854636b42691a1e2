#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// The id of a parameter or state name (32-bit FNV-1a), fixed across runs and builds, so game code can
// compute its ids once (Animator::StringToHash is the same function).
constexpr int AnimatorNameHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name{};
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If / IfNot test a bool or a trigger; Greater / Less a float or an int; Equals / NotEqual an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter{};
    float threshold = 0.0f;
};

// A named moment of a state's clip, delivered to the animator's object (see AnimationEventReceiver).
struct AnimationEvent {
    std::string functionName{};
    float time = 0.0f;  // seconds into the clip
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter{};
};

// A state of the machine: a clip of `length` seconds played at `speed`, looping or holding its end, with
// the events its clip carries.
struct AnimatorState {
    std::string name{};
    float length = 1.0f;
    float speed = 1.0f;
    bool loop = false;
    std::vector<AnimationEvent> events{};
};

// A move between states. An empty `from` starts from any state. It is taken when every condition holds
// and, with an exit time, once the source state's normalised time has reached `exitTime` (for a looping
// state with exitTime below 1: when a loop passes that point). `duration` is the cross-fade in seconds.
struct AnimatorStateTransition {
    std::string from{};
    std::string to{};
    std::vector<AnimatorCondition> conditions{};
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    bool canTransitionToSelf = true;  // any-state transitions only
};

// The animation state machine of a character: declared parameters, states, transitions and the IK pass
// flag. Built once (in code, like the other scene data) and shared by every animator that plays it;
// an animator keeps its own parameter values and state. A declaration that cannot work (a duplicate name,
// a transition to a missing state, a condition on a missing parameter or of the wrong kind, a length that
// is not positive, a transition that can never end) is a bug in the builder and throws std::invalid_argument.
class AnimatorController {
public:
    explicit AnimatorController(std::string name = "AnimatorController");

    const std::string& name() const { return name_; }

    AnimatorController& AddFloat(std::string name, float defaultValue = 0.0f);
    AnimatorController& AddInt(std::string name, int defaultValue = 0);
    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    AnimatorController& AddTrigger(std::string name);
    // The first state added is the default state unless SetDefaultState names another.
    AnimatorController& AddState(AnimatorState state);
    AnimatorController& AddTransition(AnimatorStateTransition transition);
    AnimatorController& SetDefaultState(std::string_view name);
    // Whether animators playing this controller run their IK pass (and call the IK hooks) every frame.
    AnimatorController& SetIKPass(bool on);

    bool ikPass() const { return ikPass_; }
    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    int defaultState() const { return defaultState_; }

    // Indices by name hash (Animator::StringToHash), -1 when absent.
    int FindParameter(int nameHash) const;
    int FindState(int nameHash) const;

    // A transition resolved to indices, for the animator.
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        struct Condition {
            AnimatorConditionMode mode;
            int parameter;
            float threshold;
        };
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f;
        float duration = 0.0f;
        bool canTransitionToSelf = true;
    };
    // Any-state transitions first, then each state's own, in the order they were added.
    const std::vector<Transition>& anyStateTransitions() const { return anyState_; }
    const std::vector<Transition>& TransitionsFrom(int state) const { return fromState_.at(state); }

private:
    AnimatorController& AddParameter(AnimatorControllerParameter parameter);
    int RequireState(const std::string& name, const char* role) const;

    std::string name_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::unordered_map<int, int> parameterByHash_;
    std::vector<AnimatorState> states_;
    std::unordered_map<int, int> stateByHash_;
    std::vector<Transition> anyState_;
    std::vector<std::vector<Transition>> fromState_;
    int defaultState_ = -1;
    bool ikPass_ = false;
};

}  // namespace engine
