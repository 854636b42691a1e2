#pragma once

#include <string>

// The look of a reward in one visual state.
struct RewardVisualStateData {
    float textTransparency = 1.0f;  // 0 to 1
    std::string iconMaterial;       // material name; empty is the default UI material
};

// Configuration asset: the looks of rewards shown as previews and as already claimed.
struct UiGenericData {
    RewardVisualStateData previewRewardStateData;
    RewardVisualStateData claimedRewardStateData;
};
