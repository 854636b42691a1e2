/*
 * Turns game data values into the names of UI templates and into sprites. The card getters choose
 * among template names set in the scene. Most of the rest ask one of the configuration assets, and
 * give an empty name or sprite when that asset is not set. The preview, loadout, portrait and
 * special offer views of a character share one lookup, which can also log a missing entry. Nothing
 * here changes the object, so calls may come in any order once the scene data is in place.
 */
#include "frame/ui/UIPrefabsReferenceManager.h"

#include <algorithm>

#include "engine/core/Log.h"

// The progress bar flag matters for characters and gear alone; the other types have a single card.
std::string UIPrefabsReferenceManager::GetUICard(CardType cardType, bool withProgressBar) const {
    switch (cardType) {
        case CardType::Currency:
            return currencyCard;
        case CardType::Character:
            return withProgressBar ? characterWithLevelCard : characterCard;
        case CardType::Gear:
            return withProgressBar ? gearWithLevelCard : gearCard;
        case CardType::Bag:
            return bagCard;
        case CardType::Rarity:
            return rarityCard;
    }
    // Reached by a card type that has no case above.
    return {};
}

// The small card is tested before the progress bar, so 100 with both flags set gives
// smallCharacterCard. For 200 and 300 the small flag has no effect, and 300 ignores the progress
// bar too.
std::string UIPrefabsReferenceManager::GetUICard(RarityType rarityType, bool withProgressBard,
                                                 bool isSmallPrefab) const {
    // The configuration's numbers: Character 100, Gear 200, Currency 300.
    switch (static_cast<std::int32_t>(rarityType)) {
        case 100:
            if (isSmallPrefab) return smallCharacterCard;
            return withProgressBard ? characterWithLevelCard : characterCard;
        case 200:
            return withProgressBard ? gearWithLevelCard : gearCard;
        case 300:
            return currencyCard;
        default:
            return {};
    }
}

// Ids are compared exactly, including case. The amount is only handed on; the choice of template
// by amount lies with shopCurrencyPrefabs.
std::string UIPrefabsReferenceManager::GetCurrencyIconPrefab(const std::string& currencyId,
                                                             int amount) const {
    if (!shopCurrencyPrefabs) return {};
    if (currencyId == "Currency_Gems") return shopCurrencyPrefabs->GetGemsPrefab(amount);
    if (currencyId == "Currency_Gold") return shopCurrencyPrefabs->GetCoinsPrefab(amount);
    if (currencyId == "Currency_Tournament_Ticket") return shopCurrencyPrefabs->GetTicketPrefab(amount);
    return {};
}

engine::Sprite UIPrefabsReferenceManager::GetGearSprite(const std::string& itemId) const {
    return gearItemRefs ? gearItemRefs->GetSprite(itemId) : engine::Sprite{};
}

std::string UIPrefabsReferenceManager::GetGearUIPrefab(const std::string& itemId) const {
    return gearItemRefs ? gearItemRefs->GetItemUIPrefab(itemId) : std::string{};
}

namespace {

// Null means either that the data asset is not set or that it has no entry for the id; the log
// line is the same for both. Pass expected as true where a missing entry deserves an error, and
// false where callers may ask about ids without one.
const CharacterUIDataEntry* Entry(const std::shared_ptr<CharacterUIData>& data,
                                  const std::string& characterId, bool expected) {
    const CharacterUIDataEntry* entry = data ? data->Find(characterId) : nullptr;
    if (entry == nullptr && expected)
        engine::Log::Error("UIPrefabsReferenceManager: no character views for '" + characterId + "'");
    return entry;
}

}  // namespace

std::string UIPrefabsReferenceManager::GetCharacterPreviewUIPrefab(const std::string& characterId) const {
    const CharacterUIDataEntry* entry = Entry(characterUIData, characterId, true);
    return entry ? entry->previewPrefab : std::string{};
}

std::string UIPrefabsReferenceManager::GetCharacterLoadoutUIPrefab(const std::string& characterId) const {
    const CharacterUIDataEntry* entry = Entry(characterUIData, characterId, true);
    return entry ? entry->loadoutPrefab : std::string{};
}

// Unlike the preview and loadout views, a missing portrait or special offer entry is not logged
// here.
std::string UIPrefabsReferenceManager::GetCharacterPortraitUIPrefab(const std::string& characterId) const {
    const CharacterUIDataEntry* entry = Entry(characterUIData, characterId, false);
    return entry ? entry->portraitPrefab : std::string{};
}

std::string UIPrefabsReferenceManager::GetCharacterSpecialOfferUIPrefab(
    const std::string& characterId) const {
    const CharacterUIDataEntry* entry = Entry(characterUIData, characterId, false);
    return entry ? entry->specialOfferPrefab : std::string{};
}

// Goes past Entry, because the asset supplies its own fallback for an id without an entry. The
// small reward view works the same way.
std::string UIPrefabsReferenceManager::GetCharacterRewardUIPrefab(const std::string& characterId) const {
    return characterUIData ? characterUIData->TryGetRewardPrefab(characterId) : std::string{};
}

std::string UIPrefabsReferenceManager::GetCharacterSmallRewardUIPrefab(const std::string& characterId) const {
    return characterUIData ? characterUIData->TryGetSmallRewardPrefab(characterId) : std::string{};
}

std::string UIPrefabsReferenceManager::GetBagUIPrefab() const {
    return bagUIPrefabs ? bagUIPrefabs->bagUIPrefab : std::string{};
}

engine::Sprite UIPrefabsReferenceManager::GetBagUIIcon(const std::string& bagId) const {
    return bagUIPrefabs ? bagUIPrefabs->GetBagIcon(bagId) : engine::Sprite{};
}

engine::Sprite UIPrefabsReferenceManager::GetRaritySprite(const std::string& iconName) const {
    return rarityIconUIRefs ? rarityIconUIRefs->GetSprite(iconName) : engine::Sprite{};
}

engine::Sprite UIPrefabsReferenceManager::GetSpecialOfferBackground(const std::string& backgroundId) const {
    return specialOfferBGs ? specialOfferBGs->GetSpecialOfferBackground(backgroundId) : engine::Sprite{};
}

std::string UIPrefabsReferenceManager::GetShopItemLayout(int itemCount) const {
    // Must come before the index is computed: with an empty list k would still be raised to 1 and
    // index 0 would be read.
    if (itemCountLayouts.empty()) return {};
    // With three layouts, 5 items give k = 3 and the last layout, while 0 items give k = 1 and the
    // first.
    const int k = std::max(1, std::min(itemCount, static_cast<int>(itemCountLayouts.size())));
    return itemCountLayouts[static_cast<std::size_t>(k - 1)];
}
