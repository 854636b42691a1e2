/*
 * Translates between layer names, indexes and bit masks through one table shared by the process.
 * The table gets its built-in names on first use; after that SetLayerName alone changes it,
 * filling a user slot at most once. An empty string marks a layer without a name.
 */
#include "engine/core/LayerMask.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::array<std::string, LayerMask::LayerCount>& Names() {
    static std::array<std::string, LayerMask::LayerCount> names = [] {
        std::array<std::string, LayerMask::LayerCount> builtIn;
        builtIn[0] = "Default";
        builtIn[1] = "TransparentFX";
        builtIn[2] = "Ignore Raycast";
        builtIn[4] = "Water";
        builtIn[5] = "UI";
        return builtIn;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this test an empty name would match layer 3,
    // the first one without a name.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < LayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < LayerCount ? Names()[layer] : std::string();
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("LayerMask: no layer is named '" + std::string(name) + "'");
            continue;
        }
        // "Default" and "UI" give 1 | 32 = 33; a repeated name changes nothing.
        mask |= ToMask(layer);
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < FirstUserLayer || layer >= LayerCount)
        throw std::invalid_argument("LayerMask: layer " + std::to_string(layer) + " is not a user layer (" +
                                    std::to_string(FirstUserLayer) + ".." + std::to_string(LayerCount - 1) +
                                    ")");
    auto& names = Names();
    // Has to come before the checks below, which would find the name taken by this very layer and
    // throw.
    if (names[layer] == name) return;
    const int other = NameToLayer(name);
    if (name.empty() || other >= 0 || !names[layer].empty())
        throw std::invalid_argument("LayerMask: cannot name layer " + std::to_string(layer) + " '" + name +
                                    "' (the name is empty or taken, or the layer already has a name)");
    names[layer] = std::move(name);
}

}  // namespace engine
