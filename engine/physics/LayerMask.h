#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of the 32 object layers, one bit each, as the physics queries filter by them. Layer names are a
// project setting: the built-in ones are named here, the game names its own once at start-up.
struct LayerMask {
    static constexpr int kLayerCount = 32;
    static constexpr int AllLayers = -1;
    static constexpr int IgnoreRaycastLayer = 2;
    // Every layer but "Ignore Raycast": what a ray hits unless told otherwise.
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (value & (1 << layer)) != 0;
    }

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or one out of range.
    static std::string LayerToName(int layer);
    // The mask of the named layers; names no layer has add nothing (and are logged).
    static int GetMask(std::initializer_list<std::string_view> names);
    // Names a layer (8..31 are the game's); false, with an error logged, for a layer out of range or a
    // built-in one.
    static bool SetLayerName(int layer, std::string name);
};

}  // namespace engine
