#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/text/DateTime.h"
#include "online/json/Json.h"
#include "online/json/JsonEnum.h"
#include "online/models/CharacterRecords.h"
#include "online/models/CommonRecords.h"
#include "online/models/DailyChallengeRecords.h"
#include "online/models/GameModeType.h"
#include "online/models/ShopRecords.h"
#include "online/models/WireBases.h"

// The small request and reply bodies of the game endpoints, the reward lists that several replies share, and
// the player's rating state.

namespace Online::Server::Models {

struct UserProfile;
struct InventoryProfile;
// Tutorial steps travel as numbers; the steps themselves are listed with the profile.
enum class FtueStep : std::int32_t;

// Travels by name.
enum class SnsType : std::int32_t {
    EditorSNS = 0,
    AppleId = 1,
    GoogleId = 2,
};

}  // namespace Online::Server::Models

template <>
struct json::EnumNames<Online::Server::Models::SnsType> {
    using E = Online::Server::Models::SnsType;
    static constexpr bool byName = true;
    static constexpr std::array<std::pair<E, std::string_view>, 3> names{{
        {E::EditorSNS, "EditorSNS"},
        {E::AppleId, "AppleId"},
        {E::GoogleId, "GoogleId"},
    }};
};

namespace Online::Server::Models {

// Reward lists.

struct CurrencyRewardItem {
    std::string bundleId;                       // "bid": the bundle that gave the reward
    std::vector<CurrencyValue> currencyValues;  // "cv"

    static const json::Schema& JsonSchema();
};

struct CurrencyRewards {
    std::vector<CurrencyRewardItem> currencyRewards;  // "cr"

    static const json::Schema& JsonSchema();
};

// Login and social sign-in.

// Also the body of "/core/link-sns-id".
struct LoginSnsRequest : OnlineRequestCommon {
    SnsType sns_type{};  // "sns"
    std::string sns_id;  // "id"

    static const json::Schema& JsonSchema();
};

// The device's region and language (two-letter codes); also kept in the game profile.
struct DeviceLocation : OnlineResultCommon {
    std::string location;  // "loc"
    std::string locale;    // "lang"

    static const json::Schema& JsonSchema();
};

// The body of "/core/login".
struct LoginRequest : OnlineRequestCommon {
    std::string device_id;                             // "did"
    std::shared_ptr<LoginSnsRequest> snsLoginRequest;  // "sns"; none when not signed in
    engine::DateTime userLocalTime;                    // "ldt"; the client fills it when still zero
    std::shared_ptr<DeviceLocation> deviceLocation;    // "ldl"

    static const json::Schema& JsonSchema();
};

// Profile changes.

struct ChangeNameRequest : OnlineRequestCommon {
    std::string name;  // "n"

    static const json::Schema& JsonSchema();
};

struct ChangeLanguageRequest : OnlineRequestCommon {
    std::string language;  // "l"

    static const json::Schema& JsonSchema();
};

struct UpdateLoadoutRequest : OnlineRequestCommon {
    std::int32_t selectedLoadoutIndex = 0;  // "i"
    std::vector<LoadoutSave> loadouts;      // "l", all of them

    static const json::Schema& JsonSchema();
};

struct CharacterRequest : OnlineRequestCommon {
    std::string character_id;  // "cid"

    static const json::Schema& JsonSchema();
};

struct UpgradeCharacterRequest : CharacterRequest {
    static const json::Schema& JsonSchema();
};

struct UpgradeCharacterResponse : OnlineResultCommon {
    std::shared_ptr<UserProfile> userProfile;  // "up"

    static const json::Schema& JsonSchema();
};

struct GearRequest : OnlineRequestCommon {
    std::string gear_id;  // "cid", the same key as the character id

    static const json::Schema& JsonSchema();
};

struct UpgradeGearRequest : GearRequest {
    static const json::Schema& JsonSchema();
};

struct UpgradeGearResponse : OnlineResultCommon {
    std::shared_ptr<UserProfile> userProfile;  // "up"

    static const json::Schema& JsonSchema();
};

struct ClaimArenaRewardRequest : OnlineRequestCommon {
    std::string arenaRewardId;  // "rid"

