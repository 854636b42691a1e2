#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "frame/ui/rewards/CurrencyRarityUI.h"
#include "frame/ui/widgets/RewardVisualStateEnum.h"
#include "frame/ui/widgets/UiGenericData.h"
#include "online/models/BagRecords.h"

// One item of a reward bundle that is neither a currency nor a character shard: its amount and rarity icon.
class BundleItemDetails : public engine::Behaviour {
public:
    using BundleItemAmount = Online::Server::Models::BundleItemAmount;
    using BundleModel = Online::Server::Models::BundleModel;
    using ValueRange = Online::Server::Models::ValueRange;

    // Scene data.
    engine::Ref<engine::Label> amountLabel;
    engine::Ref<CurrencyRarityUI> rarityUI;
    std::shared_ptr<UiGenericData> uiGenericData;

    // "x{0}-{1}" for a range, else "x{0}"; the rarity icon named previewIcon (the default one for none).
    void LoadBundleItemAmount(const BundleItemAmount& bundleItemAmount, const std::string& previewIcon);
    // One guaranteed rarity of a bag: its amount and the rarity's icon.
    void LoadItem(const std::string& rarityId, const ValueRange& amount);
    // The bundle's total item count, with the bundle's shard icon.
    void LoadBundle(const BundleModel& bundleModel);
    void SetRewardVisualState(RewardVisualStateEnum visualState);
};
