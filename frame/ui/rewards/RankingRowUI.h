#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/rewards/RankingRewardDetailsUI.h"

// A row of a ranking's reward table: the place and what it wins.
class RankingRowUI : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::RectTransform> container;
    engine::Ref<engine::Label> place;
    engine::Ref<RankingRewardDetailsUI> details;

    std::string rewardBundleId;

    // The place text and the configuration's bundle of that id, item by item. An id the configuration
    // lacks shows an empty reward.
    void LoadData(const std::string& rank, const std::string& rewardBundleId);
    // Bound to the row: the bundle's contents in the bundle details popup; nothing without a bundle id.
    void ShowBundleDetailsPopup();
};
