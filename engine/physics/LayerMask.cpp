/*
 * Keeps one table of layer names for the whole process and translates between names, layer numbers
 * and bit masks. Lookups scan the table in layer order, GetMask is built on NameToLayer, and
 * SetLayerName writes into that same table, so a game's layer has to be named before it can be
 * found by name.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kFirstGameLayer = 8;

std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> built{};
        built[0] = "Default";
        built[1] = "TransparentFX";
        built[2] = "Ignore Raycast";
        built[4] = "Water";
        built[5] = "UI";
        return built;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so without this check an empty name would match layer
    // 3.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (names[static_cast<std::size_t>(layer)] == name) return layer;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("LayerMask: no layer is named '" + std::string(name) + "'");
            continue;
        }
        // "Ignore Raycast" and "Water" are layers 2 and 4, giving 4 | 16 = 20.
        mask |= 1 << layer;
    }
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < kFirstGameLayer || layer >= kLayerCount) {
        Log::Error("LayerMask: layer " + std::to_string(layer) + " cannot be named; the game's layers are " +
                   std::to_string(kFirstGameLayer) + ".." + std::to_string(kLayerCount - 1));
        return false;
    }
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

}  // namespace engine
