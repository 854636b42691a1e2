/*
 * Fills a shop tile's slots with cards for a bundle's contents. LoadBundleItems chooses between
 * one bag card and one card per entry; SpawnCard picks the card template by the entry's kind and
 * loads the amount, and Place creates the object in its slot. A missing registry, slot or template
 * yields no card and no error.
 */
#include "menus/shop/ShopItemLayout.h"

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "frame/ui/rewards/BaseCardUI.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "frame/ui/rewards/RewardConfigLookup.h"

using Online::Server::Models::BundleItemType;
using Online::Server::Models::CurrencyValue;
using Online::Server::Models::RarityType;

namespace {

// Returns null when the name is empty, the slot is missing or the template cannot be created. The
// rectangle runs from 0 to 1 on both axes with zero offsets, so the card fills its slot at any
// size.
BaseCardUI* Place(const std::string& name, engine::Transform* container, const std::string& cardName) {
    if (name.empty() || container == nullptr) return nullptr;
    engine::GameObject* go = engine::Templates::Instantiate(name, container);
    if (go == nullptr) return nullptr;
    auto* rect = engine::RectTransform::Ensure(go);
    rect->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    go->SetName(cardName);
    return go->GetComponent<BaseCardUI>();
}

}  // namespace

engine::GameObject* ShopItemLayout::SpawnCard(const BundleItemAmount& entry, engine::Transform* container,
                                              const std::string& previewIcon) {
    const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance();
    if (registry == nullptr) return nullptr;
    // A range such as 5 to 10 has no single amount and becomes 0 here, while 50 to 50 becomes 50.
    const CurrencyValue value{entry.referenceId, AsInt(entry)};
    std::string name;
    std::optional<BaseCardUI::Options> options;
    switch (entry.type) {
        case BundleItemType::Currency: {
            const IRewardDataSource* data = IRewardDataSource::Instance();
            // A currency entry may really stand for a character or gear, and its rarity tells
            // which. Without reward data it falls back to the plain currency card.
            const RarityType rarity =
                data ? data->GetCurrencyDetails(entry.referenceId).rarityType : RarityType::Currency;
            name = rarity == RarityType::Character ? registry->characterCard
                   : rarity == RarityType::Gear    ? registry->gearCard
                                                   : registry->currencyCard;
            BaseCardUI::Options o;
            o.showLevelProgressBar = false;
            o.loadoutCharacterImage = false;
            // Only this kind sets options; the others pass an empty optional to the card.
            options = o;
            break;
        }
        case BundleItemType::Bundle:
            name = registry->bagCard;
            break;
        case BundleItemType::Rarity:
        case BundleItemType::BundleItemUnique:
            name = registry->rarityCard;
            break;
        default:
            // Other kinds are drawn on the rarity card, but only if there is an icon to show on
            // it.
            if (previewIcon.empty()) return nullptr;
            name = registry->rarityCard;
            break;
    }
    // The object name joins amount and id: 50 of Currency_Gems becomes "50xCurrency_Gems".
    BaseCardUI* card = Place(name, container, std::to_string(value.value) + "x" + value.id);
    if (card == nullptr) return nullptr;
    card->LoadCurrencyValue(value, options);
    card->SetPreviewIcon(previewIcon);
    return card->gameObject();
}

void ShopItemLayout::LoadBundleItems(const BundleModel& bundle) {
    const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance();
    // Details mark a bag: it takes the first slot as a single card with amount 1, and its entries
    // are not listed.
    if (bundle.details) {
        if (containers.empty() || registry == nullptr) return;
        const auto& d = *bundle.details;
        const std::string cardName = !d.displayNameLocalizationId.empty()
                                         ? LocalizationManager::Text(d.displayNameLocalizationId)
                                         : d.displayName;
        if (BaseCardUI* card = Place(registry->bagCard, containers.front().Get(), cardName))
            card->LoadCurrencyValue(CurrencyValue{bundle.id, 1}, std::nullopt);
        return;
    }
    // All or nothing: five entries for four slots place no card, since entry i belongs to slot i.
    if (bundle.items.size() != containers.size()) return;
    const IRewardDataSource* data = IRewardDataSource::Instance();
    const auto config = data ? data->GameConfig() : nullptr;
    for (std::size_t i = 0; i < bundle.items.size(); ++i) {
        const BundleItemAmount& entry = bundle.items[i];
        const auto* model = RewardConfigLookup::FindBundleItemModel(config.get(), entry.referenceId);
        // The icon is empty when no model is found, and then an entry of a kind without its own
        // card leaves its slot empty while the rest are still filled.
        SpawnCard(entry, containers[i].Get(), model ? model->shardIcon : std::string());
    }
}
