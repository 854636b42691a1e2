// One row per endpoint of the catalogue: the request record goes out as the game writes it, the reply must
// read as the game's reply record, and a second read of the state must show the effect.
#include <algorithm>

#include "CatalogueTestSupport.h"
#include "online/models/InboxRecords.h"
#include "online/models/LeaderboardRecords.h"
#include "online/models/MatchRecords.h"
#include "online/models/MissionRecords.h"
#include "online/models/RequestRecords.h"
#include "online/models/TournamentRecords.h"

using namespace standin_test;
using namespace Online::Server::Models;
using Online::Server::UserTournamentsInfo;

namespace {

// One endpoint's test as data. The test body runs prepare, call, reads and effect in that order,
// on a fixture of its own, so a row cannot rely on what another row changed. The functions are
// kept beyond the call to Rows() that builds them, so whatever they capture must be captured by
// value.
struct EndpointRow {
    // Becomes the last part of the generated test's name, so it must be unique among the rows and
    // made of letters and digits.
    std::string name;
    // Method and path serve the failure message and the check that the catalogue is covered. The
    // request itself is made by call, which names its path again, so the two have to be changed
    // together.
    std::string method;
    std::string path;
    // Brings the state to where the call makes sense; may be empty.
    std::function<void(CatalogueTest&)> prepare;
    // The call itself, returning its response.
    std::function<engine::HttpResponse(CatalogueTest&)> call;
    // Whether the body reads as the reply record: empty when it does, else why not.
    std::function<std::string(const std::string&)> reads;
    // Checks the reply and a second read of the state.
    std::function<void(CatalogueTest&, const std::string&)> effect;
};

// Makes a row's reads function for one record type. The type is fixed here, so rows with different
// replies can share the same field type.
template <json::Record T>
std::function<std::string(const std::string&)> Reads() {
    // An empty string stands for success, so a failure always carries the prefix, even if the
    // parser left its error text empty.
    return [](const std::string& body) {
        std::string error;
        return json::Parse<T>(body, &error) ? std::string() : "not a reply record: " + error;
    };
}

// Parses a reply for the effect checks. A failure is recorded without stopping the test, and a
// default record is returned, so the caller's later expectations run on empty values; callers that
// follow a pointer in the record assert it first.
template <json::Record T>
T Parsed(const std::string& body) {
    std::optional<T> parsed = json::Parse<T>(body);
    EXPECT_TRUE(parsed) << body;
    return parsed ? *parsed : T{};
}

// Sends a GET of the logged-in player without a body, because the server refuses a GET that has
// one.
engine::HttpResponse Get(CatalogueTest& t, const std::string& path) {
    return t.Send("GET", path, std::nullopt);
}

// Makes a row's call from a record that is known beforehand. The record is built with the table,
// before there is a session, so it can't contain ids the server hands out; rows that need such ids
// write their call as a lambda.
template <json::Record T>
std::function<engine::HttpResponse(CatalogueTest&)> Posting(std::string path, T record) {
    // SendRecord takes its record by value and puts the request id into that copy, so the captured
    // record stays without an id and can be sent again.
    return [path, record](CatalogueTest& t) { return t.SendRecord(path, record); };
}

// The request shared by the two claim endpoints, for free bags and for slot bags.
ClaimBagRequest BagRequest(const std::string& id) {
    ClaimBagRequest request;
    request.bagId = id;
    return request;
}

// The same for other request types with a bagId field. The type can't be deduced from the
// argument, so the caller has to name it.
template <class T>
T WithBag(const std::string& id) {
    T request;
    request.bagId = id;
    return request;
}

// Used for joining, requesting a match, replaying and reading the leaderboard, which all take just
// the tournament's id.
TournamentIdRequest TournamentRequest(const std::string& id) {
    TournamentIdRequest request;
    request.tournamentId = id;
    return request;
}

// The cup of the week that holds the test clock's start: the date in the id is Monday 24 February
// 2025, and the clock starts on Wednesday the 26th.
const char* kWeeklyCup = "Tournament_Weekly_2025_02_24";

// Puts the player into the weekly cup for rows that need a joined tournament. The points are
// raised before the registration, as they are in the row that tests the registration itself. A
// failed ASSERT here leaves this function but not its caller, so the test body looks for fatal
// failures after the preparation.
void JoinWeeklyCup(CatalogueTest& t) {
    t.Edit([](GameProfile& game) { game.arenaProfile.maxCareerPoints = 40; });
    ASSERT_EQ(t.SendRecord("/server/register-user-on-tournament", TournamentRequest(kWeeklyCup)).status, 200);
}

// Gives the player one recorded purchase, so that the purchase history has something to return.
void BuyFreeGems(CatalogueTest& t) {
    ShopItemGenericRequest request;
    request.shopItemId = "ShopItem_Free_Gems";
    ASSERT_EQ(t.SendRecord("/game/purchase-free-shop-item", request).status, 200);
}

// Builds the table anew on each call. It is called once to create the parameterised tests and once
// by the coverage test, and neither call sends a request: what is done here just fills in records
// and functions. The numbers expected in the effects start from the fixture profile, such as 1250
// gold and 85 gems, and are written as start plus or minus change so that both parts stay visible.
std::vector<EndpointRow> Rows() {
    std::vector<EndpointRow> rows;

    // Account and profile.
    rows.push_back({"Login", "POST", "/core/login", nullptr,
                    [](CatalogueTest& t) {
                        // A login is sent through Run and not Send, since it must go out without
                        // the player's session: it has a version header alone and a fresh GUID as
                        // its request id, not the session's counter.
                        LoginRequest login;
                        login.device_id = "device-a";
                        // An hour ahead of the server's clock, which stands at 12:00. The effect
                        // expects 12:00 as the last login, so a server that stored the client's
                        // time would be caught.
                        login.userLocalTime =
                            engine::DateTime(2025, 2, 26, 13, 0, 0, engine::DateTimeKind::Utc);
                        login.deviceLocation = std::make_shared<DeviceLocation>();
                        login.deviceLocation->location = "GB";
                        login.deviceLocation->locale = "en";
                        login.requestId = CatalogueTest::NewGuid();
                        return t.Run({"POST",
                                      t.server->ApiBaseUrl() + "/core/login",
                                      {{"version", "1.0.0"}},
                                      json::Write(login),
                                      30});
                    },
                    Reads<LoginResponse>(),
                    [](CatalogueTest& t, const std::string& body) {
                        const LoginResponse login = Parsed<LoginResponse>(body);
                        // The device is the one the fixture logged in with, so the account must be
                        // the same while the token must differ.
                        EXPECT_EQ(login.azure_id, t.player.accountId) << "the device's account";
                        EXPECT_NE(login.accessToken, t.player.accessToken) << "a new session";
                        // Stops here if the profile is missing, because the next line follows the
                        // pointer.
                        ASSERT_TRUE(login.userProfile);
                        EXPECT_EQ(login.userProfile->lastLoginDt, CatalogueTest::Start())
                            << "the stand-in's clock";
                    }});
    // The plain read that other rows use as their second look at the state. It checks the 1250
    // gold from which their sums start.
    rows.push_back({"RefreshProfile", "GET", "/core/refresh-profile", nullptr,
                    [](CatalogueTest& t) { return Get(t, "/core/refresh-profile"); }, Reads<UserProfile>(),
                    [](CatalogueTest& t, const std::string& body) {
                        const UserProfile profile = Parsed<UserProfile>(body);
                        EXPECT_EQ(profile.azure_id, t.player.accountId);
                        EXPECT_EQ(CatalogueTest::Held(profile, "Currency_Gold"), 1250)
                            << "the fixture profile";
                    }});
    // A deletion is seen in two ways: the old session is refused, and the same device gets another
    // account.
    rows.push_back({"DeleteUser", "GET", "/game/delete-user", nullptr,
                    [](CatalogueTest& t) { return Get(t, "/game/delete-user"); }, Reads<EmptyResultCommon>(),
                    [](CatalogueTest& t, const std::string&) {
                        // This has to come before the new login. Afterwards a refusal could be due
                        // to the login and would not show that the deletion ended the session.
                        EXPECT_EQ(Get(t, "/core/refresh-profile").status, 401)
                            << "the session went with the account";
                        EXPECT_NE(t.DoLogin("device-a").accountId, t.player.accountId) << "a new player";
                    }});
    // The reply is only tested for its form; the new name is looked up in a profile fetched
    // afterwards, which shows that it was stored.
    rows.push_back({"ChangeName", "POST", "/core/change-name", nullptr,
                    Posting("/core/change-name",
                            [] {
                                // A lambda called on the spot builds the record inside the
                                // argument list. Posting receives the finished record, not the
                                // lambda.
                                ChangeNameRequest request;
                                request.name = "Keeper_9";
                                return request;
                            }()),
                    Reads<UserProfile>(), [](CatalogueTest& t, const std::string&) {
                        EXPECT_EQ(t.Profile().gameProfile->playerProfile.name, "Keeper_9");
                    }});
    // The language is read back from a fresh profile, as the name is in the row before.
    rows.push_back({"ChangeLanguage", "POST", "/core/change-language", nullptr,
                    Posting("/core/change-language",
                            [] {
                                ChangeLanguageRequest request;
                                request.language = "de";
                                return request;
                            }()),
                    Reads<UserProfile>(), [](CatalogueTest& t, const std::string&) {
                        EXPECT_EQ(t.Profile().gameProfile->playerProfile.language, "de");
                    }});
    // The linked id must be in the reply as well as in a later read, so neither an unsaved change
    // nor an outdated reply would pass.
    rows.push_back({"LinkSnsId", "POST", "/core/link-sns-id", nullptr,
                    Posting("/core/link-sns-id",
                            [] {
                                LoginSnsRequest request;
                                request.sns_type = SnsType::GoogleId;
                                request.sns_id = "google-123";
                                return request;
                            }()),
                    Reads<UserProfile>(), [](CatalogueTest& t, const std::string& body) {
                        EXPECT_EQ(Parsed<UserProfile>(body).google_id, "google-123");
                        EXPECT_EQ(t.Profile().google_id, "google-123");
                    }});
    rows.push_back({"SetUserProperties", "POST", "/core/set-user-properties", nullptr,
                    [](CatalogueTest& t) {
                        // The body is given as JSON and not as a record, so SendJson adds the
                        // request id under its key rqid.
                        return t.SendJson("/core/set-user-properties",
                                          {{"pv_d", {{"Client_Version", {{"v", "1.2.3"}}}}}});
                    },
                    [](const std::string& body) {
                        // With false as the last argument a malformed body gives a discarded value
                        // and no exception. That value is not an object, so the row reports a
                        // readable reason.
                        const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
                        return reply.is_object() && reply["upd"].is_object() ? std::string()
                                                                             : "not a user-properties record";
                    },
                    [](CatalogueTest& t, const std::string& body) {
                        // The update must be merged by property: Client_Version takes the value
                        // sent, while Device_Location, which the request leaves out, keeps the
                        // value it had.
                        const nlohmann::json reply = nlohmann::json::parse(body);
                        EXPECT_EQ(reply["id"], t.player.accountId);
                        EXPECT_EQ(reply["upd"]["Client_Version"]["v"], "1.2.3");
                        EXPECT_EQ(reply["upd"]["Device_Location"]["v"], "GB") << "the others are kept";
                        const auto properties = t.Profile().gameProfile->userProperties;
                        // The properties are optional in the profile, so they are asserted before
                        // they are dereferenced.
                        ASSERT_TRUE(properties);
                        EXPECT_EQ((*properties)["upd"]["Client_Version"]["v"], "1.2.3");
                    }});
    rows.push_back({"AttributionEventSent", "POST", "/game/attribution-event-sent", nullptr,
                    Posting("/game/attribution-event-sent",
                            [] {
                                IntRequest request;
                                request.param = 5;
                                return request;
                            }()),
                    Reads<EmptyResultCommon>(), [](CatalogueTest& t, const std::string&) {
                        // The sent events are looked up in a login reply, so the effect logs in
                        // again. That login replaces the session in t.player, and a request sent
                        // with the old session after this line would be refused.
                        const nlohmann::json events = t.DoLogin("device-a").reply["atp"]["aes_l"];
                        // Exactly one entry is expected, so an event stored twice would fail as
                        // well as one that was lost.
                        EXPECT_EQ(events, nlohmann::json::array({5}));
                    }});
    // The time sent is added to the stored total and doesn't replace it: 5400 from the fixture and
    // 120 from the request make 5520.
    rows.push_back({"RecordMenuPlaytime", "POST", "/game/record-menu-playtime", nullptr,
                    Posting("/game/record-menu-playtime",
                            [] {
                                LongRequest request;
                                request.value = 120;
                                return request;
                            }()),
                    Reads<EmptyResultCommon>(), [](CatalogueTest& t, const std::string&) {
                        EXPECT_EQ(t.Profile().gameProfile->statisticsProfile.playTime.menusPlayTime,
                                  5400 + 120);
                    }});
    // Three values go out in one request, and each is compared, so that a field mixed up with
    // another or dropped is noticed.
    rows.push_back({"TrackRateThisGame", "POST", "/game/track-rate-this-game", nullptr,
                    Posting("/game/track-rate-this-game",
                            [] {
                                RateUsRequest request;
                                request.localRating = 4;
                                request.hasRatedGame = 1;
                                request.lastRequestedRateUs = 1740571200;
                                return request;
                            }()),
                    Reads<EmptyResultCommon>(), [](CatalogueTest& t, const std::string&) {
                        const RatingProfile rating = t.Profile().gameProfile->ratingProfile;
                        EXPECT_EQ(rating.localRating, 4);
                        EXPECT_EQ(rating.hasRatedGame, 1);
                        EXPECT_EQ(rating.lastRequestedRateUs, 1740571200);
                    }});

    // Bags. The fixture player holds one free bag (the next in 5400 s), an unlocking common bag in slot 0
    // (1800 s left) and a rare bag in slot 1.
    rows.push_back({"RefreshBags", "POST", "/game/refresh-bags", [](CatalogueTest& t) { t.Advance(5400); },
                    Posting("/game/refresh-bags", EmptyRequest{}), Reads<UserProfile>(),
                    [](CatalogueTest& t, const std::string& body) {
                        // After 5400 s the next free bag is due, which makes two with the one
                        // already held. The bag in slot 0 had 1800 s left, so its countdown has
                        // stopped at 0 and not gone below it.
                        const BagsProfile bags = Parsed<UserProfile>(body).gameProfile->bagsProfile;
                        EXPECT_EQ(bags.freeBags.size(), 2u) << "a free bag arrived on time";
                        EXPECT_EQ(bags.bags.at(0).secondsToUnlock, 0) << "the slot bag has unlocked";
                        EXPECT_EQ(bags.secondsToNextFreeBag, 14400)
                            << "the queue is full: the countdown waits";
                        // The bag in slot 1 was not started. Its 10800 s must be unchanged after a
                        // further 60 s, since waiting counts only for a bag that is unlocking.
                        t.Advance(60);
                        EXPECT_EQ(t.Profile().gameProfile->bagsProfile.bags.at(1).secondsToUnlock, 10800);
                    }});
    // The bag's contents vary within a range, so the row checks the range and then uses the amount
    // actually given for the balance.
    rows.push_back({"ClaimFreeBag", "POST", "/game/claim-free-bag", nullptr,
                    Posting("/game/claim-free-bag", BagRequest("bag-free-0001")), Reads<ClaimBagResponse>(),
                    [](CatalogueTest& t, const std::string& body) {
                        const ClaimBagResponse reply = Parsed<ClaimBagResponse>(body);
                        // front() on an empty list is undefined behaviour, so an empty reward list
                        // has to end the check here.
                        ASSERT_FALSE(reply.rewardsList.currencyRewards.empty());
                        EXPECT_EQ(reply.rewardsList.currencyRewards.front().bundleId,
                                  "Bundle_Career_Common_Bag");
                        // Sums the gold over the whole reward list. If the bag gave 73, for
                        // example, the balance read afterwards must be 1250 + 73 = 1323.
                        const std::int32_t gold = CatalogueTest::Total(&reply.rewardsList, "Currency_Gold");
                        EXPECT_GE(gold, 50);
                        EXPECT_LE(gold, 100);
                        const UserProfile profile = t.Profile();
                        // The fixture's single free bag is used up, and the clock has not moved,
                        // so no new one can have arrived.
                        EXPECT_TRUE(profile.gameProfile->bagsProfile.freeBags.empty());
                        EXPECT_EQ(CatalogueTest::Held(profile, "Currency_Gold"), 1250 + gold);
                    }});
    // The clock first moves by the 1800 s that slot 0 still needs, so no other bag is unlocking
    // when the one in slot 1 is started.
    rows.push_back({"StartBagUnlock", "POST", "/game/start-bag-unlock",
                    [](CatalogueTest& t) { t.Advance(1800); },
                    Posting("/game/start-bag-unlock", WithBag<StartBagUnlockRequest>("bag-slot-0002")),
                    Reads<UserProfile>(),
                    [](CatalogueTest& t, const std::string& body) {
                        // The reply must show the full time, as no time has passed since the
                        // start.
                        const BagModel bag = Parsed<UserProfile>(body).gameProfile->bagsProfile.bags.at(1);
                        EXPECT_TRUE(bag.isUnlocking);
                        EXPECT_EQ(bag.secondsToUnlock, 10800);
                        // Now that the bag is unlocking, time counts: 100 s later 10800 has become
                        // 10700. In the RefreshBags row the same bag, not started, keeps its
                        // value.
                        t.Advance(100);
                        EXPECT_EQ(t.Profile().gameProfile->bagsProfile.bags.at(1).secondsToUnlock, 10700);
                    }});
    // The advertisement shortens a running countdown, so the preparation lets slot 0 finish and
    // then starts the bag in slot 1.
    rows.push_back(
        {"SkipBagTimer", "POST", "/game/skip-bag-timer",
         [](CatalogueTest& t) {
             t.Advance(1800);
             ASSERT_EQ(t.SendRecord("/game/start-bag-unlock", WithBag<StartBagUnlockRequest>("bag-slot-0002"))
                           .status,
                       200);
         },
         Posting("/game/skip-bag-timer", WithBag<SkipBagTimerWithAdRequest>("bag-slot-0002")),
         Reads<UserProfile>(),
         [](CatalogueTest& t, const std::string&) {
             // The bags are copied out of the profile. Profile() returns a temporary, and a
             // reference into it could outlive the object it points to.
             const BagsProfile bags = t.Profile().gameProfile->bagsProfile;
             // The clock stands still between start and skip, so the whole difference comes from
             // the skip: 10800 - 1800 leaves 9000 s.
             EXPECT_EQ(bags.bags.at(1).secondsToUnlock, 10800 - 1800) << "half an hour skipped";
             EXPECT_TRUE(bags.bags.at(1).hasSkippedTimeWithAd);
             // This row skips once and expects 2, so the count goes on from what the fixture
             // profile already holds.
             EXPECT_EQ(bags.skipBagTimerAdsWatchedCount, 2);
         }});
    // Claiming needs an unlocked bag; 1800 s is exactly what the bag in slot 0 has left.
    rows.push_back({"ClaimBag", "POST", "/game/claim-bag", [](CatalogueTest& t) { t.Advance(1800); },
                    Posting("/game/claim-bag", BagRequest("bag-slot-0001")), Reads<ClaimBagResponse>(),
                    [](CatalogueTest& t, const std::string& body) {
                        const ClaimBagResponse reply = Parsed<ClaimBagResponse>(body);
                        ASSERT_TRUE(reply.userProfile) << "the profile travels under \"ip\"";
                        const UserProfile profile = t.Profile();
                        // The slots are the keys of a map, so a claimed bag is recognised by its
                        // missing key and slot 1 is not renumbered.
                        EXPECT_FALSE(profile.gameProfile->bagsProfile.bags.contains(0));
                        // The bag's gold is whatever the reply reports, and the stored balance
                        // must have grown by that same amount.
                        EXPECT_EQ(CatalogueTest::Held(profile, "Currency_Gold"),
                                  1250 + CatalogueTest::Total(&reply.rewardsList, "Currency_Gold"));
                    }});
    // The bag is finished early for gems, so the clock is deliberately not moved: the price
    // depends on the time still left.
    rows.push_back(
        {"FinishBagUnlock", "POST", "/game/finish-bag-unlock", nullptr,
         Posting("/game/finish-bag-unlock", WithBag<FinishBagUnlockWithCurrencyRequest>("bag-slot-0001")),
         Reads<ClaimBagResponse>(), [](CatalogueTest& t, const std::string&) {
             const UserProfile profile = t.Profile();
             // 1800 of 3600 seconds left of a 6-gem unlock.
             EXPECT_EQ(CatalogueTest::Held(profile, "Currency_Gems"), 85 - 3);
             // The spending total grows from 6 to 9 by the 3 gems just paid.
             EXPECT_EQ(profile.gameProfile->shopProfile.gemsSpentOnBagSpeedup, 6 + 3);
             EXPECT_FALSE(profile.gameProfile->bagsProfile.bags.contains(0));
         }});

    // Characters, gear, loadouts, arenas and leagues.
    rows.push_back(
        {"UpgradeCharacter", "POST", "/game/upgrade-character",
         [](CatalogueTest& t) {
             // Sets five shards more than the upgrade costs. The 5 left over show that the price
             // was deducted and the balance not simply cleared.
             t.Edit([](GameProfile& g) { CatalogueTest::Set(g, "Currency_Shard_Male_Human", 45); });
         },
         Posting("/game/upgrade-character",
                 [] {
                     UpgradeCharacterRequest request;
                     request.character_id = "Male_Human";
                     return request;
                 }()),
         Reads<UpgradeCharacterResponse>(),
         [](CatalogueTest& t, const std::string&) {
             // One upgrade has three effects that belong together: the level, the gold and the
             // character's own shards. Gold goes from 1250 to 750.
             const UserProfile profile = t.Profile();
             EXPECT_EQ(profile.gameProfile->charactersProfile.charactersDict.at("Male_Human").level, 4);
             EXPECT_EQ(CatalogueTest::Held(profile, "Currency_Gold"), 1250 - 500);
             EXPECT_EQ(CatalogueTest::Held(profile, "Currency_Shard_Male_Human"), 45 - 40);
         }});
    rows.push_back({"UpgradeGear", "POST", "/game/upgrade-gear",
                    [](CatalogueTest& t) {
                        // Exactly the price this time, so the row covers the limit at which the
                        // balance is just enough and ends at 0.
                        t.Edit(
                            [](GameProfile& g) { CatalogueTest::Set(g, "Currency_Shard_Ball_Comet", 20); });
                    },
                    Posting("/game/upgrade-gear",
                            [] {
                                UpgradeGearRequest request;
                                request.gear_id = "Ball_Comet";
                                return request;
                            }()),
                    Reads<UpgradeGearResponse>(),
                    [](CatalogueTest& t, const std::string&) {
                        // The gear has shards under its own currency name, apart from the gold,
                        // and both must be charged: 200 gold leaves 1050.
                        const UserProfile profile = t.Profile();
                        EXPECT_EQ(profile.gameProfile->gearProfile.gearDict.at("Ball_Comet").level, 2);
                        EXPECT_EQ(CatalogueTest::Held(profile, "Currency_Gold"), 1250 - 200);
                        EXPECT_EQ(CatalogueTest::Held(profile, "Currency_Shard_Ball_Comet"), 0);
                    }});
    rows.push_back({"UpdateLoadout", "POST", "/game/update-loadout", nullptr,
                    Posting("/game/update-loadout",
                            [] {
                                UpdateLoadoutRequest request;
                                // Only the model is filled in. The slot's unlocked flag keeps its
                                // default, and the effect checks that the stored flag is still
                                // true.
                                LoadoutSave slot;
                                // The three ids are set by position, so they must stay in the
                                // order in which LoadoutModel declares its fields.
                                slot.loadoutModel = std::make_shared<LoadoutModel>(
                                    LoadoutModel{"Fox_Hybrid", "Item_Gear_Shoe_Starter", "Ball_Comet"});
                                request.loadouts.push_back(slot);
                                return request;
                            }()),
                    Reads<UserProfile>(), [](CatalogueTest& t, const std::string&) {
                        const LoadoutProfile loadouts = t.Profile().gameProfile->loadoutProfile;
                        // The model is held by a pointer, so it is asserted before the ids behind
                        // it are read.
                        ASSERT_TRUE(loadouts.loadouts.at(0).loadoutModel);
                        EXPECT_EQ(loadouts.loadouts.at(0).loadoutModel->characterId, "Fox_Hybrid");
                        EXPECT_EQ(loadouts.loadouts.at(0).loadoutModel->ballId, "Ball_Comet");
                        EXPECT_TRUE(loadouts.loadouts.at(0).unlocked)
                            << "the server's flag, not the request's";
                    }});
    // Raises the highest career points to 30, the number that also ends the reward's id, so the
    // reward can be claimed.
    rows.push_back(
        {"ClaimArenaReward", "POST", "/game/claim-arena-reward",
         [](CatalogueTest& t) { t.Edit([](GameProfile& g) { g.arenaProfile.maxCareerPoints = 30; }); },
         Posting("/game/claim-arena-reward",
                 [] {
                     ClaimArenaRewardRequest request;
                     request.arenaRewardId = "Career_1_Reward_30";
                     return request;
                 }()),
         Reads<ClaimArenaRewardResponse>(),
         [](CatalogueTest& t, const std::string& body) {
             // The reward is a fixed 200 gold, so the reply and the balance can both be compared
             // with exact numbers.
             EXPECT_EQ(
                 CatalogueTest::Total(Parsed<ClaimArenaRewardResponse>(body).rewards.get(), "Currency_Gold"),
                 200);
             const UserProfile profile = t.Profile();
             EXPECT_EQ(CatalogueTest::Held(profile, "Currency_Gold"), 1250 + 200);
             // The claim must also be recorded in the profile. The reference stays valid because
             // profile is a named local that outlives it.
             const auto& claimed = profile.gameProfile->arenaProfile.claimedRewards;
             EXPECT_NE(std::find(claimed.begin(), claimed.end(), "Career_1_Reward_30"), claimed.end());
         }});
    rows.push_back({"ClaimLeagueCompletionReward", "POST", "/game/claim-league-completion-reward",
                    [](CatalogueTest& t) {
                        // Sets the highest league points and leaves the current ones alone. The
                        // index operator would create the league's entry if it were absent.
                        t.Edit([](GameProfile& g) {
                            g.leagueProfile.leagueProgressDict["League_1"].maxLeaguePoints = 100;
                        });
                    },
                    Posting("/game/claim-league-completion-reward",
                            [] {
                                ClaimLeagueCompletionRewardRequest request;
                                request.leagueId = "League_1";
                                return request;
                            }()),
                    Reads<ClaimLeagueCompletionRewardResult>(),
                    [](CatalogueTest& t, const std::string& body) {
                        const auto reply = Parsed<ClaimLeagueCompletionRewardResult>(body);
                        // Both parts of the reply are pointers; the rewards are followed right
                        // below, so a missing one must stop the check.
                        ASSERT_TRUE(reply.gameProfile) << "the game profile the client replaces";
                        ASSERT_TRUE(reply.currencyRewards);
                        // Entries are counted by source and not by currency, so the bag inside the
                        // bundle has an entry of its own.
                        EXPECT_EQ(reply.currencyRewards->currencyRewards.size(), 2u)
                            << "the bundle and its rare bag";
                        const UserProfile profile = t.Profile();
                        EXPECT_TRUE(profile.gameProfile->leagueProfile.leagueProgressDict.at("League_1")
                                        .completionRewardClaimed);
                        // The gold comes from both entries together. Total adds over the whole
                        // list, which keeps the row right whatever the bag contained.
                        EXPECT_EQ(CatalogueTest::Held(profile, "Currency_Gold"),
                                  1250 + CatalogueTest::Total(reply.currencyRewards.get(), "Currency_Gold"));
                    }});

    // Matches.
    rows.push_back(
        {"FindMatch", "POST", "/game/find-match", nullptr,
         Posting("/game/find-match",
                 [] {
                     // The same request that FindLeagueMatch sends; it is written out here because
                     // this row tests the reply itself.
                     FindMatchRequest request;
                     request.gameModeType = GameModeType::FreeKicks;
                     request.leagueId = "League_1";
                     return request;
                 }()),
         Reads<FindMatchResponse>(), [](CatalogueTest& t, const std::string& body) {
             const FindMatchResponse match = Parsed<FindMatchResponse>(body);
             // Bot and stats are nested pointers and are asserted from the outside in, before the
             // power is read.
             ASSERT_TRUE(match.botModel);
             ASSERT_TRUE(match.botModel->stats);
             EXPECT_GT(match.botModel->stats->power, 0) << "a configured character's stats";
             // The two ids must agree because LeagueReport names the bot by the reply's playerId.
             EXPECT_EQ(match.playerId, match.botModel->id);
             EXPECT_TRUE(match.gameProfile);
             // The effect of finding a match can't be read from the profile check above, so the
             // match is reported as won; a 200 shows that the server kept it.
             EXPECT_EQ(t.SendRecord("/game/match-finished", t.LeagueReport(match, true)).status, 200)
                 << "the match is known";
         }});
    // A win is checked against every place it should reach: the reply, career and league points,
    // gold, the win count and the bag slots.
    rows.push_back(
        {"MatchFinished", "POST", "/game/match-finished", nullptr,
         [](CatalogueTest& t) {
             // Two requests in one line. The inner find-match is answered before the report is
             // built, since the report needs its match id and the bot's id.
             return t.SendRecord("/game/match-finished", t.LeagueReport(t.FindLeagueMatch(), true));
         },
         Reads<LeagueMatchFinishedResponse>(),
         [](CatalogueTest& t, const std::string& body) {
             // The reply states what this match earned, 10 and 10 points, whereas the profile read
             // below holds the new totals.
             const auto reply = Parsed<LeagueMatchFinishedResponse>(body);
             ASSERT_TRUE(reply.matchResult);
             EXPECT_EQ(reply.matchResult->careerPoints, 10);
             EXPECT_EQ(reply.matchResult->leaguePoints, 10);
             ASSERT_TRUE(reply.bagBundleModel);
             EXPECT_EQ(reply.bagBundleModel->id, "Bundle_Career_Common_Bag");
             EXPECT_TRUE(reply.gameProfile && reply.userProperties);
             // A copy of the stored game profile, taken after the match. The totals are 25 + 10 =
             // 35 career points, 64 + 10 = 74 league points and 1300 gold.
             const GameProfile game = *t.Profile().gameProfile;
             EXPECT_EQ(game.arenaProfile.careerPoints, 25 + 10);
             EXPECT_EQ(game.leagueProfile.leagueProgressDict.at("League_1").leaguePoints, 64 + 10);
             EXPECT_EQ(game.inventoryProfile.currenciesDict.at("Currency_Gold").value, 1250 + 50);
             EXPECT_EQ(game.statisticsProfile.leagueMatchesWon, 9);
             // The fixture's bags occupy slots 0 and 1, so the next one must appear under key 2.
             EXPECT_TRUE(game.bagsProfile.bags.contains(2)) << "the win bag takes the first empty slot";
         }});
    rows.push_back({"ForfeitMatch", "POST", "/game/forfeit-match", nullptr,
                    [](CatalogueTest& t) {
                        ForfeitMatchRequest forfeit;
                        // Copies the finished-match part of a lost report into the larger forfeit
                        // record; what ForfeitMatchRequest adds keeps its defaults.
                        static_cast<LeagueMatchFinishedRequest&>(forfeit) =
                            t.LeagueReport(t.FindLeagueMatch(), false);
                        // A match that was given up has no full strike lists. They are removed for
                        // both players, not left empty, so the report must be accepted without
                        // them.
                        for (PlayerResult& result : *forfeit.metadata->playerResults)
                            result.strikeResults.reset();
                        forfeit.metadata->strikeCount = 3;
                        // The accuracy data is removed as well, so the server has to manage
                        // without this pointer.
                        forfeit.metadata->localPlayerAcuracyData.reset();
                        return t.SendRecord("/game/forfeit-match", forfeit);
                    },
                    Reads<LeagueMatchFinishedResponse>(),
                    [](CatalogueTest& t, const std::string& body) {
                        // A loss brings no bag, in contrast to the win in the row before.
                        EXPECT_FALSE(Parsed<LeagueMatchFinishedResponse>(body).bagBundleModel);
                        const GameProfile game = *t.Profile().gameProfile;
                        EXPECT_EQ(game.statisticsProfile.leagueMatchesLost, 7) << "a forfeit is a loss";
                        // A loss costs career points: 25 - 3 leaves 22.
                        EXPECT_EQ(game.arenaProfile.careerPoints, 25 - 3);
                    }});

    // Tutorial and daily-challenge minigames.
    rows.push_back({"FtueUpdateStep", "POST", "/game/ftue-update-step", nullptr,
                    Posting("/game/ftue-update-step",
                            [] {
                                // The step is sent as an enum value and must come back as the same
                                // value in both places checked below.
                                FtueStepRequest request;
                                request.step = FtueStep::StepMissionShow;
                                return request;
                            }()),
                    Reads<UserProfile>(), [](CatalogueTest& t, const std::string&) {
                        // The step has to be in the list and also be the last completed one. The
                        // list is searched, not compared whole, as it may hold earlier steps.
                        const FtueProfile ftue = t.Profile().gameProfile->ftueProfile;
                        EXPECT_NE(std::find(ftue.completedSteps.begin(), ftue.completedSteps.end(),
                                            FtueStep::StepMissionShow),
                                  ftue.completedSteps.end());
                        EXPECT_EQ(ftue.lastCompletedStep, FtueStep::StepMissionShow);
                    }});
    // Compares the whole list in order: the fixture's Minigame_Targets stays in front and the new
    // minigame is added behind it.
    rows.push_back({"FtueUpdateMinigameStep", "POST", "/game/ftue-update-minigame-step", nullptr,
                    Posting("/game/ftue-update-minigame-step",
                            [] {
                                FtueMinigameStepRequest request;
                                request.minigame = GameModeType::Minigame_Power;
                                return request;
                            }()),
                    Reads<UserProfile>(), [](CatalogueTest& t, const std::string&) {
                        EXPECT_EQ(t.Profile().gameProfile->ftueProfile.minigames,
                                  (std::vector<GameModeType>{GameModeType::Minigame_Targets,
                                                             GameModeType::Minigame_Power}));
                    }});
    // The fixture profile starts with a finished minigame, as the row before shows, so its empty
    // list here is the work of the reset.
    rows.push_back({"FtueResetSteps", "POST", "/game/ftue-reset-steps", nullptr,
                    Posting("/game/ftue-reset-steps", EmptyRequest{}), Reads<UserProfile>(),
                    [](CatalogueTest& t, const std::string&) {
                        const FtueProfile ftue = t.Profile().gameProfile->ftueProfile;
                        EXPECT_TRUE(ftue.completedSteps.empty());
                        EXPECT_TRUE(ftue.minigames.empty());
                        EXPECT_TRUE(ftue.introMatchPlayed) << "the intro match stays played";
                    }});
    // This step is a plain number kept in the statistics, apart from the list of tutorial steps.
    rows.push_back({"TrackGameplayFtueStep", "POST", "/game/track-gameplay-ftue-step", nullptr,
                    Posting("/game/track-gameplay-ftue-step",
                            [] {
                                GameplayFtueStepRequest request;
                                request.step = 7;
                                return request;
                            }()),
                    Reads<EmptyResultCommon>(), [](CatalogueTest& t, const std::string&) {
                        EXPECT_EQ(t.Profile().gameProfile->statisticsProfile.gameplayFtueStep, 7);
                    }});
    // Builds the request that starts the accuracy challenge. It is a lambda because two rows need
    // it: one as its call, the other within its preparation.
    auto startAccuracy = [] {
        StartMinigameRequest request;
        request.ChallengeId = "DC_Accuracy";
        request.ChallengeType = DailyChallenges::DailyChallengeType::Accuracy;
        request.GameType = GameModeType::Minigame_Targets;
        // A free play, so the effect looks at FreeCount and no payment is involved.
        request.PaymentType = DailyChallenges::PaymentType::Free;
        request.Tier = MinigameTier::Tier1;
        // The start time must lie in the challenge's day. Noon on the 26th is between the two
        // midnights given below.
        request.StartTime = CatalogueTest::Start();
        request.ChallengeStartDt = engine::DateTime(2025, 2, 26, engine::DateTimeKind::Utc);
        request.ChallengeEndDt = engine::DateTime(2025, 2, 27, engine::DateTimeKind::Utc);
        return request;
    };
    // Raises the highest career points to 60 before a minigame is started; both minigame rows
    // depend on it.
    auto enoughRating = [](CatalogueTest& t) {
        t.Edit([](GameProfile& g) { g.arenaProfile.maxCareerPoints = 60; });
    };
    rows.push_back({"StartMinigame", "POST", "/game/start-minigame", enoughRating,
                    Posting("/game/start-minigame", startAccuracy()), Reads<UserProfile>(),
                    [](CatalogueTest& t, const std::string&) {
                        // The call leaves the player in the Playing state with one free play
                        // counted under the challenge's id.
                        const DailyChallengesProfile dc = t.Profile().gameProfile->dailyChallengesProfile;
                        EXPECT_EQ(dc.PlayState, DailyChallenges::DcPlayState::Playing);
                        EXPECT_EQ(dc.LastChallengeId, "DC_Accuracy");
                        EXPECT_EQ(dc.Plays.at("DC_Accuracy").FreeCount, 1);
                    }});
    // Ending needs a running minigame, so the preparation goes through the start endpoint and does
    // not write the state itself. That way the row uses what the server really stores.
    rows.push_back({"EndMinigame", "POST", "/game/end-minigame",
                    [enoughRating, startAccuracy](CatalogueTest& t) {
                        enoughRating(t);
                        ASSERT_EQ(t.SendRecord("/game/start-minigame", startAccuracy()).status, 200);
                    },
                    Posting("/game/end-minigame",
                            [] {
                                EndMinigameRequest request;
                                // The result is a win with an accuracy score of 6, and the rewards
                                // are checked for exactly this case.
                                request.Win = true;
                                request.EndTime = CatalogueTest::Start();
                                request.ScoreAccuracy = 6;
                                return request;
                            }()),
                    Reads<EndMinigameResponse>(),
                    [](CatalogueTest& t, const std::string& body) {
                        const auto reply = Parsed<EndMinigameResponse>(body);
                        EXPECT_TRUE(reply.UserProfile) << "the profile travels under \"dcp\"";
                        // The 100 gold of the reply must also reach the balance, which becomes
                        // 1350.
                        EXPECT_EQ(CatalogueTest::Total(reply.Rewards.get(), "Currency_Gold"), 100);
                        const UserProfile profile = t.Profile();
                        // The state has to move on from Playing, and it records how the game
                        // ended.
                        EXPECT_EQ(profile.gameProfile->dailyChallengesProfile.PlayState,
                                  DailyChallenges::DcPlayState::EndedWin);
                        EXPECT_EQ(CatalogueTest::Held(profile, "Currency_Gold"), 1250 + 100);
                    }});

    // Divisions and global rank.
    rows.push_back(
        {"GetDivisionLeaderboard", "POST", "/game/get-division-leaderboard", nullptr,
         Posting("/game/get-division-leaderboard", EmptyRequest{}),
         Reads<Leaderboards::DivisionLeaderboardResult>(), [](CatalogueTest& t, const std::string& body) {
             // The player's own entry is found by account id, because its place depends on the
             // other entries.
             const auto board = Parsed<Leaderboards::DivisionLeaderboardResult>(body);
             EXPECT_EQ(board.divisionLeaderboard.size(), 100u) << "divisionLeaderboardSize";
             EXPECT_TRUE(board.userProfile);
             auto me = std::find_if(board.divisionLeaderboard.begin(), board.divisionLeaderboard.end(),
                                    [&](const auto& e) { return e._id == t.player.accountId; });
             // If the player is not on the board, the iterator is the end and must not be
             // dereferenced.
             ASSERT_NE(me, board.divisionLeaderboard.end());
             EXPECT_EQ(me->score, 140);
             // With a strict comparison equal scores count as sorted, so ties between entries are
             // allowed and just a rising score fails.
             EXPECT_TRUE(std::is_sorted(board.divisionLeaderboard.begin(), board.divisionLeaderboard.end(),
                                        [](const auto& a, const auto& b) { return a.score > b.score; }));
             // Asks once more and compares the entries alone. The other members of the reply, such
             // as the profile, are left out of the comparison.
             const engine::HttpResponse again =
                 t.SendRecord("/game/get-division-leaderboard", EmptyRequest{});
             EXPECT_EQ(nlohmann::json::parse(again.body)["dl"], nlohmann::json::parse(body)["dl"])
                 << "the same board on a second read";
         }});
    // Only the size is checked, as the call changes nothing that could be read back.
    rows.push_back(
        {"GetPreviousDivisionLeaderboard", "POST", "/game/get-previous-division-leaderboard", nullptr,
         Posting("/game/get-previous-division-leaderboard", EmptyRequest{}),
         Reads<Leaderboards::DivisionLeaderboardResult>(), [](CatalogueTest&, const std::string& body) {
             EXPECT_EQ(Parsed<Leaderboards::DivisionLeaderboardResult>(body).divisionLeaderboard.size(), 100u)
                 << "the fixture names a previous division";
         }});
    // The single entry must give the same 140 points that the board shows for the player.
    rows.push_back({"GetDivisionEntry", "POST", "/game/get-division-entry", nullptr,
                    Posting("/game/get-division-entry", EmptyRequest{}), Reads<DivisionLeaderboardEntry>(),
                    [](CatalogueTest& t, const std::string& body) {
                        const auto entry = Parsed<DivisionLeaderboardEntry>(body);
                        EXPECT_EQ(entry._id, t.player.accountId);
                        EXPECT_EQ(entry.score, 140);
                    }});
    // The flag is set to false first. Without that, a flag already true would let a call without
    // effect pass.
    rows.push_back({"MarkDivisionResultPresented", "POST", "/game/mark-division-result-presented",
                    [](CatalogueTest& t) {
                        t.Edit([](GameProfile& g) { g.leaderboardProfile.divisionResultPresented = false; });
                    },
                    Posting("/game/mark-division-result-presented", EmptyRequest{}), Reads<UserProfile>(),
                    [](CatalogueTest& t, const std::string&) {
                        EXPECT_TRUE(t.Profile().gameProfile->leaderboardProfile.divisionResultPresented);
                    }});
    rows.push_back({"GetGlobalLeaderboard", "POST", "/game/get-global-leaderboard", nullptr,
                    Posting("/game/get-global-leaderboard", EmptyRequest{}),
                    Reads<Leaderboards::GlobalLeaderboardResult>(),
                    [](CatalogueTest& t, const std::string& body) {
                        const auto board = Parsed<Leaderboards::GlobalLeaderboardResult>(body);
                        // The reply has two separate lists: the top ten, and five entries with the
                        // player in the middle.
                        EXPECT_EQ(board.topRanks.size(), 10u);
                        ASSERT_EQ(board.aroundMe.size(), 5u);
                        // Two entries above and two below put the player at index 2.
                        EXPECT_EQ(board.aroundMe[2]._id, t.player.accountId);
                        EXPECT_EQ(board.aroundMe[2].score, 2400);
                        // The neighbour above must have the next better rank, one lower in number,
                        // and a strictly higher score.
                        EXPECT_EQ(board.aroundMe[1].rank + 1, board.aroundMe[2].rank);
                        EXPECT_GT(board.aroundMe[1].score, board.aroundMe[2].score);
                    }});

    // Inbox.
    rows.push_back({"GetUserMessages", "POST", "/server/get-user-messages", nullptr,
                    Posting("/server/get-user-messages", GetMessagesRequest{}), Reads<GetMessagesResponse>(),
                    [](CatalogueTest&, const std::string& body) {
                        // The fixture state has two messages. At least one must have attachments,
                        // because the claim row depends on it.
                        const auto messages = Parsed<GetMessagesResponse>(body).messages;
                        ASSERT_EQ(messages.size(), 2u);
                        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                                                [](const Message& m) { return !m.attachments.empty(); }));
                    }});
    rows.push_back({"ClaimUserMessages", "POST", "/server/claim-user-messages", nullptr,
                    [](CatalogueTest& t) {
                        // The ids are known to the server alone, so the call first fetches the
                        // messages and builds its claim from them.
                        const auto messages =
                            Parsed<GetMessagesResponse>(
                                t.SendRecord("/server/get-user-messages", GetMessagesRequest{}).body)
                                .messages;
                        ClaimMessagesRequest claim;
                        // Messages without attachments are skipped, as there is nothing to claim
                        // in them. One id remains.
                        for (const Message& m : messages)
                            if (!m.attachments.empty()) claim.messageIds.push_back(m.id);
                        return t.SendRecord("/server/claim-user-messages", claim);
                    },
                    Reads<ClaimMessagesResponse>(),
                    [](CatalogueTest& t, const std::string& body) {
                        const auto reply = Parsed<ClaimMessagesResponse>(body);
                        // Asserted first, since begin() is dereferenced in the next statement.
                        ASSERT_EQ(reply.claimResponses.size(), 1u);
                        // A plain pointer into reply, which owns the rewards and lives until the
                        // end of the check.
                        const auto* rewards = reply.claimResponses.begin()->second.attachementRewards.get();
                        EXPECT_EQ(CatalogueTest::Total(rewards, "Currency_Gems"), 20);
                        EXPECT_EQ(CatalogueTest::Total(rewards, "Currency_Gold"), 200);
                        const UserProfile profile = t.Profile();
                        EXPECT_EQ(CatalogueTest::Held(profile, "Currency_Gems"), 85 + 20);
                        // Of two messages one is left, so the claimed one has gone from the inbox
                        // and the other was not touched.
                        EXPECT_EQ(Parsed<GetMessagesResponse>(
                                      t.SendRecord("/server/get-user-messages", GetMessagesRequest{}).body)
                                      .messages.size(),
                                  1u);
                    }});
    // The request names no recipient, and the effect expects the message in the sender's own
    // inbox.
    rows.push_back({"SendMessage", "POST", "/server/send-message", nullptr,
                    Posting("/server/send-message",
                            [] {
                                SendMessageRequest request;
                                request.body = "Good game";
                                request.type = "Notice";
                                return request;
                            }()),
                    Reads<SendMessageResponse>(), [](CatalogueTest& t, const std::string& body) {
                        const auto sent = Parsed<SendMessageResponse>(body);
                        // The reply must contain the stored message, since its id is needed to
                        // find it again.
                        ASSERT_TRUE(sent.message);
                        const auto messages =
                            Parsed<GetMessagesResponse>(
                                t.SendRecord("/server/get-user-messages", GetMessagesRequest{}).body)
                                .messages;
                        // Searches by id and text together, so an earlier message with the same
                        // text could not pass for the new one.
                        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const Message& m) {
                            return m.id == sent.message->id && m.body == "Good game";
                        }));
                    }});

    // Missions.
    rows.push_back({"ClaimMissionTask", "POST", "/game/claim-mission-task", nullptr,
                    Posting("/game/claim-mission-task",
                            [] {
                                // Only the mission and the task are named. The reward step that
                                // comes with them is the server's doing and is checked below.
                                ClaimTaskRequest request;
                                request.missionId = "mi-daily-0001";
                                request.taskNumber = 2;
                                return request;
                            }()),
                    Reads<ClaimMissionResult>(), [](CatalogueTest& t, const std::string& body) {
                        const auto reply = Parsed<ClaimMissionResult>(body);
                        ASSERT_TRUE(reply.currencyRewards);
                        // The task's bag, then the first reward step, which the mission claims by itself.
                        ASSERT_EQ(reply.currencyRewards->currencyRewards.size(), 2u);
                        // The order matters here: index 0 is the task's own reward, index 1 the
                        // step reached by it.
                        EXPECT_EQ(reply.currencyRewards->currencyRewards[1].bundleId,
                                  "Bundle_Reward_Gold_Small");
                        // Takes a copy of the first active mission from a fresh profile, since the
                        // profile it comes from is a temporary.
                        const MissionInstance mission =
                            t.Profile().gameProfile->missionsProfile.activeMissionsList.at(0);
                        // Tasks are numbered from 1 in the request but stored from index 0, so
                        // task 2 is found at index 1.
                        EXPECT_TRUE(mission.save->taskSaveList.at(1).claimed);
                        // Reward step 1 is listed as claimed although the request did not ask for
                        // it.
                        EXPECT_EQ(mission.save->claimedRewardList, std::vector<std::int32_t>{1});
                    }});
    rows.push_back(
        {"ClaimMissionReward", "POST", "/game/claim-mission-reward", nullptr,
         Posting("/game/claim-mission-reward",
                 [] {
                     ClaimMissionRewardRequest request;
                     // This mission is named by an id of the Mission_ kind, whereas the rows
                     // around it use instance ids beginning with mi-.
                     request.missionId = "Mission_BattlePass_Goals_S1";
                     request.rewardId = 11;
                     return request;
                 }()),
         Reads<ClaimMissionResult>(), [](CatalogueTest& t, const std::string& body) {
             EXPECT_EQ(CatalogueTest::Total(Parsed<ClaimMissionResult>(body).currencyRewards.get(),
                                            "Currency_Gems"),
                       20);
             const UserProfile profile = t.Profile();
             // The list already held 1, and the newly claimed 11 is added behind it. Comparing the
             // whole vector would also reveal a lost or repeated entry.
             EXPECT_EQ(profile.gameProfile->missionsProfile.activeMissionsList.at(2).save->claimedRewardList,
                       (std::vector<std::int32_t>{1, 11}));
             EXPECT_EQ(CatalogueTest::Held(profile, "Currency_Gems"), 85 + 20);
         }});
    // A removed mission is moved, not deleted: two active missions are left, and the newest old
    // one is the mission removed.
    rows.push_back({"RemoveActiveMission", "POST", "/game/remove-active-mission", nullptr,
                    Posting("/game/remove-active-mission",
                            [] {
                                RemoveMissionRequest request;
                                request.missionId = "mi-weekly-0001";
                                return request;
                            }()),
                    Reads<UserProfile>(), [](CatalogueTest& t, const std::string&) {
                        const MissionProfile missions = t.Profile().gameProfile->missionsProfile;
                        EXPECT_EQ(missions.activeMissionsList.size(), 2u);
                        EXPECT_EQ(missions.oldMissionsList.back().instanceId, "mi-weekly-0001");
                    }});
    rows.push_back(
        {"ClaimRemoveOneRewardMission", "POST", "/game/claim-remove-one-reward-mission",
         [](CatalogueTest& t) {
             // Marks every task of the second active mission as claimed, which completes it before
             // its single reward is requested.
             t.Edit([](GameProfile& g) {
                 // The loop variable must be a reference; a copy would be changed and thrown away,
                 // and Edit would store the old tasks.
                 for (TaskSave& task : g.missionsProfile.activeMissionsList.at(1).save->taskSaveList)
                     task.claimed = true;
             });
         },
         Posting("/game/claim-remove-one-reward-mission",
                 [] {
                     RemoveMissionRequest request;
                     request.missionId = "mi-weekly-0001";
                     return request;
                 }()),
         Reads<ClaimMissionResult>(),
         [](CatalogueTest& t, const std::string& body) {
             const auto reply = Parsed<ClaimMissionResult>(body);
             // Guards the pointer used next; at(0) then throws on an empty list and does not read
             // beyond it.
             ASSERT_TRUE(reply.currencyRewards);
             EXPECT_EQ(reply.currencyRewards->currencyRewards.at(0).bundleId, "Bundle_Career_Rare_Bag");
             // Claiming also removes the mission, so the profile must look as it does after
             // RemoveActiveMission.
             const MissionProfile missions = t.Profile().gameProfile->missionsProfile;
             EXPECT_EQ(missions.activeMissionsList.size(), 2u);
             EXPECT_EQ(missions.oldMissionsList.back().instanceId, "mi-weekly-0001");
         }});
    // A full day moves the clock to noon on 27 February, past the midnight at which the daily
    // mission changes.
    rows.push_back({"RefreshMissionProfile", "POST", "/game/refresh-mission-profile",
                    [](CatalogueTest& t) { t.Advance(24 * 3600); },
                    Posting("/game/refresh-mission-profile", EmptyRequest{}), Reads<MissionProfile>(),
                    [](CatalogueTest& t, const std::string& body) {
                        const MissionProfile reply = Parsed<MissionProfile>(body);
                        const MissionProfile missions = t.Profile().gameProfile->missionsProfile;
                        // Both records are written as JSON and the texts compared, which covers
                        // every serialised field without naming them one by one.
                        EXPECT_EQ(json::Write(reply.activeMissionsList.at(0)),
                                  json::Write(missions.activeMissionsList.at(0)));
                        // Looks for the mission by its model id, which stays the same from day to
                        // day, while the instance id is the thing expected to change.
                        auto daily = std::find_if(
                            missions.activeMissionsList.begin(), missions.activeMissionsList.end(),
                            [](const MissionInstance& m) { return m.model->id == "Mission_Daily_1"; });
                        ASSERT_NE(daily, missions.activeMissionsList.end());
                        EXPECT_NE(daily->instanceId, "mi-daily-0001") << "the next day's mission";
                        // The new period starts at midnight and not at the time of the refresh,
                        // which was noon.
                        EXPECT_EQ(daily->recurrentData->currentStartTime,
                                  engine::DateTime(2025, 2, 27, engine::DateTimeKind::Utc));
                        // Progress must not be carried over to the new day, and the finished
                        // instance goes to the end of the old list.
                        EXPECT_EQ(daily->save->taskSaveList.at(0).progressValue, 0);
                        EXPECT_EQ(missions.oldMissionsList.back().instanceId, "mi-daily-0001");
                    }});

    // Shop.
    rows.push_back({"GetShop", "POST", "/game/get-shop", nullptr, Posting("/game/get-shop", GetShopRequest{}),
                    Reads<GetShopResult>(), [](CatalogueTest&, const std::string& body) {
                        // The counts depend on the clock as well as on the fixture, because the
                        // offers are filtered by date.
                        const auto shop = Parsed<GetShopResult>(body);
                        EXPECT_EQ(shop.permanentShopItems.size(), 6u) << "five and the pass's premium track";
                        EXPECT_TRUE(shop.scheduledShopItems.empty()) << "the weekend offer starts in June";
                        ASSERT_EQ(shop.triggeredShopItems.size(), 1u);
                        EXPECT_EQ(shop.recurrentShopItems.size(), 2u);
                        // The clock is at 12:00, so 12 hours or 43200 s remain until midnight.
                        EXPECT_EQ(shop.recurrentShopItems[0].endsInSeconds, 12 * 3600)
                            << "the day's rotation ends at midnight";
                        ASSERT_TRUE(shop.userProfile);
                        // With 21 of 48 hours left, 27 have passed, which puts the activation at
                        // 09:00 on the Tuesday.
                        EXPECT_EQ(shop.userProfile->gameProfile->shopProfile.shopItemsSaveDict
                                      .at("ShopItem_Starter_Pack")
                                      .endsInSeconds,
                                  21 * 3600)
                            << "48 hours from its activation";
                    }});
    rows.push_back({"PurchaseShopItemWithAd", "POST", "/game/purchase-shop-item-with-ad", nullptr,
                    Posting("/game/purchase-shop-item-with-ad",
                            [] {
                                // The request names the item and the advertisement unit; no price
                                // is taken, so the gold can only go up.
                                PurchaseShopItemWithAdRequest request;
                                request.shopItemId = "ShopItem_Gold_Ad";
                                request.adUnit = "unit";
                                return request;
                            }()),
                    Reads<ShopItemAdded>(), [](CatalogueTest& t, const std::string& body) {
                        const auto added = Parsed<ShopItemAdded>(body);
                        // The three parts come as separate pointers, and the reply must fill in
                        // all of them.
                        EXPECT_TRUE(added.inventoryProfile && added.shopProfile && added.userProperties);
                        EXPECT_EQ(CatalogueTest::Total(added.addedCurrencies.get(), "Currency_Gold"), 200);
                        const UserProfile profile = t.Profile();
                        EXPECT_EQ(CatalogueTest::Held(profile, "Currency_Gold"), 1250 + 200);
                        // The total of watched advertisements continues from the fixture's count,
                        // so the expected value is well above one.
                        EXPECT_EQ(profile.gameProfile->shopProfile.adsWatched, 5);
                    }});
    rows.push_back(
        {"PurchaseShopItemWithIngameItem", "POST", "/game/purchase-shop-item-with-ingame-item", nullptr,
         Posting("/game/purchase-shop-item-with-ingame-item",
                 [] {
                     ShopItemGenericRequest request;
                     request.shopItemId = "ShopItem_Gold_1000";
                     return request;
                 }()),
         Reads<ShopItemAdded>(), [](CatalogueTest& t, const std::string&) {
             // One purchase is followed through both currencies and both records: gems fall from
             // 85 to 35, gold rises to 2250, the spending total goes from 30 to 80 and the item
             // counts one purchase.
             const UserProfile profile = t.Profile();
             EXPECT_EQ(CatalogueTest::Held(profile, "Currency_Gems"), 85 - 50);
             EXPECT_EQ(CatalogueTest::Held(profile, "Currency_Gold"), 1250 + 1000);
             EXPECT_EQ(profile.gameProfile->shopProfile.gemsSpentInShop, 30 + 50);
             EXPECT_EQ(
                 profile.gameProfile->shopProfile.shopItemsSaveDict.at("ShopItem_Gold_1000").purchaseCount,
                 1);
         }});
    // Buys a chosen amount of gold for gems. The request states the gold, and the server works out
    // the price.
    rows.push_back({"PurchaseCoinsGemsConversion", "POST", "/game/purchase-coins-gems-conversion", nullptr,
                    Posting("/game/purchase-coins-gems-conversion",
                            [] {
                                PurchaseCoinsGemsConversionRequest request;
                                request.coins = 500;
                                return request;
                            }()),
                    Reads<ShopItemAdded>(), [](CatalogueTest& t, const std::string&) {
                        const UserProfile profile = t.Profile();
                        // 500 x 0.0011 / 0.0078 = 70.5..., rounded up.
                        EXPECT_EQ(CatalogueTest::Held(profile, "Currency_Gems"), 85 - 71);
                        // The player receives exactly the 500 asked for; the rounding affects the
                        // gems alone, of which 14 are left.
                        EXPECT_EQ(CatalogueTest::Held(profile, "Currency_Gold"), 1250 + 500);
                    }});
    // Nothing is paid, so the gems just rise from 85 to 105.
    rows.push_back({"PurchaseFreeShopItem", "POST", "/game/purchase-free-shop-item", nullptr,
                    Posting("/game/purchase-free-shop-item",
                            [] {
                                ShopItemGenericRequest request;
                                request.shopItemId = "ShopItem_Free_Gems";
                                return request;
                            }()),
                    Reads<ShopItemAdded>(), [](CatalogueTest& t, const std::string&) {
                        EXPECT_EQ(CatalogueTest::Held(t.Profile(), "Currency_Gems"), 85 + 20);
                    }});
    rows.push_back({"CoinsGemsConversion", "POST", "/game/coins-gems-conversion", nullptr,
                    Posting("/game/coins-gems-conversion",
                            [] {
                                CoinsGemsConversionRequest request;
                                request.coins = 500;
                                return request;
                            }()),
                    Reads<CoinsGemsConversionResponse>(), [](CatalogueTest& t, const std::string& body) {
                        // The same 500 coins as in the purchase row, so the price quoted here must
                        // equal the 71 gems charged there.
                        EXPECT_EQ(Parsed<CoinsGemsConversionResponse>(body).gems, 71);
                        EXPECT_EQ(CatalogueTest::Held(t.Profile(), "Currency_Gems"), 85)
                            << "a price, not a purchase";
                    }});

    // The purchases of one item, newest first (an item never bought has no list).
    rows.push_back({"GetLastPurchaseItem", "POST", "/game/get-last-purchase-item", BuyFreeGems,
                    Posting("/game/get-last-purchase-item",
                            [] {
                                // The id has to be the one that BuyFreeGems bought in the
                                // preparation, or there would be no list to return.
                                ShopItemGenericRequest request;
                                request.shopItemId = "ShopItem_Free_Gems";
                                return request;
                            }()),
                    Reads<ItemBoughtLastResponse>(), [](CatalogueTest&, const std::string& body) {
                        const auto purchases = Parsed<ItemBoughtLastResponse>(body).purchases;
                        // The list is optional, so its presence is asserted before its size, and
                        // its size before the first entry is read.
                        ASSERT_TRUE(purchases);
                        ASSERT_EQ(purchases->size(), 1u);
                        EXPECT_EQ(purchases->front().shopItemId, "ShopItem_Free_Gems");
                        // The date is optional too; its presence is tested, but not its value.
                        EXPECT_TRUE(purchases->front().purchaseDate);
                    }});

    // Tournaments. On the fixtures' Wednesday the weekly cup's qualifying round is open.
    rows.push_back({"GetActiveTournaments", "GET", "/server/get-active-tournaments", nullptr,
                    [](CatalogueTest& t) { return Get(t, "/server/get-active-tournaments"); },
                    Reads<Tournaments>(),
                    [](CatalogueTest&, const std::string& body) {
                        // The order is part of the expectation: the running weekly cup, the day's
                        // cup, then the cup of the following Monday.
                        const auto list = Parsed<Tournaments>(body).tournaments;
                        ASSERT_EQ(list.size(), 3u);
                        EXPECT_EQ(list[0].id, kWeeklyCup);
                        // Rounds are counted from 0, so this is the qualifying round.
                        EXPECT_EQ(list[0].currentRound, 0);
                        EXPECT_EQ(list[1].id, "Tournament_Daily_2025_02_26");
                        EXPECT_EQ(list[2].id, "Tournament_Weekly_2025_03_03");
                    }});
    // The player has to join first, since the reply is searched for the weekly cup by its id.
    rows.push_back({"GetUserTournamentsInfo", "GET", "/server/get-user-tournaments-info", JoinWeeklyCup,
                    [](CatalogueTest& t) { return Get(t, "/server/get-user-tournaments-info"); },
                    Reads<UserTournamentsInfo>(),
                    [](CatalogueTest&, const std::string& body) {
                        const auto info = Parsed<UserTournamentsInfo>(body);
                        ASSERT_TRUE(info.tournaments.contains(kWeeklyCup));
                        // A reference into info, which stays alive to the end of the check. The
                        // map is read with at, so a missing key could not add an entry.
                        const auto& rounds = info.tournaments.at(kWeeklyCup).rounds;
                        // Both rounds are listed from the beginning, and whether the player takes
                        // part in one is told by its group.
                        ASSERT_EQ(rounds.size(), 2u);
                        EXPECT_TRUE(rounds[0].group) << "joined into the first round";
                        EXPECT_FALSE(rounds[1].group) << "the final is earned";
                        EXPECT_EQ(rounds[0].maxMatches, 5);
                    }});
    rows.push_back({"GetPlayerTournamentLeaderboardAll", "POST",
                    "/core/get-player-tournament-leaderboard-all", JoinWeeklyCup,
                    Posting("/core/get-player-tournament-leaderboard-all", TournamentRequest(kWeeklyCup)),
                    Reads<LeaderboardSimpleResult>(), [](CatalogueTest& t, const std::string& body) {
                        const auto board = Parsed<LeaderboardSimpleResult>(body);
                        // The player is one of 20 entries, and the reply gives the position
                        // separately.
                        ASSERT_EQ(board.entries.size(), 20u);
                        // A negative index would turn into a huge number in the cast, and at would
                        // throw, so a player who is not found makes the test fail and does not
                        // cause a read outside the list.
                        EXPECT_EQ(board.entries.at(static_cast<std::size_t>(board.playerEntryIndex)).name,
                                  t.Profile().gameProfile->playerProfile.name);
                    }});
    // Only the points are prepared here. JoinWeeklyCup can't be used, because the registration it
    // performs is the call under test.
    rows.push_back(
        {"RegisterUserOnTournament", "POST", "/server/register-user-on-tournament",
         [](CatalogueTest& t) { t.Edit([](GameProfile& g) { g.arenaProfile.maxCareerPoints = 40; }); },
         Posting("/server/register-user-on-tournament", TournamentRequest(kWeeklyCup)),
         Reads<UserTournamentsInfo>(),
         [](CatalogueTest& t, const std::string& body) {
             EXPECT_TRUE(Parsed<UserTournamentsInfo>(body).userProfile) << "the join reply's profile";
             // The balance ends at 0, so joining took the last ticket.
             EXPECT_EQ(CatalogueTest::Held(t.Profile(), "Currency_Tournament_Ticket"), 0)
                 << "one ticket to join";
             // The join reply is not enough as proof; a separate read must list the cup too.
             EXPECT_TRUE(Parsed<UserTournamentsInfo>(Get(t, "/server/get-user-tournaments-info").body)
                             .tournaments.contains(kWeeklyCup));
         }});
    rows.push_back(
        {"RequestMatch", "POST", "/server/request-match", JoinWeeklyCup,
         Posting("/server/request-match", TournamentRequest(kWeeklyCup)), Reads<UserTournamentsInfo>(),
         [](CatalogueTest& t, const std::string& body) {
             const auto info = Parsed<UserTournamentsInfo>(body);
             // Bound to info and not to the parse result directly, which would be gone after this
             // line.
             const auto& match = info.tournaments.at(kWeeklyCup).currentMatch;
             // Tests the chain from the outside in; && stops at the first empty pointer, so none
             // of them is followed when null.
             ASSERT_TRUE(match && match->matchInfo && match->matchInfo->botModel);
             EXPECT_EQ(match->matchInfo->gameMode, GameModeType::Tournament);
             // Joining costs a ticket and playing costs gold, so of the 1250 just the 20 for this
             // match are missing.
             EXPECT_EQ(CatalogueTest::Held(t.Profile(), "Currency_Gold"), 1250 - 20) << "the entry fee";
             // The match must still be there when the state is read again, as the game fetches it
             // separately from the request.
             EXPECT_TRUE(Parsed<UserTournamentsInfo>(Get(t, "/server/get-user-tournaments-info").body)
                             .tournaments.at(kWeeklyCup)
                             .currentMatch);
         }});
    rows.push_back(
        {"EndTournamentMatch", "POST", "/server/end-tournament-match",
         [](CatalogueTest& t) {
             // The order is fixed: a match can be requested once the cup is joined, and ended once
             // it has been requested.
             JoinWeeklyCup(t);
             ASSERT_EQ(t.SendRecord("/server/request-match", TournamentRequest(kWeeklyCup)).status, 200);
         },
         Posting("/server/end-tournament-match",
                 [] {
                     // A win by 3 to 1. The request carries the points and not the score, which
                     // the server calculates.
                     TournamentMatchEnd end;
                     end.tournamentId = kWeeklyCup;
                     end.pointsScored = 3;
                     end.pointsConceded = 1;
                     end.shots = 5;
                     return end;
                 }()),
         Reads<UserTournamentsInfo>(),
         [](CatalogueTest& t, const std::string&) {
             const auto info = Parsed<UserTournamentsInfo>(Get(t, "/server/get-user-tournaments-info").body);
             const auto& cup = info.tournaments.at(kWeeklyCup);
             // The open match is cleared and counted in the first round, so the two lines together
             // show that it was finished and not merely dropped.
             EXPECT_FALSE(cup.currentMatch);
             EXPECT_EQ(cup.rounds[0].matchesCount, 1);
             // The score is read from the leaderboard, which shows that the result reached the
             // board and not just the player's own record.
             const auto board = Parsed<LeaderboardSimpleResult>(
                 t.SendRecord("/core/get-player-tournament-leaderboard-all", TournamentRequest(kWeeklyCup))
                     .body);
             EXPECT_EQ(board.entries.at(static_cast<std::size_t>(board.playerEntryIndex)).score, 45)
                 << "10 x 3 - 5 x 1 + 20";
         }});
    // A replay needs a finished match, so the preparation joins, requests a match and ends it.
    rows.push_back(
        {"ReplayTournamentMatch", "POST", "/server/replay-tournament-match",
         [](CatalogueTest& t) {
             JoinWeeklyCup(t);
             ASSERT_EQ(t.SendRecord("/server/request-match", TournamentRequest(kWeeklyCup)).status, 200);
             TournamentMatchEnd end;
             end.tournamentId = kWeeklyCup;
             // A clear defeat, 0 to 4, in contrast to the win in the row before.
             end.pointsScored = 0;
             end.pointsConceded = 4;
             ASSERT_EQ(t.SendRecord("/server/end-tournament-match", end).status, 200);
         },
         Posting("/server/replay-tournament-match", TournamentRequest(kWeeklyCup)),
         Reads<UserTournamentsInfo>(),
         [](CatalogueTest& t, const std::string&) {
             // The replay costs 5 gems and leaves 80.
             EXPECT_EQ(CatalogueTest::Held(t.Profile(), "Currency_Gems"), 85 - 5);
             const auto info = Parsed<UserTournamentsInfo>(Get(t, "/server/get-user-tournaments-info").body);
             // The finished match had raised the count to 1, as the EndTournamentMatch row shows;
             // the replay takes it back to 0.
             EXPECT_EQ(info.tournaments.at(kWeeklyCup).rounds[0].matchesCount, 0)
                 << "the match may be played again";
         }});
    return rows;
}

