/*
 * Builds the state machine description that animators play: parameters, states and transitions are
 * checked as they are declared, and names are turned into vector indices through hash maps.
 * Builder calls return the controller, so they can be chained. Order matters, because
 * AddTransition resolves its states and parameters at once and needs them declared before it. An
 * invalid declaration throws before it changes the controller, so the earlier declarations stay
 * usable. Afterwards an animator works with the resolved indices and has no need to compare names.
 */
#include "engine/animation/AnimatorController.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// Equality tests are limited to ints: a float is compared by Greater or Less, and a bool or
// trigger by If or IfNot.
bool ModeFits(Mode mode, Type type) {
    switch (mode) {
        case Mode::If:
        case Mode::IfNot:
            return type == Type::Bool || type == Type::Trigger;
        case Mode::Greater:
        case Mode::Less:
            return type == Type::Float || type == Type::Int;
        case Mode::Equals:
        case Mode::NotEqual:
            return type == Type::Int;
    }
    return false;
}

}  // namespace

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

AnimatorController& AnimatorController::AddParameter(AnimatorControllerParameter parameter) {
    const int hash = AnimatorNameHash(parameter.name);
    // The maps are keyed by hash alone, so two different names that hash alike are also refused as
    // declared twice; otherwise a lookup could not tell them apart.
    if (parameter.name.empty() || parameterByHash_.count(hash) != 0)
        throw std::invalid_argument("AnimatorController '" + name_ + "': parameter '" + parameter.name +
                                    "' is empty or declared twice");
    // The index is the size before the push: the third parameter gets 2. The map entry and the
    // vector must grow together.
    parameterByHash_.emplace(hash, static_cast<int>(parameters_.size()));
    parameters_.push_back(std::move(parameter));
    return *this;
}

AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
    AnimatorControllerParameter p{std::move(name), Type::Float};
    p.defaultFloat = defaultValue;
    return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddInt(std::string name, int defaultValue) {
    AnimatorControllerParameter p{std::move(name), Type::Int};
    p.defaultInt = defaultValue;
    return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    AnimatorControllerParameter p{std::move(name), Type::Bool};
    p.defaultBool = defaultValue;
    return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    return AddParameter({std::move(name), Type::Trigger});
}

AnimatorController& AnimatorController::AddState(AnimatorState state) {
    const int hash = AnimatorNameHash(state.name);
    if (state.name.empty() || stateByHash_.count(hash) != 0)
        throw std::invalid_argument("AnimatorController '" + name_ + "': state '" + state.name +
                                    "' is empty or declared twice");
    // Written as a negated comparison so that a not-a-number length fails too. The speed only has
    // to be finite; zero and negative values pass.
    if (!(state.length > 0.0f) || !std::isfinite(state.length) || !std::isfinite(state.speed))
        throw std::invalid_argument("AnimatorController '" + name_ + "': state '" + state.name +
                                    "' needs a positive length and a finite speed");
    stateByHash_.emplace(hash, static_cast<int>(states_.size()));
    if (defaultState_ < 0) defaultState_ = static_cast<int>(states_.size());
    states_.push_back(std::move(state));
    // Every state gets its own list, empty at first, so fromState_ has the same indices as states_
    // and TransitionsFrom works for a state with no transitions.
    fromState_.emplace_back();
    return *this;
}

int AnimatorController::RequireState(const std::string& name, const char* role) const {
    const int index = FindState(AnimatorNameHash(name));
    if (index < 0)
        throw std::invalid_argument("AnimatorController '" + name_ + "': transition " + role + " state '" +
                                    name + "' is not declared");
    return index;
}

AnimatorController& AnimatorController::AddTransition(AnimatorStateTransition transition) {
    Transition resolved;
    // An empty source gives -1, the mark for any state, while a non-empty name that is not
    // declared throws.
    resolved.from = transition.from.empty() ? -1 : RequireState(transition.from, "source");
    resolved.to = RequireState(transition.to, "destination");
    for (const AnimatorCondition& condition : transition.conditions) {
        const int parameter = FindParameter(AnimatorNameHash(condition.parameter));
        if (parameter < 0 || !ModeFits(condition.mode, parameters_[parameter].type))
            throw std::invalid_argument("AnimatorController '" + name_ + "': condition on '" +
                                        condition.parameter + "' names no parameter of a fitting kind");
        resolved.conditions.push_back({condition.mode, parameter, condition.threshold});
    }
    // Without a condition or an exit time the transition would fire every frame.
    if (resolved.conditions.empty() && !transition.hasExitTime)
        throw std::invalid_argument("AnimatorController '" + name_ + "': transition to '" + transition.to +
                                    "' has neither a condition nor an exit time");
    resolved.hasExitTime = transition.hasExitTime;
    resolved.exitTime = transition.exitTime;
    // A negative or not-a-number duration fails the comparison and becomes 0, an immediate change
    // without cross-fade.
    resolved.duration = transition.duration > 0.0f ? transition.duration : 0.0f;
    resolved.canTransitionToSelf = transition.canTransitionToSelf;
    // The any-state mark has to be tested first, since -1 cannot index fromState_.
    if (resolved.from < 0) {
        anyState_.push_back(std::move(resolved));
    } else {
        fromState_[resolved.from].push_back(std::move(resolved));
    }
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string_view name) {
    const int index = FindState(AnimatorNameHash(name));
    if (index < 0)
        throw std::invalid_argument("AnimatorController '" + name_ + "': default state '" +
                                    std::string(name) + "' is not declared");
    // Overrides the index 0 that the first AddState chose; states added later leave it alone
    // because it is no longer negative.
    defaultState_ = index;
    return *this;
}

AnimatorController& AnimatorController::SetIKPass(bool on) {
    ikPass_ = on;
    return *this;
}

int AnimatorController::FindParameter(int nameHash) const {
    auto it = parameterByHash_.find(nameHash);
    return it == parameterByHash_.end() ? -1 : it->second;
}

int AnimatorController::FindState(int nameHash) const {
    auto it = stateByHash_.find(nameHash);
    return it == stateByHash_.end() ? -1 : it->second;
}

}  // namespace engine
