/*
 * Confirms the purchase of a single character or gear item. Accept rejects other item types, and
 * Load then looks up the model and the bundle in the configuration. The details block shows the
 * item if the panel has one; otherwise a name label and a spawned card do. The max-stats methods
 * find the item again through the stored options and switch the block between maximum and saved
 * stats.
 */
#include "menus/shop/ConfirmSingleItemPurchaseUIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/rewards/CharacterCardUI.h"
#include "frame/ui/rewards/GearCardUI.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "frame/ui/rewards/RewardConfigLookup.h"
#include "menus/shop/ShopItemLayout.h"

using Online::Server::Models::RarityType;

std::shared_ptr<ConfirmPurchaseUIPanelOptions> ConfirmSingleItemPurchaseUIPanel::Accept(
    const UIPanelOptionsPtr& options) const {
    // Options of another class make this cast null, which skips the type check and is returned as
    // a rejection.
    auto single = std::dynamic_pointer_cast<ConfirmSingleItemPurchaseUIPanelOptions>(options);
    if (single && single->itemType != RarityType::Character && single->itemType != RarityType::Gear) {
        engine::Log::Error("Invalid item type " + std::to_string(static_cast<int>(single->itemType)) +
                           " passed to ConfirmSingleItemPurchaseUIPanel");
        // Null makes Init log its own error and close the panel without calling the opener back.
        return nullptr;
    }
    return single;
}

void ConfirmSingleItemPurchaseUIPanel::Load() {
    const auto* options = static_cast<const ConfirmSingleItemPurchaseUIPanelOptions*>(myOptions.get());
    const IRewardDataSource* data = IRewardDataSource::Instance();
    const auto config = data ? data->GameConfig() : nullptr;
    engine::Transform* parent = cardContainer.Get();
    // Cards from an earlier load are removed before new ones are made, from the last child down so
    // that the indices stay valid.
    if (parent != nullptr)
        for (int i = parent->childCount() - 1; i >= 0; --i)
            engine::Destroy(parent->GetChild(i)->gameObject());

    // The model of the item; a missing one shows no card.
    bool known = false;
    if (config && options->itemType == RarityType::Character && config->charactersConfig)
        known = config->charactersConfig->characterModelsDict.contains(options->itemId);
    if (config && options->itemType == RarityType::Gear && config->gearConfig)
        known = config->gearConfig->gearModelsDict.contains(options->itemId);

    // The bundle can be null, so each use below tests it first.
    const auto* bundle = RewardConfigLookup::FindBundle(config.get(), myOptions->shopItem->bundleId);
    if (itemAndStatsUI) {
        // The details block names the item and holds its card; a missing model shows no card.
        if (!LoadDetails(*options) && parent != nullptr)
            for (int i = parent->childCount() - 1; i >= 0; --i)
                engine::Destroy(parent->GetChild(i)->gameObject());
    } else if (engine::Label* label = itemName.Get())
        label->SetText(bundle && !bundle->items.empty() && data
                           ? data->GetCurrencyDetails(bundle->items.front().referenceId).displayName
                           : std::string());
    // This path is for panels without a details block, which otherwise makes the card itself. It
    // needs a known model, and a non-empty bundle because front() is undefined on an empty list.
    if (!itemAndStatsUI && known && bundle && !bundle->items.empty() && parent != nullptr)
        ShopItemLayout::SpawnCard(bundle->items.front(), parent, std::string());

    engine::Label* amount = amountLabel.Get();
    if (amount == nullptr) return;
    // Past this check the bundle holds exactly one entry, so front() is valid below. A bundle of
    // two has no single amount to show, so the label is hidden, as it is for an empty or null
    // bundle.
    if (bundle == nullptr || bundle->items.size() >= 2 || bundle->items.empty()) {
        amount->gameObject()->SetActive(false);
        return;
    }
    const auto& entry = bundle->items.front();
    const int value = ShopItemLayout::AsInt(entry);
    const LocalizationManager* texts = LocalizationManager::instance();
    // With a manager the amount is put into the text; without one the static lookup gets the key
    // alone.
    amount->SetText(texts ? texts->GetStringF("SHOP_GET_N", std::to_string(value))
                          : LocalizationManager::Text("SHOP_GET_N"));
    // An earlier load may have hidden the label, so it is switched on again.
    amount->gameObject()->SetActive(true);
}

