#pragma once

#include <any>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/OrderedMap.h"

struct IntentActions {
    static constexpr const char* Open = "open";
};

struct IntentTargets {
    static constexpr const char* DailyChallengeSingle = "daily_challenge_single";
    static constexpr const char* Tournament = "tournament";
};

// A navigation request carried from a match back to the menu: what to do, on what, with named arguments.
class Intent {
public:
    using Pair = std::pair<std::string, std::any>;

    std::string Action;
    std::string Target;

    Intent(std::string action, std::string target, std::vector<Pair> pairs = {});

    // Stores or replaces one entry. Texts are kept as std::string, whatever character type they come as.
    template <class V>
    void AddData(const std::string& key, V&& value) {
        if constexpr (std::is_convertible_v<V&&, std::string> && !std::is_same_v<std::decay_t<V>, std::any>)
            _data.insert_or_assign(key, std::any(std::string(std::forward<V>(value))));
        else
            _data.insert_or_assign(key, std::any(std::forward<V>(value)));
    }

    // Exact comparison of both strings.
    bool Matches(const std::string& action, const std::string& target) const {
        return Action == action && Target == target;
    }

    // The value stored under key, or T's default when the key is absent. A value of another type is a
    // broken invariant (std::bad_any_cast).
    template <class T>
    T GetData(const std::string& key) const {
        const auto it = _data.find(key);
        if (it == _data.end()) return T{};
        return std::any_cast<T>(it->second);
    }

    bool HasData(const std::string& key) const { return _data.contains(key); }

    // Action, one blank, target.
    std::string ToString() const { return Action + " " + Target; }

private:
    engine::OrderedMap<std::string, std::any> _data;
};
