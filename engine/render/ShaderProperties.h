#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

// Named colour and float values of a shader, as materials and property blocks hold them. Setting a value
// adds it; reading one that is missing gives clear black (colours) or 0 (floats).
class ShaderProperties {
public:
    void SetColor(std::string_view property, Color color) { Set(colors_, property, color); }
    Color GetColor(std::string_view property) const { return Get(colors_, property, Color::Clear()); }
    void SetFloat(std::string_view property, float value) { Set(floats_, property, value); }
    float GetFloat(std::string_view property) const { return Get(floats_, property, 0.0f); }
    bool HasProperty(std::string_view property) const {
        return colors_.find(property) != colors_.end() || floats_.find(property) != floats_.end();
    }
    bool empty() const { return colors_.empty() && floats_.empty(); }
    void Clear() {
        colors_.clear();
        floats_.clear();
    }
    friend bool operator==(const ShaderProperties&, const ShaderProperties&) = default;

private:
    template <class T>
    static void Set(std::map<std::string, T, std::less<>>& values, std::string_view property, T value) {
        auto it = values.find(property);
        if (it == values.end()) {
            values.emplace(std::string(property), value);
        } else {
            it->second = value;
        }
    }
    template <class T>
    static T Get(const std::map<std::string, T, std::less<>>& values, std::string_view property, T missing) {
        auto it = values.find(property);
        return it == values.end() ? missing : it->second;
    }

    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
