/*
 * Binds the members of request, response and reward records to the short keys they carry in JSON.
 * Each JsonSchema method builds its table in a function-local static on the first call and returns
 * a reference to that same table afterwards, so no start-up order has to be kept. Shared fields
 * come in through Base, whose parent may itself be defined here, as with the bag and shop
 * requests. A key has meaning only within its record, since the same short key stands for
 * unrelated members elsewhere. Renaming a member leaves the JSON alone; changing a key string
 * changes the format.
 */
#include "online/models/RequestRecords.h"

#include "online/json/JsonSchema.h"
#include "online/models/ProfileRecords.h"

namespace Online::Server::Models {

// Without a Base, the table holds just these two keys and none of the common request or result
// fields.
const json::Schema& CurrencyRewardItem::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<CurrencyRewardItem>()
                                           .Field("bid", &CurrencyRewardItem::bundleId)
                                           .Field("cv", &CurrencyRewardItem::currencyValues)
                                           .Build();
    return schema;
}

// The rewards sit under one key, so the JSON form is an object with a "cr" field and not the bare
// value.
const json::Schema& CurrencyRewards::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<CurrencyRewards>().Field("cr", &CurrencyRewards::currencyRewards).Build();
    return schema;
}

// "sns" holds sns_type in this record but snsLoginRequest in LoginRequest, so the key alone does
// not tell what kind of data follows.
const json::Schema& LoginSnsRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<LoginSnsRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("sns", &LoginSnsRequest::sns_type)
                                           .Field("id", &LoginSnsRequest::sns_id)
                                           .Build();
    return schema;
}

// Built on the result base and not the request base, so the common result fields belong to its
// JSON besides "loc" and "lang".
const json::Schema& DeviceLocation::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<DeviceLocation>()
                                           .Base<OnlineResultCommon>()
                                           .Field("loc", &DeviceLocation::location)
                                           .Field("lang", &DeviceLocation::locale)
                                           .Build();
    return schema;
}

// "ldt" and "ldl" differ only in the last letter: the first is userLocalTime, the second
// deviceLocation. Keys are plain strings, so the compiler would not notice if the two were
// swapped.
const json::Schema& LoginRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<LoginRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("did", &LoginRequest::device_id)
                                           .Field("sns", &LoginRequest::snsLoginRequest)
                                           .Field("ldt", &LoginRequest::userLocalTime)
                                           .Field("ldl", &LoginRequest::deviceLocation)
                                           .Build();
    return schema;
}

// The table maps the name and sets no rule for its length or content; such rules belong to the
// code that fills or receives the request.
const json::Schema& ChangeNameRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ChangeNameRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("n", &ChangeNameRequest::name)
                                           .Build();
    return schema;
}

// "l" is the language here, while UpdateLoadoutRequest uses the same key for its loadouts.
const json::Schema& ChangeLanguageRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ChangeLanguageRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("l", &ChangeLanguageRequest::language)
                                           .Build();
    return schema;
}

// The index and the loadouts are mapped side by side with no check of one against the other, so
// whoever fills the record has to keep them consistent.
const json::Schema& UpdateLoadoutRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<UpdateLoadoutRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("i", &UpdateLoadoutRequest::selectedLoadoutIndex)
                                           .Field("l", &UpdateLoadoutRequest::loadouts)
                                           .Build();
    return schema;
}

// UpgradeCharacterRequest builds on this table, so a key added or changed here changes that
// request as well.
const json::Schema& CharacterRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<CharacterRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("cid", &CharacterRequest::character_id)
                                           .Build();
    return schema;
}

// Adds no key: its JSON has the fields of a CharacterRequest, with the character under "cid". A
// field meant for upgrades alone goes here and not in the parent.
const json::Schema& UpgradeCharacterRequest::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<UpgradeCharacterRequest>().Base<CharacterRequest>().Build();
    return schema;
}

// "up" is the userProfile here and in the gear, arena and shop list results. ClaimBagResponse
// sends its userProfile as "ip", and ShopItemAdded uses "up" for userProperties.
const json::Schema& UpgradeCharacterResponse::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<UpgradeCharacterResponse>()
                                           .Base<OnlineResultCommon>()
                                           .Field("up", &UpgradeCharacterResponse::userProfile)
                                           .Build();
    return schema;
}

// The gear id travels as "cid", the same key CharacterRequest uses for a character id. The
// receiver must therefore know the request type before it reads the id.
const json::Schema& GearRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<GearRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("cid", &GearRequest::gear_id)
                                           .Build();
    return schema;
}

// The chain has three levels: the common request fields, then "cid" from GearRequest, then this
// record, which adds nothing.
const json::Schema& UpgradeGearRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<UpgradeGearRequest>().Base<GearRequest>().Build();
    return schema;
}

