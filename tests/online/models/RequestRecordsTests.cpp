// Request and result bodies: the keys that are easy to get wrong, names versus numbers, and defaults.

#include <string>

#include "engine/text/DateTime.h"
#include "online/json/JsonSchema.h"
#include "online/models/ProfileRecords.h"
#include "online/models/RequestRecords.h"
#include "support/JsonRecords.h"

namespace {

using namespace Online::Server::Models;
using test_support::ReadOk;
using test_support::Written;

// Both ids go out under "cid" although the members have different names, so the key alone does not
// tell which kind of item is upgraded.
TEST(RequestRecordsTests, CharacterAndGearIdsShareTheKeyCid) {
    UpgradeCharacterRequest character;
    character.character_id = "Fox_Hybrid";
    UpgradeGearRequest gear;
    gear.gear_id = "Ball_Comet";
    EXPECT_EQ(json::Write(character), R"({"rqid":"","cid":"Fox_Hybrid"})");
    EXPECT_EQ(json::Write(gear), R"({"rqid":"","cid":"Ball_Comet"})");
}

TEST(RequestRecordsTests, RepliesReadTheirProfileFromTheirOwnKey) {
    struct Case {
        const char* text;
        bool claimBagHasProfile;
    };
    // The bag claim carries its profile under "ip"; "up" means nothing there.
    const Case cases[] = {
        {R"({"cr_l":{"cr":[]},"ip":{"aid":"p-1"}})", true},
        {R"({"cr_l":{"cr":[]},"up":{"aid":"p-1"}})", false},
    };
    for (const Case& c : cases) {
        const auto reply = ReadOk<ClaimBagResponse>(c.text);
        EXPECT_EQ(reply.userProfile != nullptr, c.claimBagHasProfile) << c.text;
    }

    // Both keys are present with different ids, so the check shows which one is used: the profile
    // comes from "dcp" (p-1), and "up" (p-2) is ignored.
    const auto minigame =
        ReadOk<EndMinigameResponse>(R"({"r":{"cr":[]},"dcp":{"aid":"p-1"},"up":{"aid":"p-2"}})");
    ASSERT_NE(minigame.UserProfile, nullptr);
    EXPECT_EQ(minigame.UserProfile->azure_id, "p-1");
    ASSERT_NE(minigame.Rewards, nullptr);

    // An empty object is enough to create the profile; only null or an absent key leaves the
    // pointer null.
    EXPECT_NE(ReadOk<UpgradeCharacterResponse>(R"({"up":{}})").userProfile, nullptr);
    EXPECT_NE(ReadOk<ClaimArenaRewardResponse>(R"({"r":{"cr":[]},"up":{}})").rewards, nullptr);
}

// The reward list is held by value, so a new reply can be walked without a null check.
TEST(RequestRecordsTests, ClaimBagRewardsStartAsAnEmptyList) {
    const ClaimBagResponse reply;
    EXPECT_TRUE(reply.rewardsList.currencyRewards.empty());
    const auto read = ReadOk<ClaimBagResponse>(
        R"({"cr_l":{"cr":[{"bid":"Bundle_Career_Common_Bag","cv":[{"id":"Currency_Gold","v":75},{"id":"Currency_Shard_Fox_Hybrid","v":6}]}]}})");
    ASSERT_EQ(read.rewardsList.currencyRewards.size(), 1u);
    EXPECT_EQ(read.rewardsList.currencyRewards[0].bundleId, "Bundle_Career_Common_Bag");
    EXPECT_EQ(read.rewardsList.currencyRewards[0].currencyValues[1].id, "Currency_Shard_Fox_Hybrid");
}

// The request starts at -1 and sends those values, while the stored RatingProfile starts at 0. The
// two share the keys "lr", "rg" and "lrr" but not their defaults, so a fresh profile and a fresh
// request do not carry the same numbers.
TEST(RequestRecordsTests, RateUsStartsAtMinusOneAndSendsIt) {
    const RateUsRequest request;
    EXPECT_EQ(request.localRating, -1);
    EXPECT_EQ(request.hasRatedGame, -1);
    EXPECT_EQ(request.lastRequestedRateUs, -1);
    EXPECT_EQ(json::Write(request), R"({"rqid":"","lr":-1,"rg":-1,"lrr":-1})");

    const RatingProfile profile;
    EXPECT_EQ(profile.localRating, 0);
    EXPECT_EQ(ReadOk<RatingProfile>(R"({"lr":4,"rg":1,"lrr":1740000000})").lastRequestedRateUs, 1740000000);
}

// Three requests use the key "s" in different ways: a minigame name, the number of an FtueStep (21
// for StepChangeName), and a plain integer. The step request also writes its untouched "id", "d"
// and "c".
TEST(RequestRecordsTests, TutorialStepsTravelAsNumbersAndMinigamesByName) {
    FtueMinigameStepRequest minigame;
    minigame.minigame = GameModeType::Minigame_Power;
    EXPECT_EQ(json::Write(minigame), R"({"rqid":"","s":"Minigame_Power"})");

    FtueStepRequest step;
    step.step = FtueStep::StepChangeName;
    EXPECT_EQ(json::Write(step), R"({"rqid":"","id":0,"d":false,"c":false,"s":21})");

    GameplayFtueStepRequest gameplay;
    gameplay.step = 4;
    EXPECT_EQ(json::Write(gameplay), R"({"rqid":"","s":4})");
}

// The enumerations in the start request are written by name, unlike the tutorial steps. The times
// are built as Utc, which gives them the closing Z, and the dates built without a time of day are
// written as midnight.
TEST(RequestRecordsTests, MinigameBodiesWriteTheirEnumerationsByName) {
    StartMinigameRequest start;
    start.ChallengeId = "DC_Power";
    start.ChallengeType = DailyChallenges::DailyChallengeType::Power;
    start.GameType = GameModeType::Minigame_Power;
    start.PaymentType = DailyChallenges::PaymentType::RewardedAd;
    start.StartTime = engine::DateTime(2025, 3, 10, 12, 0, 0, engine::DateTimeKind::Utc);
    start.Tier = MinigameTier::Tier2;
    start.ChallengeStartDt = engine::DateTime(2025, 3, 10, engine::DateTimeKind::Utc);
    start.ChallengeEndDt = engine::DateTime(2025, 3, 11, engine::DateTimeKind::Utc);
    EXPECT_EQ(
        json::Write(start),
        R"({"rqid":"","cid":"DC_Power","ct":"Power","gt":"Minigame_Power","pt":"RewardedAd",)"
        R"("st":"2025-03-10T12:00:00Z","t":"Tier2","cst":"2025-03-10T00:00:00Z","cet":"2025-03-11T00:00:00Z"})");

    EndMinigameRequest end;
    end.Win = true;
    end.EndTime = engine::DateTime(2025, 3, 10, 12, 2, 30, engine::DateTimeKind::Utc);
    end.ScoreAccuracy = 7;
    end.ScorePower = 12.5;
    // The score that was never set is still written, as "sc":0.
    EXPECT_EQ(json::Write(end),
              R"({"rqid":"","w":true,"et":"2025-03-10T12:02:30Z","sa":7,"sc":0,"sp":12.5})");
}

// The nested sign-in has a request id of its own; it stays empty and is not filled from the outer
// request.
TEST(RequestRecordsTests, LoginBodyCarriesTheSignInByName) {
    LoginRequest login;
    login.requestId = "0b3c6f4e-2d1a-4c5b-9e8f-7a6b5c4d3e2f";
    login.device_id = "device-1";
    login.snsLoginRequest = std::make_shared<LoginSnsRequest>();
    login.snsLoginRequest->sns_type = SnsType::GoogleId;
    login.snsLoginRequest->sns_id = "g-42";
    // Unspecified kind marks a wall-clock time without a zone, so "ldt" is written with neither Z
    // nor an offset. Building it as Utc would change the text that is sent.
    login.userLocalTime = engine::DateTime(2025, 3, 10, 13, 0, 0, engine::DateTimeKind::Unspecified);
    login.deviceLocation = std::make_shared<DeviceLocation>();
    login.deviceLocation->location = "GB";
    login.deviceLocation->locale = "en";
    EXPECT_EQ(json::Write(login),
              R"({"rqid":"0b3c6f4e-2d1a-4c5b-9e8f-7a6b5c4d3e2f","did":"device-1",)"
              R"("sns":{"rqid":"","sns":"GoogleId","id":"g-42"},"ldt":"2025-03-10T13:00:00",)"
              R"("ldl":{"loc":"GB","lang":"en"}})");

    LoginRequest signedOut;
    // Without a sign-in the key is still written, with null as its value.
    EXPECT_TRUE(Written(signedOut)["sns"].is_null());
    // Names are read without regard to case, so "appleid" gives AppleId.
    EXPECT_EQ(ReadOk<LoginSnsRequest>(R"({"sns":"appleid","id":"a-1"})").sns_type, SnsType::AppleId);
}

// In this request "cid" carries the custom ad id, not a character or gear id as in the upgrade
// requests. The ad name is left unset and still goes out as an empty "adn".
TEST(RequestRecordsTests, ShopBodiesUseTheirKeys) {
    PurchaseShopItemWithAdRequest ad;
    ad.shopItemId = "ShopItem_Gems_100";
    ad.adUnit = "unit";
    ad.adPlacement = "shop";
    ad.adInstanceId = "inst";
    ad.adInstanceName = "name";
    ad.customAdId = "custom";
    EXPECT_EQ(
        json::Write(ad),
        R"({"rqid":"","sid":"ShopItem_Gems_100","adu":"unit","adp":"shop","adiid":"inst","adin":"name",)"
        R"("adn":"","cid":"custom"})");

    PurchaseCoinsGemsConversionRequest conversion;
    conversion.shopItemId = "ShopItem_Conversion";
    conversion.coins = 500;
    EXPECT_EQ(json::Write(conversion), R"({"rqid":"","sid":"ShopItem_Conversion","c":500})");
    EXPECT_EQ(ReadOk<CoinsGemsConversionResponse>(R"({"g":5})").gems, 5);

    // "up" means the user properties here, while in other replies it is the user profile.
    const auto added = ReadOk<ShopItemAdded>(
        R"({"abc":{"cr":[]},"i":{"c_d":{"Currency_Gems":{"id":"Currency_Gems","v":185}}},"up":{"id":"p-1","upd":{}},)"
        R"("shp":{"pc":2},"tp":true})");
    ASSERT_NE(added.inventoryProfile, nullptr);
    EXPECT_EQ(added.inventoryProfile->currenciesDict.at("Currency_Gems").value, 185);
    ASSERT_NE(added.shopProfile, nullptr);
    EXPECT_EQ(added.shopProfile->purchaseCount, 2);
    ASSERT_NE(added.userProperties, nullptr);
    EXPECT_TRUE(added.isTestPurchase);

    // A null "abc" does not fail the read, and the parts that are absent stay null, so a caller
    // has to check each pointer before using it.
    const auto partial = ReadOk<ShopItemAdded>(R"({"abc":null})");
    EXPECT_EQ(partial.inventoryProfile, nullptr);
    EXPECT_EQ(partial.shopProfile, nullptr);
    EXPECT_EQ(partial.userProperties, nullptr);

    EXPECT_EQ(ReadOk<PurchaseShopItemWithAdResult>(R"({"avc":3,"tp":false})").adsViewedCount, 3);
}

// These keys are single letters and are reused freely: "r" is a number in LongRequest and a string
// in StringRequest.
TEST(RequestRecordsTests, SmallBodiesUseTheirKeys) {
    IntRequest attribution;
    attribution.param = 1010;
    EXPECT_EQ(json::Write(attribution), R"({"rqid":"","p":1010})");
    LongRequest playtime;
    playtime.value = 754;
    EXPECT_EQ(json::Write(playtime), R"({"rqid":"","r":754})");
    StringRequest text;
    text.request = "x";
    EXPECT_EQ(json::Write(text), R"({"rqid":"","r":"x"})");
    GenericBagRequest bag;
    bag.bagId = "bag-1";
    // The claim is built from a generic bag request, yet its fields are written at the top level,
    // not in a nested object.
    EXPECT_EQ(json::Write(ClaimBagRequest{bag}), R"({"rqid":"","id":"bag-1"})");
    ChangeNameRequest name;
    name.name = "New Name";
    EXPECT_EQ(json::Write(name), R"({"rqid":"","n":"New Name"})");
    ChangeLanguageRequest language;
    language.language = "de";
    EXPECT_EQ(json::Write(language), R"({"rqid":"","l":"de"})");
    ClaimArenaRewardRequest arena;
    arena.arenaRewardId = "Career_1_Reward_10";
    EXPECT_EQ(json::Write(arena), R"({"rqid":"","rid":"Career_1_Reward_10"})");
    // An unset currency value is written as null, not left out.
    EXPECT_EQ(json::Write(CurrencyValueRequest{}), R"({"rqid":"","cv":null})");
    EXPECT_EQ(ReadOk<UrlResult>(R"({"url":"https://example.org/x"})").url, "https://example.org/x");

    // "i" and "l" occur at two levels. Outside they are the selected index and the list of
    // loadouts; inside each loadout they are its own index and its model, which is null here
    // because none was set.
    UpdateLoadoutRequest loadout;
    loadout.selectedLoadoutIndex = 1;
    loadout.loadouts.push_back(LoadoutSave{});
    loadout.loadouts[0].unlocked = true;
    EXPECT_EQ(json::Write(loadout), R"({"rqid":"","i":1,"l":[{"i":0,"u":true,"l":null}]})");
}

TEST(RequestRecordsTests, GetOkWritesOkTrue) {
    EXPECT_EQ(json::Write(OkResultCommon::GetOk()), R"({"ok":true})");
}

}  // namespace
