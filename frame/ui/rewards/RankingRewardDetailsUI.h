#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/BagRewardCurrencyPrefabs.h"
#include "frame/ui/rewards/BundleItemDetails.h"
#include "frame/ui/rewards/CharacterCardUI.h"
#include "frame/ui/widgets/RewardVisualStateEnum.h"
#include "frame/ui/widgets/UiGenericData.h"
#include "online/models/BagRecords.h"
#include "online/models/CharacterRecords.h"

// What a reward bundle holds: either its bag's icon, or its items, with character shards as small cards,
// the gold or gem amount with its icon, and the other items as item widgets. Ranking rows, league and
// tournament rewards, battle-pass rewards, daily-challenge slots, the minigame end screen and the bundle
// offer use it.
class RankingRewardDetailsUI : public engine::Behaviour {
public:
    using BundleModel = Online::Server::Models::BundleModel;
    using BundleItemAmount = Online::Server::Models::BundleItemAmount;
    using CharacterModel = Online::Server::Models::CharacterModel;
    using GearModel = Online::Server::Models::GearModel;

    enum class DisplayMode {
        ExplicitItems = 0,
        Bag = 1,
    };

    // Scene data.
    engine::Ref<engine::GameObject> bagContainer;
    engine::Ref<engine::Image> bagIcon;
    engine::Ref<engine::RectTransform> gridContainer;       // parent of the item widgets
    std::string itemDetailsPrefab;                          // template with a BundleItemDetails
    engine::Ref<engine::GameObject> currencyDetailsPrefab;  // the currency line
    engine::Ref<engine::Image> goldIcon;
    engine::Ref<engine::Image> gemIcon;
    engine::Ref<engine::Label> currencyText;
    engine::Ref<engine::Transform> portraitContainer;  // parent of the shard cards
    std::string customTournamentShardPrefab;           // may be empty
    std::shared_ptr<UiGenericData> uiGenericData;
    // Alternative parents of the grid, by the bundle's item count: index count - 2, kept inside the list.
    std::vector<engine::Ref<engine::RectTransform>> gridTransforms;
    std::shared_ptr<BagRewardCurrencyPrefabs> iconRefrenceData;  // may be absent
    engine::Ref<engine::HorizontalLayoutGroup> mainLayout;       // may be absent

    // Runtime.
    std::vector<engine::Ref<BundleItemDetails>> spawnedItemsList;
    std::vector<engine::Ref<CharacterCardUI>> spawnedShardsList;
    bool requiresRefreshOnEnable = false;
    // A copy of the bundle shown; none before the first load and after a load without a bundle.
    std::optional<BundleModel> bundleModel;

    // Shows the bundle; no bundle shows nothing (and is logged). What an earlier load spawned is removed.
    void LoadBundle(const BundleModel* bundleModel, DisplayMode displayMode);
    void SetRewardVisualState(RewardVisualStateEnum visualState);
    // Bound to the bag: the bundle's contents in the bundle details popup.
    void Action_OnBagClickForPreview();
    // Destroys every child of the grid container.
    void ClearItems();
    // The first character (gear) model whose shard currency is the item's reference id; none otherwise.
    const CharacterModel* IsCharacterShard(const BundleItemAmount& item) const;
    const GearModel* IsGearShard(const BundleItemAmount& item) const;

    // Shared with the other reward displays: the small card template of a character's shards (empty
    // without the template registry), a spawned small card loaded with the shards (no level bar, title,
    // image, frame or background; stretched), and a spawned item widget loaded with its item.
    static std::string SmallShardCardTemplate(const CharacterModel& character);
    static BaseCardUI* LoadSmallShardCard(engine::GameObject& card, const BundleItemAmount& item);
    static BaseCardUI* LoadSmallShardCard(engine::GameObject& card, const BundleItemAmount& item,
                                          const BaseCardUI::Options& options);
    static BundleItemDetails* LoadItemWidget(engine::GameObject& widget, const BundleItemAmount& item);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RemoveSpawned();
    void ShowNothing();
    void ListItems(const BundleModel& bundle);
    void ShowCurrency(engine::Image* shownIcon, engine::Image* hiddenIcon, const BundleItemAmount& item,
                      bool gems);
    bool SpawnShardCard(const BundleItemAmount& item, const CharacterModel& character);
    void SpawnItemWidget(const BundleItemAmount& item);
    void PlaceGrid(std::size_t itemCount);
    void StartLayoutRefresh();
    engine::Routine RefreshLayout();

    std::vector<engine::Ref<engine::GameObject>> spawnedObjects_;  // what LoadBundle put into the display
    engine::RoutineHandle refreshRoutine_;
    bool refreshRunning_ = false;
};
