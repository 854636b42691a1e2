// Shop routes. The shop is the shop fixture; the player's side of it is the profile's shop part. Rules:
// - get-shop lists the fixture's items with the player's countdowns: scheduled items only between their
//   start and end; a triggered item is activated on the player's first look and offered for its
//   expiresInHours; a rotating section (refreshInHours above 0, not shown as a single tile) starts a new
//   rotation when the last one has ended, on whole multiples of its hours, which resets its purchase counts;
// - a purchase names a listed item (InvalidShopItemId) bought through the route of its purchase type
//   (InvalidPurchaseTypeForShopItem), still on offer (ShopItemExpired) and below its cap
//   (PurchaseCapReached); an in-game price is the single currency of its cost bundle (NotEnoughCurrency); the
//   item's bundle is opened (InvalidBundleId when unknown) and the counts, last purchase and gems spent are
//   kept, and each purchase's time in the account's own "purchases" part;
// - get-last-purchase-item answers an item's purchases, newest first, and no list for an item never bought;
// - an ad item needs numberOfAdsCost ads: each ad purchase moves its progress on, the last one grants;
// - coins-gems-conversion prices coins in gems as ceil(coins x coinValue / gemValue), and the conversion
//   purchase pays that many gems for the coins (1 to 10,000,000 coins, else InvalidPayload);
// - real-money items are bought through the platform's store, never through these routes;
// - a battle pass's premium bundle ("PremiumTrackEvents" items) opens the premium track of the running passes
//   that name it as their premium bundle.
#include <algorithm>
#include <cmath>
#include <functional>

#include "online/models/MissionRecords.h"
#include "online/models/RequestRecords.h"
#include "online/models/ShopRecords.h"
#include "standin/Server.h"
#include "standin/UtcTime.h"
#include "standin/Wallet.h"
#include "standin/routes/MissionProgress.h"
#include "standin/routes/RouteSupport.h"
#include "standin/routes/Routes.h"

