#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 object layers and their names (a game object's layer is an index 0..31; a mask is a 32-bit set
// of layers). Layers 0, 1, 2, 4 and 5 carry the engine's names ("Default", "TransparentFX", "Ignore
// Raycast", "Water", "UI"); the game names its own layers 8..31 once at start-up, as a project's settings
// would. The table is shared by the whole process. Main thread only. A LayerMask value is also a mask that
// converts to and from its int (what the physics queries take).
struct LayerMask {
    static constexpr int LayerCount = 32;
    static constexpr int kLayerCount = LayerCount;
    static constexpr int FirstUserLayer = 8;
    static constexpr int Everything = -1;
    static constexpr int AllLayers = Everything;
    static constexpr int Nothing = 0;
    static constexpr int IgnoreRaycastLayer = 2;
    // Every layer but "Ignore Raycast": what a ray hits unless told otherwise.
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const { return Contains(value, layer); }

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or an index outside 0..31.
    static std::string LayerToName(int layer);
    // The mask of the named layers; a name no layer has is left out with a warning.
    static int GetMask(std::initializer_list<std::string_view> names);

    // Names a user layer. Naming it again with the same name does nothing; an index outside 8..31, an empty
    // name or a name another layer already has is a bug in the caller and throws std::invalid_argument.
    static void SetLayerName(int layer, std::string name);

    static constexpr bool Contains(int mask, int layer) {
        return layer >= 0 && layer < LayerCount && (static_cast<unsigned>(mask) & (1u << layer)) != 0;
    }
    static constexpr int ToMask(int layer) {
        return layer >= 0 && layer < LayerCount ? static_cast<int>(1u << layer) : 0;
    }
};

}  // namespace engine
