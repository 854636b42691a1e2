#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "frame/spine/PersistentSingleton.h"
#include "frame/ui/BagRewardCurrencyPrefabs.h"
#include "frame/ui/BagUIRefs.h"
#include "frame/ui/CardType.h"
#include "frame/ui/CharacterUIData.h"
#include "frame/ui/GearItemRefs.h"
#include "frame/ui/RarityIconUIRefs.h"
#include "frame/ui/SpecialOffersBackgroundRefs.h"

namespace Online::Server::Models {
enum class RarityType : std::int32_t;
}

// Where every screen finds the UI templates and sprites that depend on game data: reward cards, currency
// piles and icons, gear and bag sprites, character views, shop tile layouts and rarity icons. It holds the
// shipped configuration assets and single templates set in the scene and keeps no state of its own.
// Templates are registered template names; an empty name (or an empty sprite) is none.
class UIPrefabsReferenceManager : public PersistentSingleton<UIPrefabsReferenceManager> {
public:
    using RarityType = Online::Server::Models::RarityType;

    // Scene data.
    std::shared_ptr<GearItemRefs> gearItemRefs;
    std::shared_ptr<CharacterUIData> characterUIData;
    std::shared_ptr<BagRewardCurrencyPrefabs> shopCurrencyPrefabs;
    std::shared_ptr<BagUIRefs> bagUIPrefabs;
    std::shared_ptr<SpecialOffersBackgroundRefs> specialOfferBGs;
    std::shared_ptr<RarityIconUIRefs> rarityIconUIRefs;
    std::string characterOfferLayout;
    std::string tabItemLayout;
    std::vector<std::string> itemCountLayouts;  // shop tiles for 1, 2, ... items
    std::string currencyCard;
    std::string characterCard;
    std::string smallCharacterCard;
    std::string characterWithLevelCard;
    std::string gearCard;
    std::string gearWithLevelCard;
    std::string bagCard;
    std::string rarityCard;

    std::string GetUICard(CardType cardType, bool withProgressBar) const;
    std::string GetUICard(RarityType rarityType, bool withProgressBard, bool isSmallPrefab) const;
    // "Currency_Gems", "Currency_Gold" and "Currency_Tournament_Ticket"; none for any other id.
    std::string GetCurrencyIconPrefab(const std::string& currencyId, int amount) const;
    engine::Sprite GetGearSprite(const std::string& itemId) const;
    std::string GetGearUIPrefab(const std::string& itemId) const;
    // Only configured character ids are expected; another id gives none, with a log line.
    std::string GetCharacterPreviewUIPrefab(const std::string& characterId) const;
    std::string GetCharacterLoadoutUIPrefab(const std::string& characterId) const;
    std::string GetCharacterPortraitUIPrefab(const std::string& characterId) const;
    std::string GetCharacterSpecialOfferUIPrefab(const std::string& characterId) const;
    // Never none: the empty reward view for an id without an entry.
    std::string GetCharacterRewardUIPrefab(const std::string& characterId) const;
    std::string GetCharacterSmallRewardUIPrefab(const std::string& characterId) const;
    std::string GetBagUIPrefab() const;
    engine::Sprite GetBagUIIcon(const std::string& bagId) const;
    engine::Sprite GetRaritySprite(const std::string& iconName) const;
    engine::Sprite GetSpecialOfferBackground(const std::string& backgroundId) const;
    // itemCountLayouts[k - 1], k = itemCount limited to the list's length and raised to at least 1.
    std::string GetShopItemLayout(int itemCount) const;
    std::string GetCharacterSpecialOfferLayout() const { return characterOfferLayout; }
    std::string GetTabItemLayout() const { return tabItemLayout; }

protected:
    void OnAwake() override {}
    void ResetInstance() override {}
};