namespace standin::routes {
namespace {

using namespace Online::Server::Models;
using PurchaseType = BaseShopItemModel::PurchaseType;

constexpr std::int32_t kMaxConvertedCoins = 10'000'000;

struct ShopEntry {
    const BaseShopItemModel* item = nullptr;
    std::int32_t cap = 0;  // 0: no cap
    const ShopTriggeredItemModel* triggered = nullptr;
    const ShopScheduledItemModel* scheduled = nullptr;
    const ShopRecurrentItemModel* recurrent = nullptr;
};

ShopEntry Find(const GetShopResult& shop, const std::string& id) {
    for (const auto& item : shop.permanentShopItems)
        if (item.id == id) return {&item};
    for (const auto& item : shop.triggeredShopItems)
        if (item.id == id) return {&item, item.purchaseCap, &item};
    for (const auto& item : shop.scheduledShopItems)
        if (item.id == id) return {&item, item.purchaseCap, nullptr, &item};
    for (const auto& item : shop.recurrentShopItems)
        if (item.id == id) return {&item, item.purchaseCap, nullptr, nullptr, &item};
    return {};
}

const ShopSection* Section(const GetShopResult& shop, const std::string& id) {
    for (const ShopSection& section : shop.shopSections)
        if (section.sectionId == id) return &section;
    return nullptr;
}

bool Rotates(const ShopSection* section) {
    return section && section->refreshInHours > 0 && section->displayMode != SectionDisplayMode::Single;
}

std::string SectionOf(const BaseShopItemModel& item) {
    return item.description ? item.description->section : std::string();
}

// The rotation save of a section, starting a new rotation when the last one has ended.
RecurrentShopSectionSave& Rotation(Turn& turn, const ShopSection& section) {
    RecurrentShopSectionSave& save =
        turn.player.game().shopProfile.recurrentShopSectionSavesDict[section.sectionId];
    if (save.expirationDate <= turn.now) {
        const std::int64_t period = std::int64_t{section.refreshInHours} * 3600;
        save.expirationDate = FromUnixSeconds((turn.nowSeconds / period + 1) * period);
        save.shopItemsSaveDict.clear();
    }
    return save;
}

ShopItemSave& SaveOf(Turn& turn, const GetShopResult& shop, const ShopEntry& entry) {
    if (entry.recurrent) {
        if (const ShopSection* section = Section(shop, SectionOf(*entry.item)); Rotates(section)) {
            ShopItemSave& save = Rotation(turn, *section).shopItemsSaveDict[entry.item->id];
            save.shopItemId = entry.item->id;
            return save;
        }
    }
    ShopItemSave& save = turn.player.game().shopProfile.shopItemsSaveDict[entry.item->id];
    save.shopItemId = entry.item->id;
    return save;
}

std::int64_t TriggeredSecondsLeft(const Turn& turn, const ShopTriggeredItemModel& item,
                                  const ShopItemSave& save) {
    if (!save.activationDate) return 0;
    const std::int64_t ends = UnixSeconds(*save.activationDate) + std::int64_t{item.expiresInHours} * 3600;
    return std::max<std::int64_t>(ends - turn.nowSeconds, 0);
}

bool OnOffer(Turn& turn, const GetShopResult& shop, const ShopEntry& entry) {
    if (entry.scheduled) return entry.scheduled->startDate <= turn.now && turn.now < entry.scheduled->endDate;
    if (entry.triggered) return TriggeredSecondsLeft(turn, *entry.triggered, SaveOf(turn, shop, entry)) > 0;
    return true;
}

ApiReply GetShop(Turn& turn) {
    const std::shared_ptr<const GetShopResult> shop = turn.server.gameData().Shop();
    GetShopResult result;
    result.permanentShopItems = shop->permanentShopItems;
    result.shopSections = shop->shopSections;
    result.outOfGems = shop->outOfGems;
    for (ShopTriggeredItemModel item : shop->triggeredShopItems) {
        ShopItemSave& save = SaveOf(turn, *shop, Find(*shop, item.id));
        if (!save.activationDate) save.activationDate = turn.now;
        save.endsInSeconds = TriggeredSecondsLeft(turn, item, save);
        if (save.endsInSeconds > 0) result.triggeredShopItems.push_back(std::move(item));
    }
    for (ShopScheduledItemModel item : shop->scheduledShopItems) {
        if (!(item.startDate <= turn.now && turn.now < item.endDate)) continue;
        item.endsInSeconds = UnixSeconds(item.endDate) - turn.nowSeconds;
        result.scheduledShopItems.push_back(std::move(item));
    }
    for (ShopRecurrentItemModel item : shop->recurrentShopItems) {
        if (const ShopSection* section = Section(*shop, SectionOf(item)); Rotates(section))
            item.endsInSeconds = UnixSeconds(Rotation(turn, *section).expirationDate) - turn.nowSeconds;
        result.recurrentShopItems.push_back(std::move(item));
    }
    result.userProfile = ProfileCopy(turn.player);
    return Reply(result);
}

ShopItemAdded Added(Turn& turn, std::shared_ptr<CurrencyRewards> rewards) {
    GameProfile& game = turn.player.game();
    ShopItemAdded added;
    added.addedCurrencies = std::move(rewards);
    added.inventoryProfile = std::make_shared<InventoryProfile>(game.inventoryProfile);
    added.userProperties = game.userProperties;
    added.shopProfile = std::make_shared<ShopProfile>(game.shopProfile);
    return added;
}

// What every purchase of an item checks first.
std::optional<ApiReply> Check(Turn& turn, const GetShopResult& shop, const ShopEntry& entry,
                              PurchaseType type) {
    if (!entry.item) return Refuse(CustomResultCode::InvalidShopItemId, "No shop item has that id");
    if (entry.item->purchaseType != type)
        return Refuse(CustomResultCode::InvalidPurchaseTypeForShopItem, "The item is not bought this way");
    if (!OnOffer(turn, shop, entry))
        return Refuse(CustomResultCode::ShopItemExpired, "The item is no longer on offer");
    if (entry.cap > 0 && SaveOf(turn, shop, entry).purchaseCount >= entry.cap)
        return Refuse(CustomResultCode::PurchaseCapReached, "The item was bought as often as it may be");
    if (!turn.rewards.Knows(entry.item->bundleId))
        return Refuse(CustomResultCode::InvalidBundleId, "The item's bundle is not in the configuration");
    return std::nullopt;
}

// A battle pass's premium bundle opens the premium track of every running pass that sells it.
void OpenPremiumTracks(Turn& turn, const std::string& bundleId) {
    using Missions::MissionRewardFilterEnum;
    for (MissionInstance& mission : turn.player.game().missionsProfile.activeMissionsList) {
        if (!mission.model || mission.model->premiumBundleId != bundleId) continue;
        if (Missions::MissionGroupExtensions::GetSuperGroup(mission.model->group) !=
            Missions::MissionSuperGroup::SuperGroup_BattlePass)
            continue;
        auto& filters = mission.activeFilters;
        if (std::find(filters.begin(), filters.end(), MissionRewardFilterEnum::Filter_Battle_Pass) ==
            filters.end())
            filters.push_back(MissionRewardFilterEnum::Filter_Battle_Pass);
    }
}

// The checks, then the price (`pay` may refuse), then the grant.
ApiReply Purchase(Turn& turn, const std::string& shopItemId, PurchaseType type,
                  const std::function<std::optional<ApiReply>(const ShopEntry&)>& pay) {
    const std::shared_ptr<const GetShopResult> shop = turn.server.gameData().Shop();
    const ShopEntry entry = Find(*shop, shopItemId);
    if (std::optional<ApiReply> refused = Check(turn, *shop, entry, type)) return *refused;
    if (std::optional<ApiReply> refused = pay(entry)) return *refused;
    auto rewards = std::make_shared<CurrencyRewards>();
    Rewards::Append(*rewards, *turn.rewards.Grant(turn.player.game(), entry.item->bundleId));
    OpenPremiumTracks(turn, entry.item->bundleId);
    ShopProfile& profile = turn.player.game().shopProfile;
    ++SaveOf(turn, *shop, entry).purchaseCount;
    ++profile.purchaseCount;
    profile.lastPurchaseDate = turn.now;
    turn.player.Side("purchases")[entry.item->id].push_back(turn.nowSeconds);
    MissionProgress::Advance(turn, Missions::TaskTypeEnum::TaskType_Buy_X_Items, 1);
    return Reply(Added(turn, rewards));
}

std::optional<CurrencyValue> Price(const BaseShopItemModel& item) {
    if (!item.inGameCostBundle || item.inGameCostBundle->items.size() != 1) return std::nullopt;
    const BundleItemAmount& cost = item.inGameCostBundle->items.front();
    const std::int32_t amount = cost.amount && cost.amount->from == cost.amount->to ? cost.amount->from : 0;
    return CurrencyValue{cost.referenceId, amount};
}

std::optional<std::int32_t> GemsFor(const Turn& turn, std::int32_t coins) {
    const GeneralConfig& general = turn.config.generalConfig;
    if (coins < 1 || coins > kMaxConvertedCoins || general.gemValue <= 0 || general.coinValue < 0)
        return std::nullopt;
    return static_cast<std::int32_t>(std::ceil(coins * general.coinValue / general.gemValue - 1e-9));
}

}  // namespace

void RegisterShop(Server& server) {
    server.Handle("POST", "/game/get-shop", [&server](const ApiRequest& request) {
        return WithPlayer<GetShopRequest>(server, request,
                                          [](Turn& turn, GetShopRequest&) { return GetShop(turn); });
    });

    server.Handle("POST", "/game/purchase-free-shop-item", [&server](const ApiRequest& request) {
        return WithPlayer<ShopItemGenericRequest>(
            server, request, [](Turn& turn, ShopItemGenericRequest& body) {
                return Purchase(turn, body.shopItemId, PurchaseType::Free,
                                [](const ShopEntry&) -> std::optional<ApiReply> { return std::nullopt; });
            });
    });

    server.Handle("POST", "/game/purchase-shop-item-with-ingame-item", [&server](const ApiRequest& request) {
        return WithPlayer<ShopItemGenericRequest>(
            server, request, [](Turn& turn, ShopItemGenericRequest& body) {
                return Purchase(turn, body.shopItemId, PurchaseType::Ingame,
                                [&](const ShopEntry& entry) -> std::optional<ApiReply> {
                                    const std::optional<CurrencyValue> price = Price(*entry.item);
                                    if (!price)
                                        return Refuse(CustomResultCode::InvalidPurchaseTypeForShopItem,
                                                      "The item has no price");
                                    GameProfile& game = turn.player.game();
                                    if (!Wallet::Spend(game.inventoryProfile, *price))
                                        return Refuse(CustomResultCode::NotEnoughCurrency,
                                                      "Not enough currency for the item");
                                    if (price->id == Wallet::Gems)
                                        game.shopProfile.gemsSpentInShop += price->value;
                                    return std::nullopt;
                                });
            });
    });

    server.Handle("POST", "/game/purchase-shop-item-with-ad", [&server](const ApiRequest& request) {
        return WithPlayer<PurchaseShopItemWithAdRequest>(
            server, request, [](Turn& turn, PurchaseShopItemWithAdRequest& body) {
                ShopProfile& profile = turn.player.game().shopProfile;
                const std::shared_ptr<const GetShopResult> shop = turn.server.gameData().Shop();
                const ShopEntry entry = Find(*shop, body.shopItemId);
                if (std::optional<ApiReply> refused = Check(turn, *shop, entry, PurchaseType::Ads))
                    return *refused;
                // An ad short of the item's count moves the progress on and grants nothing yet.
                if (SaveOf(turn, *shop, entry).adsProgress + 1 < entry.item->numberOfAdsCost) {
                    ++SaveOf(turn, *shop, entry).adsProgress;
                    ++profile.adsWatched;
                    return Reply(Added(turn, std::make_shared<CurrencyRewards>()));
                }
                return Purchase(turn, body.shopItemId, PurchaseType::Ads,
                                [&](const ShopEntry& paid) -> std::optional<ApiReply> {
                                    SaveOf(turn, *shop, paid).adsProgress = 0;
                                    ++profile.adsWatched;
                                    return std::nullopt;
                                });
            });
    });

    server.Handle("POST", "/game/purchase-coins-gems-conversion", [&server](const ApiRequest& request) {
        return WithPlayer<PurchaseCoinsGemsConversionRequest>(
            server, request, [](Turn& turn, PurchaseCoinsGemsConversionRequest& body) {
                const std::optional<std::int32_t> gems = GemsFor(turn, body.coins);
                if (!gems)
                    return Refuse(CustomResultCode::InvalidPayload, "Coins to convert are 1 to 10,000,000");
                GameProfile& game = turn.player.game();
                if (!Wallet::Spend(game.inventoryProfile, CurrencyValue{Wallet::Gems, *gems}))
                    return Refuse(CustomResultCode::NotEnoughCurrency, "Not enough gems for the coins");
                Wallet::Add(game.inventoryProfile, Wallet::Gold, body.coins);
                game.shopProfile.gemsSpentInShop += *gems;
                ++game.shopProfile.purchaseCount;
                game.shopProfile.lastPurchaseDate = turn.now;
                auto rewards = std::make_shared<CurrencyRewards>();
                rewards->currencyRewards.push_back(
                    CurrencyRewardItem{body.shopItemId, {CurrencyValue{Wallet::Gold, body.coins}}});
                return Reply(Added(turn, rewards));
            });
    });

    server.Handle("POST", "/game/get-last-purchase-item", [&server](const ApiRequest& request) {
        return WithPlayer<ShopItemGenericRequest>(
            server, request, [](Turn& turn, ShopItemGenericRequest& body) {
                const std::shared_ptr<const GetShopResult> shop = turn.server.gameData().Shop();
                if (!Find(*shop, body.shopItemId).item)
                    return Refuse(CustomResultCode::InvalidShopItemId, "No shop item has that id");
                ItemBoughtLastResponse response;
                const nlohmann::json& kept = turn.player.Side("purchases");
                if (auto times = kept.find(body.shopItemId); times != kept.end() && times->is_array()) {
                    response.purchases.emplace();
                    for (auto at = times->rbegin(); at != times->rend(); ++at)
                        if (at->is_number_integer())
                            response.purchases->push_back(
                                ItemPurchase{body.shopItemId, FromUnixSeconds(at->get<std::int64_t>())});
                }
                return Reply(response);
            });
    });

    server.Handle("POST", "/game/coins-gems-conversion", [&server](const ApiRequest& request) {
        return WithPlayer<CoinsGemsConversionRequest>(
            server, request, [](Turn& turn, CoinsGemsConversionRequest& body) {
                const std::optional<std::int32_t> gems = GemsFor(turn, body.coins);
                if (!gems)
                    return Refuse(CustomResultCode::InvalidPayload, "Coins to convert are 1 to 10,000,000");
                CoinsGemsConversionResponse response;
                response.gems = *gems;
                return Reply(response);
            });
    });
}

}  // namespace standin::routes
