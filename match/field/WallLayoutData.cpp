/*
 * Draws a wall's standing pattern by sorting the active layouts on random keys, and returns a
 * copy.
 */
#include "match/field/WallLayoutData.h"

#include <algorithm>
#include <utility>

std::optional<WallLayoutData::WallLayout> WallLayoutData::GetRandomLayout(
    engine::RandomSource& random) const {
    // Holds pointers into layouts, so only the winning pattern is copied.
    std::vector<std::pair<float, const WallLayout*>> keyed;
    for (const WallLayout& layout : layouts)
        if (layout.IsActive) keyed.emplace_back(random.value(), &layout);
    if (keyed.empty()) return std::nullopt;
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return *keyed.front().second;
}