// Joins the catalogue fixture with a row as its parameter. Every row gets a new object and thus a
// fresh state, clock and login, so the rows can run in whatever order.
class EndpointRowTest : public CatalogueTest, public ::testing::WithParamInterface<EndpointRow> {};

// Takes a row through its stages: prepare the state, make the call, require status 200, read the
// reply as its record, then check the effect. A failed stage ends the test, because the following
// one builds on it.
TEST_P(EndpointRowTest, AnswersWithItsReplyRecordAndChangesTheState) {
    const EndpointRow& row = GetParam();
    // Rows without a preparation pass nullptr, which leaves the function empty; calling it would
    // throw.
    if (row.prepare) row.prepare(*this);
    // An ASSERT inside a preparation returns from that function alone. Without this line the call
    // would run on a half-prepared state and the failure would appear in the wrong place.
    ASSERT_FALSE(HasFatalFailure());
    const engine::HttpResponse response = row.call(*this);
    ASSERT_EQ(response.status, 200) << row.method << " " << row.path << ": " << response.body;
    // The form of the reply is settled before its content, so a reply that can't be read is
    // reported with the parser's reason and not as a series of wrong values.
    const std::string problem = row.reads(response.body);
    ASSERT_TRUE(problem.empty()) << problem << "\n" << response.body;
    row.effect(*this, response.body);
}