    static const json::Schema& JsonSchema();
};

struct ClaimArenaRewardResponse : OnlineResultCommon {
    std::shared_ptr<CurrencyRewards> rewards;  // "r"
    std::shared_ptr<UserProfile> userProfile;  // "up"

    static const json::Schema& JsonSchema();
};

// Bags.

struct GenericBagRequest : EmptyRequestCommon {
    std::string bagId;  // "id"

    static const json::Schema& JsonSchema();
};

struct StartBagUnlockRequest : GenericBagRequest {
    static const json::Schema& JsonSchema();
};

struct ClaimBagRequest : GenericBagRequest {
    static const json::Schema& JsonSchema();
};

struct SkipBagTimerWithAdRequest : GenericBagRequest {
    static const json::Schema& JsonSchema();
};

struct FinishBagUnlockWithCurrencyRequest : GenericBagRequest {
    static const json::Schema& JsonSchema();
};

struct ClaimBagResponse : EmptyResultCommon {
    CurrencyRewards rewardsList;               // "cr_l"
    std::shared_ptr<UserProfile> userProfile;  // "ip", not "up"

    static const json::Schema& JsonSchema();
};

// Shop.

// The body of "/game/purchase-shop-item-with-ingame-item" and "/game/purchase-free-shop-item".
struct ShopItemGenericRequest : OnlineRequestCommon {
    std::string shopItemId;  // "sid"

    static const json::Schema& JsonSchema();
};

// The rewarded ad that paid for the item.
struct PurchaseShopItemWithAdRequest : ShopItemGenericRequest {
    std::string adUnit;          // "adu"
    std::string adPlacement;     // "adp"
    std::string adInstanceId;    // "adiid"
    std::string adInstanceName;  // "adin"
    std::string adNetwork;       // "adn"
    std::string customAdId;      // "cid"

    static const json::Schema& JsonSchema();
};

struct PurchaseCoinsGemsConversionRequest : ShopItemGenericRequest {
    std::int32_t coins = 0;  // "c"

    static const json::Schema& JsonSchema();
};

struct CoinsGemsConversionRequest : ShopItemGenericRequest {
    std::int32_t coins = 0;  // "c"

    static const json::Schema& JsonSchema();
};

// One purchase of a shop item; the date may be missing.
struct ItemPurchase {
    std::string shopItemId;                        // "sid"
    std::optional<engine::DateTime> purchaseDate;  // "pd": UTC
    static const json::Schema& JsonSchema();
};

// The reply of "/game/get-last-purchase-item": the player's purchases of the item, newest first; no list
// at all when the server keeps none.
struct ItemBoughtLastResponse : OnlineResultCommon {
    std::optional<std::vector<ItemPurchase>> purchases;  // "p"
    static const json::Schema& JsonSchema();
};

struct CoinsGemsConversionResponse : OnlineResultCommon {
    std::int32_t gems = 0;  // "g"

    static const json::Schema& JsonSchema();
};

// The reply of every shop purchase.
struct ShopItemAdded : OnlineResultCommon {
    std::shared_ptr<CurrencyRewards> addedCurrencies;    // "abc"
    std::shared_ptr<InventoryProfile> inventoryProfile;  // "i"
    // The user-properties document as the server sent it.
    std::shared_ptr<nlohmann::ordered_json> userProperties;  // "up"
    std::shared_ptr<ShopProfile> shopProfile;                // "shp"
    bool isTestPurchase = false;                             // "tp"

    static const json::Schema& JsonSchema();
};

struct PurchaseShopItemWithAdResult : ShopItemAdded {
    std::int32_t adsViewedCount = 0;  // "avc"

    static const json::Schema& JsonSchema();
};

struct GetShopRequest : OnlineRequestCommon {
    static const json::Schema& JsonSchema();
};

struct GetShopResult : OnlineResultCommon {
    std::vector<ShopPermanentItemModel> permanentShopItems;  // "pis"
    std::vector<ShopTriggeredItemModel> triggeredShopItems;  // "sis"
    std::vector<ShopScheduledItemModel> scheduledShopItems;  // "schis"
    std::vector<ShopRecurrentItemModel> recurrentShopItems;  // "dis"
    std::vector<ShopSection> shopSections;                   // "sec"
    std::vector<OutOfGemsEntry> outOfGems;                   // "oog"
    std::shared_ptr<UserProfile> userProfile;                // "up"

