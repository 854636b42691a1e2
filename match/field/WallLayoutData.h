#pragma once

#include <optional>
#include <vector>

#include "engine/math/Random.h"

// The standing patterns of one wall size: which of the size's elements stand in a round.
class WallLayoutData {
public:
    struct WallLayout {
        bool IsActive = true;             // inactive patterns are never drawn
        std::vector<bool> ElementsState;  // one per element of the size, in element order; true stands

        friend bool operator==(const WallLayout&, const WallLayout&) = default;
    };

    std::vector<WallLayout> layouts;

    // A uniform pick among the active patterns (each ordered by a fresh random key, the first taken); none
    // when no pattern is active.
    std::optional<WallLayout> GetRandomLayout(engine::RandomSource& random) const;
};