// Rows() is evaluated when the tests are registered, before a server or a session exists. The last
// argument names each test after its row and not by its index, so a single endpoint can be chosen
// by name.
INSTANTIATE_TEST_SUITE_P(Catalogue, EndpointRowTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<EndpointRow>& info) { return info.param.name; });

// Compares the table of rows with a list written out separately, so an endpoint whose row was
// removed or misspelled is noticed. It needs no server, as the rows are built but not run.
TEST(EndpointCatalogueTest, EveryPathOfTheCatalogueHasItsRow) {
    // The catalogue's 56 endpoints, each with its method.
    const std::vector<std::pair<std::string, std::string>> catalogue = {
        {"POST", "/core/login"},
        {"GET", "/core/refresh-profile"},
        {"GET", "/game/delete-user"},
        {"POST", "/core/change-name"},
        {"POST", "/core/change-language"},
        {"POST", "/core/link-sns-id"},
        {"POST", "/core/set-user-properties"},
        {"POST", "/game/attribution-event-sent"},
        {"POST", "/game/record-menu-playtime"},
        {"POST", "/game/track-rate-this-game"},
        {"POST", "/game/refresh-bags"},
        {"POST", "/game/claim-free-bag"},
        {"POST", "/game/claim-bag"},
        {"POST", "/game/start-bag-unlock"},
        {"POST", "/game/skip-bag-timer"},
        {"POST", "/game/finish-bag-unlock"},
        {"POST", "/game/upgrade-character"},
        {"POST", "/game/upgrade-gear"},
        {"POST", "/game/update-loadout"},
        {"POST", "/game/claim-arena-reward"},
        {"POST", "/game/claim-league-completion-reward"},
        {"POST", "/game/find-match"},
        {"POST", "/game/match-finished"},
        {"POST", "/game/forfeit-match"},
        {"POST", "/game/ftue-update-step"},
        {"POST", "/game/ftue-update-minigame-step"},
        {"POST", "/game/ftue-reset-steps"},
        {"POST", "/game/track-gameplay-ftue-step"},
        {"POST", "/game/start-minigame"},
        {"POST", "/game/end-minigame"},
        {"POST", "/game/get-division-leaderboard"},
        {"POST", "/game/get-previous-division-leaderboard"},
        {"POST", "/game/get-division-entry"},
        {"POST", "/game/mark-division-result-presented"},
        {"POST", "/game/get-global-leaderboard"},
        {"POST", "/server/get-user-messages"},
        {"POST", "/server/claim-user-messages"},
        {"POST", "/server/send-message"},
        {"POST", "/game/claim-mission-task"},
        {"POST", "/game/claim-mission-reward"},
        {"POST", "/game/remove-active-mission"},
        {"POST", "/game/claim-remove-one-reward-mission"},
        {"POST", "/game/refresh-mission-profile"},
        {"POST", "/game/get-shop"},
        {"POST", "/game/purchase-shop-item-with-ad"},
        {"POST", "/game/purchase-shop-item-with-ingame-item"},
        {"POST", "/game/purchase-coins-gems-conversion"},
        {"POST", "/game/purchase-free-shop-item"},
        {"POST", "/game/coins-gems-conversion"},
        {"POST", "/game/get-last-purchase-item"},
        {"GET", "/server/get-active-tournaments"},
        {"GET", "/server/get-user-tournaments-info"},
        {"POST", "/core/get-player-tournament-leaderboard-all"},
        {"POST", "/server/register-user-on-tournament"},
        {"POST", "/server/request-match"},
        {"POST", "/server/end-tournament-match"},
        {"POST", "/server/replay-tournament-match"},
    };
    ASSERT_EQ(catalogue.size(), 57u);
    const std::vector<EndpointRow> rows = Rows();
    for (const auto& [method, path] : catalogue) {
        // Names the endpoint in the failure message, which would otherwise show just two counts.
        SCOPED_TRACE(method + " " + path);
        // The count must be exactly one: 0 means that the row is missing, and 2 that it was
        // entered twice. Method and path are compared together, so the right path under the wrong
        // method counts as missing.
        EXPECT_EQ(
            std::count_if(rows.begin(), rows.end(),
                          [&](const EndpointRow& row) { return row.method == method && row.path == path; }),
            1);
    }
    // The loop finds endpoints without a row but not rows without an endpoint. With one row for
    // each pair, equal sizes rule out the second case.
    EXPECT_EQ(rows.size(), catalogue.size());
}

}  // namespace
