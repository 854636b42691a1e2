#pragma once

#include <string>

#include "frame/ui/widgets/RewardVisualStateEnum.h"
#include "frame/ui/widgets/UiGenericData.h"

// The text alpha and icon material of a reward state: Active (and any state without look data) is fully
// opaque with the default material; Preview and Claimed take the look data's.
struct RewardVisualLook {
    float textTransparency = 1.0f;
    std::string iconMaterial;

    static RewardVisualLook Of(const UiGenericData* data, RewardVisualStateEnum state) {
        const RewardVisualStateData* look = nullptr;
        if (data != nullptr && state == RewardVisualStateEnum::Preview) look = &data->previewRewardStateData;
        if (data != nullptr && state == RewardVisualStateEnum::Claimed) look = &data->claimedRewardStateData;
        if (look == nullptr) return {};
        return {look->textTransparency, look->iconMaterial};
    }
};
