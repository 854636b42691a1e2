#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/BagUIRefs.h"
#include "frame/ui/rewards/BundleItemDetails.h"
#include "online/models/BagRecords.h"

// What a reward bundle (usually a bag) holds: its name and subtitle, icon, total item count and one line per
// guaranteed rarity above the lowest. Sits in the bundle details popup, the bag purchase confirmation and
// the bag unlock popup.
class BundleDetailsUI : public engine::Behaviour {
public:
    using BundleModel = Online::Server::Models::BundleModel;

    static constexpr float baseHeight = 1050.0f;
    static constexpr float hasGuaranteedHeight = 100.0f;
    static constexpr float extraHeightPerRow = 240.0f;
    static constexpr int columns = 4;
    static constexpr const char* lowestRarity = "Rarity_Common_Gear";
    // A wrapper chain deeper than this (or one that comes back to itself) stops where it is.
    static constexpr int maxUnwrapDepth = 8;

    // Scene data.
    engine::Ref<engine::RectTransform> heightContainer;
    engine::Ref<engine::Label> bundleName;
    engine::Ref<engine::Label> bundleSubtitle;  // may be absent
    engine::Ref<engine::Image> bundleIcon;
    std::shared_ptr<BagUIRefs> bagUIRefs;  // the shared table when absent
    engine::Ref<BundleItemDetails> totalDetails;
    engine::Ref<engine::GameObject> guaranteedItemsContainer;
    engine::Ref<engine::RectTransform> gridContainer;
    std::string itemDetailsPrefab;  // template with a BundleItemDetails

    float height = 0.0f;

    // Fills the widget and returns the height it set. A bundle that only wraps another bundle (one entry of
    // type Bundle naming a configured bundle) shows the inner one.
    float LoadBundle(const BundleModel& bundleModel);

    // The bundle a wrapper chain ends at: stops at a cycle or after maxUnwrapDepth steps, and logs it.
    static const BundleModel& Unwrap(const BundleModel& bundleModel);
    // The height for n guaranteed rarity lines.
    static float HeightFor(int rarityLines);
};
