#include "match/MatchLayers.h"

#include <array>
#include <string>
#include <utility>

#include "engine/core/LayerMask.h"

namespace {

// Layer numbers are part of every scene's data: never renumber one, only add at a free number.
constexpr std::array<std::pair<int, std::string_view>, 4> kLayers = {{
    {8, MatchLayers::WallLayer},
    {9, MatchLayers::LoadingCharacters},
    {10, MatchLayers::SpecialLayer_1},
    {11, MatchLayers::GoalAimSurface},
}};

}  // namespace

void MatchLayers::RegisterLayerNames() {
    for (const auto& [layer, name] : kLayers) engine::LayerMask::SetLayerName(layer, std::string(name));
}

int MatchLayers::MaskOf(std::string_view name) {
    RegisterLayerNames();
    return engine::LayerMask::ToMask(engine::LayerMask::NameToLayer(name));
}
