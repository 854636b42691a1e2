#pragma once

#include <cstdint>

// How a reward is shown: as one the player can get now, as a preview, or as already claimed.
enum class RewardVisualStateEnum : std::int32_t {
    Active = 0,
    Preview = 1,
    Claimed = 2,
};