namespace {

// Returns a pointer to the value inside the map, or null if the id is absent, so that callers need
// just one lookup. Nothing is copied: the pointer is good only while the map and that entry exist.
template <class Map>
auto Find(const Map& map, const std::string& id) -> decltype(&map.begin()->second) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

// Each return of false comes before the block is touched, so on failure Load only has the card
// container to empty.
bool ConfirmSingleItemPurchaseUIPanel::LoadDetails(const ConfirmSingleItemPurchaseUIPanelOptions& options) {
    GenericItemAndStatsUI* block = itemAndStatsUI.Get();
    const IRewardDataSource* data = IRewardDataSource::Instance();
    // Kept in a local for the whole method because the model pointers below point into its maps.
    const auto config = data ? data->GameConfig() : nullptr;
    const auto profile = data ? data->GetGameProfile() : nullptr;
    if (block == nullptr || !config) return false;
    BaseCardUI::Options card;
    card.showTitle = false;
    if (options.itemType == RarityType::Character && config->charactersConfig) {
        const auto* model = Find(config->charactersConfig->characterModelsDict, options.itemId);
        if (model == nullptr) return false;
        // The save is null if there is no profile or the profile has no entry for this item. The
        // details and the card are still loaded, with the model and a null save.
        const auto* save =
            profile ? Find(profile->charactersProfile.charactersDict, options.itemId) : nullptr;
        block->LoadCharacterDetails(save, *model);
        // The details count as loaded even if no card comes back, so the method still returns
        // true.
        if (auto* ui = block->LoadItemCard<CharacterCardUI>(CardType::Character, true))
            ui->LoadCharacterSave(save, *model, card);
        return true;
    }
    if (options.itemType == RarityType::Gear && config->gearConfig) {
        const auto* model = Find(config->gearConfig->gearModelsDict, options.itemId);
        if (model == nullptr) return false;
        const auto* save = profile ? Find(profile->gearProfile.gearDict, options.itemId) : nullptr;
        block->LoadGearDetails(save, *model);
        if (auto* ui = block->LoadItemCard<GearCardUI>(CardType::Gear, true))
            ui->LoadGearSave(save, *model, card);
        return true;
    }
    return false;
}

void ConfirmSingleItemPurchaseUIPanel::ShowMaxStats() {
    const auto* options = dynamic_cast<const ConfirmSingleItemPurchaseUIPanelOptions*>(myOptions.get());
    const auto config = IRewardDataSource::Config();
    GenericItemAndStatsUI* block = itemAndStatsUI.Get();
    // The control can still be used after an answer has emptied myOptions. The cast then yields
    // null and the method ends here.
    if (options == nullptr || !config || block == nullptr) return;
    if (options->itemType == RarityType::Character && config->charactersConfig) {
        if (const auto* model = Find(config->charactersConfig->characterModelsDict, options->itemId))
            block->ShowMaxStats(*model, true, false);
    } else if (options->itemType == RarityType::Gear && config->gearConfig) {
        if (const auto* model = Find(config->gearConfig->gearModelsDict, options->itemId))
            block->ShowMaxStats(*model, true, false);
    }
}

// Looks the save and the model up again instead of remembering what was shown before. It therefore
// doesn't depend on an earlier ShowMaxStats and shows the profile as it is at release.
void ConfirmSingleItemPurchaseUIPanel::HideMaxStats() {
    const auto* options = dynamic_cast<const ConfirmSingleItemPurchaseUIPanelOptions*>(myOptions.get());
    const IRewardDataSource* data = IRewardDataSource::Instance();
    const auto config = data ? data->GameConfig() : nullptr;
    const auto profile = data ? data->GetGameProfile() : nullptr;
    GenericItemAndStatsUI* block = itemAndStatsUI.Get();
    if (options == nullptr || !config || block == nullptr) return;
    if (options->itemType == RarityType::Character && config->charactersConfig) {
        // As in LoadDetails, an item without a save passes null, and the model alone must be
        // found.
        if (const auto* model = Find(config->charactersConfig->characterModelsDict, options->itemId))
            block->ShowCharacterStats(
                profile ? Find(profile->charactersProfile.charactersDict, options->itemId) : nullptr, *model);
    } else if (options->itemType == RarityType::Gear && config->gearConfig) {
        if (const auto* model = Find(config->gearConfig->gearModelsDict, options->itemId))
            block->ShowGearStats(profile ? Find(profile->gearProfile.gearDict, options->itemId) : nullptr,
                                 *model);
    }
}