// Has the same base and key as UpgradeCharacterResponse, so the two cannot be told apart by their
// fields. The reader picks the type from the request it sent.
const json::Schema& UpgradeGearResponse::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<UpgradeGearResponse>()
                                           .Base<OnlineResultCommon>()
                                           .Field("up", &UpgradeGearResponse::userProfile)
                                           .Build();
    return schema;
}

// "rid" names the reward to claim; the rewards themselves are in the response, under "r".
const json::Schema& ClaimArenaRewardRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ClaimArenaRewardRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("rid", &ClaimArenaRewardRequest::arenaRewardId)
                                           .Build();
    return schema;
}

// Both the rewards and the userProfile come back in one answer. EndMinigameResponse also uses "r"
// for rewards but puts its profile under "dcp".
const json::Schema& ClaimArenaRewardResponse::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ClaimArenaRewardResponse>()
                                           .Base<OnlineResultCommon>()
                                           .Field("r", &ClaimArenaRewardResponse::rewards)
                                           .Field("up", &ClaimArenaRewardResponse::userProfile)
                                           .Build();
    return schema;
}

// Parent of the four bag requests that follow, which add no keys. It builds on EmptyRequestCommon,
// not OnlineRequestCommon, so a field added to the latter does not come in through this Base.
const json::Schema& GenericBagRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<GenericBagRequest>()
                                           .Base<EmptyRequestCommon>()
                                           .Field("id", &GenericBagRequest::bagId)
                                           .Build();
    return schema;
}

// Starting, claiming, skipping and finishing all have the same fields, so the action has to be
// known from something other than the keys mapped here.
const json::Schema& StartBagUnlockRequest::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<StartBagUnlockRequest>().Base<GenericBagRequest>().Build();
    return schema;
}

// A key needed only for claiming belongs in this table; put in GenericBagRequest, it would appear
// in the other bag requests too.
const json::Schema& ClaimBagRequest::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<ClaimBagRequest>().Base<GenericBagRequest>().Build();
    return schema;
}

// Carries no details of the ad, unlike PurchaseShopItemWithAdRequest, which adds six keys for it.
const json::Schema& SkipBagTimerWithAdRequest::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<SkipBagTimerWithAdRequest>().Base<GenericBagRequest>().Build();
    return schema;
}

// Adds no price or currency key, so beyond the inherited fields the request says only which bag is
// meant.
const json::Schema& FinishBagUnlockWithCurrencyRequest::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<FinishBagUnlockWithCurrencyRequest>().Base<GenericBagRequest>().Build();
    return schema;
}

// The underscore in "cr_l" is part of the key. The userProfile is under "ip" here, so code that
// looks for "up" as in the upgrade responses would not find it.
const json::Schema& ClaimBagResponse::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ClaimBagResponse>()
                                           .Base<EmptyResultCommon>()
                                           .Field("cr_l", &ClaimBagResponse::rewardsList)
                                           .Field("ip", &ClaimBagResponse::userProfile)
                                           .Build();
    return schema;
}

// Parent of the ad purchase and of both coins and gems requests. The shop item is "sid" in all of
// them because the key is set once, here.
const json::Schema& ShopItemGenericRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ShopItemGenericRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("sid", &ShopItemGenericRequest::shopItemId)
                                           .Build();
    return schema;
}

const json::Schema& PurchaseShopItemWithAdRequest::JsonSchema() {
    using R = PurchaseShopItemWithAdRequest;
    // "adiid", "adin" and "adn" are easily confused: instance id, instance name and network, in
    // that order. "cid" is the customAdId, not a character or challenge as in other records.
    static const json::Schema schema = json::SchemaBuilder<R>()
                                           .Base<ShopItemGenericRequest>()
                                           .Field("adu", &R::adUnit)
                                           .Field("adp", &R::adPlacement)
                                           .Field("adiid", &R::adInstanceId)
                                           .Field("adin", &R::adInstanceName)
                                           .Field("adn", &R::adNetwork)
                                           .Field("cid", &R::customAdId)
                                           .Build();
    return schema;
}

// Sends the shop item as "sid" through the parent and the coins as "c".
const json::Schema& PurchaseCoinsGemsConversionRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<PurchaseCoinsGemsConversionRequest>()
                                           .Base<ShopItemGenericRequest>()
                                           .Field("c", &PurchaseCoinsGemsConversionRequest::coins)
                                           .Build();
    return schema;
}

// Has the same parent and the same "c" key as PurchaseCoinsGemsConversionRequest. The JSON fields
// do not show which of the two was sent, so a key changed in one table makes their formats drift
// apart.
const json::Schema& CoinsGemsConversionRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<CoinsGemsConversionRequest>()
                                           .Base<ShopItemGenericRequest>()
                                           .Field("c", &CoinsGemsConversionRequest::coins)
                                           .Build();
    return schema;
}