    static const json::Schema& JsonSchema();
};

// Tutorial steps.

struct FtueStepRequest : OnlineRequestCommon {
    std::int32_t id = 0;      // "id"
    bool discovered = false;  // "d"
    bool completed = false;   // "c"
    FtueStep step{};          // "s", a number; the client fills only this

    static const json::Schema& JsonSchema();
};

struct FtueMinigameStepRequest : OnlineRequestCommon {
    GameModeType minigame{};  // "s", by name

    static const json::Schema& JsonSchema();
};

struct GameplayFtueStepRequest : EmptyRequestCommon {
    std::int32_t step = 0;  // "s"

    static const json::Schema& JsonSchema();
};

// Minigames.

struct StartMinigameRequest : OnlineRequestCommon {
    std::string ChallengeId;                              // "cid"
    DailyChallenges::DailyChallengeType ChallengeType{};  // "ct"
    Online::Server::Models::GameModeType GameType{};      // "gt"
    DailyChallenges::PaymentType PaymentType{};           // "pt"
    engine::DateTime StartTime;                           // "st", UTC
    Online::Server::Models::MinigameTier Tier{};          // "t"
    engine::DateTime ChallengeStartDt;                    // "cst"
    engine::DateTime ChallengeEndDt;                      // "cet"

    static const json::Schema& JsonSchema();
};

struct StartMinigameResponse : OnlineResultCommon {
    static const json::Schema& JsonSchema();
};

struct EndMinigameRequest : OnlineRequestCommon {
    bool Win = false;                // "w"
    engine::DateTime EndTime;        // "et", UTC
    std::int32_t ScoreAccuracy = 0;  // "sa"
    std::int32_t ScoreCurve = 0;     // "sc"
    double ScorePower = 0.0;         // "sp"

    static const json::Schema& JsonSchema();
};

struct EndMinigameResponse : OnlineResultCommon {
    std::shared_ptr<CurrencyRewards> Rewards;                          // "r"
    std::shared_ptr<Online::Server::Models::UserProfile> UserProfile;  // "dcp"

    static const json::Schema& JsonSchema();
};

struct CheatResetDailyChallengesRequest : OnlineRequestCommon {
    static const json::Schema& JsonSchema();
};

struct CheatResetDailyChallengesResponse : OnlineResultCommon {
    std::shared_ptr<DailyChallengesProfile> dcProfile;  // "dcp"

    static const json::Schema& JsonSchema();
};

// Rating prompt.

struct RateUsRequest : EmptyRequestCommon {
    std::int32_t localRating = -1;          // "lr"
    std::int32_t hasRatedGame = -1;         // "rg"
    std::int64_t lastRequestedRateUs = -1;  // "lrr", Unix seconds

    static const json::Schema& JsonSchema();
};

// Member "rp" of the game profile.
struct RatingProfile {
    std::int32_t localRating = 0;          // "lr"
    std::int32_t hasRatedGame = 0;         // "rg"
    std::int64_t lastRequestedRateUs = 0;  // "lrr"

    static const json::Schema& JsonSchema();
};

// Small bodies.

// The number of a one-time attribution event.
struct IntRequest : OnlineRequestCommon {
    std::int32_t param = 0;  // "p"

    static const json::Schema& JsonSchema();
};

// Menu play time in whole seconds.
struct LongRequest : EmptyRequestCommon {
    std::int64_t value = 0;  // "r"

    static const json::Schema& JsonSchema();
};

struct StringRequest : EmptyRequestCommon {
    std::string request;  // "r"

    static const json::Schema& JsonSchema();
};

struct CurrencyValueRequest : OnlineRequestCommon {
    std::shared_ptr<CurrencyValue> currencyValue;  // "cv"

    static const json::Schema& JsonSchema();
};

struct SkillRatingRequest : OnlineRequestCommon {
    std::int64_t skillRatingChange = 0;  // "sr"

    static const json::Schema& JsonSchema();
};

struct CareerPointsRequest : OnlineRequestCommon {
    std::int64_t careerPointsChange = 0;  // "cp"

    static const json::Schema& JsonSchema();
};

struct UrlResult : OnlineResultCommon {
    std::string url;  // "url"

    static const json::Schema& JsonSchema();
};

}  // namespace Online::Server::Models