// A part without common fields. It uses "sid" for the shop item just as the shop requests do.
const json::Schema& ItemPurchase::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ItemPurchase>()
                                           .Field("sid", &ItemPurchase::shopItemId)
                                           .Field("pd", &ItemPurchase::purchaseDate)
                                           .Build();
    return schema;
}

// "p" holds the purchases here, whereas IntRequest uses "p" for its number.
const json::Schema& ItemBoughtLastResponse::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ItemBoughtLastResponse>()
                                           .Base<OnlineResultCommon>()
                                           .Field("p", &ItemBoughtLastResponse::purchases)
                                           .Build();
    return schema;
}

// Adds only the gems; the coins of the request are not repeated, so a caller that needs both must
// keep its request.
const json::Schema& CoinsGemsConversionResponse::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<CoinsGemsConversionResponse>()
                                           .Base<OnlineResultCommon>()
                                           .Field("g", &CoinsGemsConversionResponse::gems)
                                           .Build();
    return schema;
}

// "up" means userProperties in this record, not a userProfile, and the inventoryProfile has the
// bare key "i". PurchaseShopItemWithAdResult takes over all five keys, so a change here reaches
// that result too.
const json::Schema& ShopItemAdded::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ShopItemAdded>()
                                           .Base<OnlineResultCommon>()
                                           .Field("abc", &ShopItemAdded::addedCurrencies)
                                           .Field("i", &ShopItemAdded::inventoryProfile)
                                           .Field("up", &ShopItemAdded::userProperties)
                                           .Field("shp", &ShopItemAdded::shopProfile)
                                           .Field("tp", &ShopItemAdded::isTestPurchase)
                                           .Build();
    return schema;
}

// A ShopItemAdded with one more key, so the ad count arrives together with the added currencies
// and the profiles.
const json::Schema& PurchaseShopItemWithAdResult::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<PurchaseShopItemWithAdResult>()
                                           .Base<ShopItemAdded>()
                                           .Field("avc", &PurchaseShopItemWithAdResult::adsViewedCount)
                                           .Build();
    return schema;
}

// No key of its own, so the request offers no field here for choosing a part of the shop.
const json::Schema& GetShopRequest::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<GetShopRequest>().Base<OnlineRequestCommon>().Build();
    return schema;
}

// The shop items arrive in four separate members, and their keys need care: "sis" is the triggered
// items, "schis" the scheduled ones and "dis" the recurrent ones. An item's group follows from the
// key it came under.
const json::Schema& GetShopResult::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<GetShopResult>()
                                           .Base<OnlineResultCommon>()
                                           .Field("pis", &GetShopResult::permanentShopItems)
                                           .Field("sis", &GetShopResult::triggeredShopItems)
                                           .Field("schis", &GetShopResult::scheduledShopItems)
                                           .Field("dis", &GetShopResult::recurrentShopItems)
                                           .Field("sec", &GetShopResult::shopSections)
                                           .Field("oog", &GetShopResult::outOfGems)
                                           .Field("up", &GetShopResult::userProfile)
                                           .Build();
    return schema;
}

// "d" and "c" are separate fields, so discovered and completed can be reported independently for
// the same id and step.
const json::Schema& FtueStepRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<FtueStepRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("id", &FtueStepRequest::id)
                                           .Field("d", &FtueStepRequest::discovered)
                                           .Field("c", &FtueStepRequest::completed)
                                           .Field("s", &FtueStepRequest::step)
                                           .Build();
    return schema;
}

// "s" carries the minigame in this record, while the two other Ftue requests use it for the step.
const json::Schema& FtueMinigameStepRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<FtueMinigameStepRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("s", &FtueMinigameStepRequest::minigame)
                                           .Build();
    return schema;
}

// Reports a step without the id, "d" and "c" keys of FtueStepRequest, and on EmptyRequestCommon in
// place of OnlineRequestCommon.
const json::Schema& GameplayFtueStepRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<GameplayFtueStepRequest>()
                                           .Base<EmptyRequestCommon>()
                                           .Field("s", &GameplayFtueStepRequest::step)
                                           .Build();
    return schema;
}

const json::Schema& StartMinigameRequest::JsonSchema() {
    using R = StartMinigameRequest;
    // "ct" is the ChallengeType and not a time. The times are "st" for StartTime, and "cst" and
    // "cet" for the start and end of the challenge itself.
    static const json::Schema schema = json::SchemaBuilder<R>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("cid", &R::ChallengeId)
                                           .Field("ct", &R::ChallengeType)
                                           .Field("gt", &R::GameType)
                                           .Field("pt", &R::PaymentType)
                                           .Field("st", &R::StartTime)
                                           .Field("t", &R::Tier)
                                           .Field("cst", &R::ChallengeStartDt)
                                           .Field("cet", &R::ChallengeEndDt)
                                           .Build();
    return schema;
}

// Nothing is added to the common result, so the outcome of the start can be read only from the
// inherited fields.
const json::Schema& StartMinigameResponse::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<StartMinigameResponse>().Base<OnlineResultCommon>().Build();
    return schema;
}

// The start time is not among these keys; it went out as "st" in StartMinigameRequest, so working
// out a duration takes both requests.
const json::Schema& EndMinigameRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<EndMinigameRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("w", &EndMinigameRequest::Win)
                                           .Field("et", &EndMinigameRequest::EndTime)
                                           .Field("sa", &EndMinigameRequest::ScoreAccuracy)
                                           .Field("sc", &EndMinigameRequest::ScoreCurve)
                                           .Field("sp", &EndMinigameRequest::ScorePower)
                                           .Build();
    return schema;
}

// The profile is called UserProfile in code but travels as "dcp", the key
// CheatResetDailyChallengesResponse uses for its dcProfile.
const json::Schema& EndMinigameResponse::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<EndMinigameResponse>()
                                           .Base<OnlineResultCommon>()
                                           .Field("r", &EndMinigameResponse::Rewards)
                                           .Field("dcp", &EndMinigameResponse::UserProfile)
                                           .Build();
    return schema;
}

// The request has no parameters of its own; the profile comes back in the response.
const json::Schema& CheatResetDailyChallengesRequest::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<CheatResetDailyChallengesRequest>().Base<OnlineRequestCommon>().Build();
    return schema;
}

// Sharing "dcp" with EndMinigameResponse is a match of strings only. The two tables are separate,
// so a change of key must be made in both if they are to stay alike.
const json::Schema& CheatResetDailyChallengesResponse::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<CheatResetDailyChallengesResponse>()
                                           .Base<OnlineResultCommon>()
                                           .Field("dcp", &CheatResetDailyChallengesResponse::dcProfile)
                                           .Build();
    return schema;
}

// Uses the same three keys as RatingProfile, added to the common request fields. Keep both tables
// in step, or a rating sent under one key would be looked for under another.
const json::Schema& RateUsRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<RateUsRequest>()
                                           .Base<EmptyRequestCommon>()
                                           .Field("lr", &RateUsRequest::localRating)
                                           .Field("rg", &RateUsRequest::hasRatedGame)
                                           .Field("lrr", &RateUsRequest::lastRequestedRateUs)
                                           .Build();
    return schema;
}

// The same three values without a Base, so this form has no request or result fields around it.
const json::Schema& RatingProfile::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<RatingProfile>()
                                           .Field("lr", &RatingProfile::localRating)
                                           .Field("rg", &RatingProfile::hasRatedGame)
                                           .Field("lrr", &RatingProfile::lastRequestedRateUs)
                                           .Build();
    return schema;
}

// A general carrier for one number, under "p". LongRequest and StringRequest use "r" instead, so
// the three are not interchangeable.
const json::Schema& IntRequest::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<IntRequest>().Base<OnlineRequestCommon>().Field("p", &IntRequest::param).Build();
    return schema;
}

// Builds on EmptyRequestCommon, unlike IntRequest, so moving from one to the other changes both
// the key and the inherited fields.
const json::Schema& LongRequest::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<LongRequest>().Base<EmptyRequestCommon>().Field("r", &LongRequest::value).Build();
    return schema;
}

// The member named request is the text being sent, under the same "r" as the number in
// LongRequest. Only the kind of value differs between the two.
const json::Schema& StringRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<StringRequest>()
                                           .Base<EmptyRequestCommon>()
                                           .Field("r", &StringRequest::request)
                                           .Build();
    return schema;
}

// "cv" maps currencyValue here and currencyValues in CurrencyRewardItem, so the shared key does
// not promise the same shape.
const json::Schema& CurrencyValueRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<CurrencyValueRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("cv", &CurrencyValueRequest::currencyValue)
                                           .Build();
    return schema;
}

// Only skillRatingChange is mapped; the table adds no key for the rating it applies to.
const json::Schema& SkillRatingRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<SkillRatingRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("sr", &SkillRatingRequest::skillRatingChange)
                                           .Build();
    return schema;
}

// Built like SkillRatingRequest but with its own key, "cp", so one cannot be read as the other.
const json::Schema& CareerPointsRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<CareerPointsRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("cp", &CareerPointsRequest::careerPointsChange)
                                           .Build();
    return schema;
}

// The key is the member's full name here, but it is still a separate string and would not follow a
// rename of the member.
const json::Schema& UrlResult::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<UrlResult>().Base<OnlineResultCommon>().Field("url", &UrlResult::url).Build();
    return schema;
}

}  // namespace Online::Server::Models
