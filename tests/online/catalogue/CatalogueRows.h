/*
 * Builds a table that drives one generic test over the operations of a backend client. Each row
 * pairs a call on the client with the HTTP method, path and body it should produce, then with two
 * canned replies and the cache change and events the full reply should cause. Small builder
 * functions make the reply parts and stamp them with marker values, so a test can compare a cache
 * with the marker after the call. Replies are nested under different keys for different
 * operations, and the same key can hold a profile in one row and user properties in another, so
 * the effect must be read together with the reply.
 */
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CatalogueClientSupport.h"

// Every operation of the backend client as one row: what it sends and what its reply does to the caches. The
// ids are those of the shipped fixtures, so the stand-in's own routes can act on them too.
namespace catalogue_test {

// What a full reply does to the client's caches.
enum class Effect {
    None,         // handed to the caller only, even when it carries a profile
    Profile,      // the cached profile becomes the reply's
    GameProfile,  // the cached profile stays; its game profile becomes the reply's
    Missions,     // only the missions part of the cached game profile changes
    Shop,         // inventory and shop parts in place, then the user properties
    Match,        // game profile and user properties
    Properties,   // the user properties
    Login,        // every cache of the login
};

// This is an aggregate, and the rows below fill it by position: name, method, path, call, keys,
// values, reply, bare, effect, events. A field added or moved in the middle shifts the meaning of
// every later initializer in each row, so a new optional field belongs at the end, where the rows
// that leave it out take its default.
struct Row {
    // Overloads of one client method get separate rows, told apart by the argument in brackets, as
    // in "ClaimBagAsync(bagId)" and "ClaimBagAsync(request)". Method and path alone do not
    // identify a row, because such pairs share both.
    std::string name;
    std::string method;
    std::string path;
    // Client methods return different result types, and Watch brings each of them to the single
    // type Started so that one signature fits all rows. The lambdas capture nothing and build
    // their request objects inside the call, so a row can be copied, kept or called again without
    // sharing a request between calls.
    std::function<Started(AzureSdk&)> call;
    // Top-level keys of the body, "rqid" included; empty for a GET, which sends no body.
    std::vector<std::string> keys;
    // Values the body must hold (what the arguments became).
    nlohmann::json values = nlohmann::json::object();
    // A reply carrying every part the client may take from it; null: the stand-in's own route answers.
    nlohmann::json reply;
    // A reply without those parts.
    nlohmann::json bare;
    // Describes the full reply only. It has to be set together with reply and events: a row with
    // None lists no events even if its reply contains a profile, while the other effects here list
    // at least one.
    Effect effect = Effect::None;
    // Raised, in order, by the full reply.
    std::vector<std::string> events;
};

// What the canned replies carry, so a test can tell which part landed where.
inline constexpr const char* kMarker = "from-reply";
// A number is needed next to the text marker because the shop replies place it in the value of a
// currency, where kMarker would have the wrong type.
inline constexpr int kGoldMarker = 4321;

// Gives {"pp": {"n": "from-reply"}}. In nlohmann::json a braced list whose elements are all pairs
// starting with a string becomes an object, so each extra pair of braces here is one level of
// nesting and dropping one changes the shape.
inline nlohmann::json GameProfileJson() {
    return {{"pp", {{"n", kMarker}}}};
}
// The marker sits at two depths, in "aid" and in "gp"/"pp"/"n". This lets a test tell a replaced
// profile from a replaced game profile: after Effect::Profile both read "from-reply", while after
// Effect::GameProfile only the inner one does and "aid" keeps its cached value.
inline nlohmann::json ProfileJson() {
    return {{"aid", kMarker}, {"ch", "default"}, {"gp", GameProfileJson()}};
}
// The properties sit under "upd", each wrapped in an object with its value in "v", so the version
// is read at "upd"/"Client_Version"/"v". SetUserPropertiesAsync sends the same "v" wrapping, but
// under "pv_d".
inline nlohmann::json PropertiesJson() {
    return {{"id", kMarker}, {"upd", {{"Client_Version", {{"v", "9.9.9"}}}}}};
}

// Shared by the rows that end a match. Each call makes a new object, so a client that keeps or
// changes one does not affect another row. Those rows check only that the body has the key "mtd",
// not what is in it, so changing these fields does not require a change to their expected values.
inline std::shared_ptr<AzureSdk::MatchData> Metadata() {
    auto data = std::make_shared<AzureSdk::MatchData>();
    data->strikeCount = 5;
    data->gameModeType = AzureSdk::GameModeType::FreeKicks;
    // Called without arguments, emplace puts in a default-built value, so the metadata is sent
    // with this part present rather than unset.
    data->playerResults.emplace();
    return data;
}

// Builds the whole table anew on each call. The order is by subject, and no row refers to another.
// "rqid" is listed among the keys of the rows that check a body but is given no expected value in
// any of them, so a test can check only its presence.
inline std::vector<Row> CatalogueRows() {
    using A = AzureSdk;
    namespace M = Online::Server::Models;
    // A reply that is itself the profile uses this object directly, and other rows wrap it under a
    // key such as "up", "ip" or "dcp". Each row stores its own copy, so the locals of this
    // function need not outlive it.
    const nlohmann::json profile = ProfileJson();
    // Serves two purposes: as values it means that no particular content is expected, and as a
    // reply it is a payload that is present but has no parts. That differs from the null in none
    // below. Rows with Effect::Profile use none as the bare reply when the whole reply is the
    // profile, and empty when the profile is nested under a key.
    const nlohmann::json empty = nlohmann::json::object();
    // A null body: no payload at all.
    const nlohmann::json none;
    // Most of the variety lies in three things to decide for a new operation: under which key the
    // reply carries its part, whether the client caches that part or only returns it, and in which
    // order the events are raised.
    std::vector<Row> rows;

    // Account and profile.
    rows.push_back({"Login",
                    "POST",
                    "/core/login",
                    [](A& sdk) { return Watch(sdk.Login("device-catalogue")); },
                    {},
                    {},
                    nullptr,
                    nullptr,
                    Effect::Login,
                    {"profile", "properties"}});
    rows.push_back({"GetProfile",
                    "GET",
                    "/core/refresh-profile",
                    [](A& sdk) { return Watch(sdk.GetProfile()); },
                    {},
                    empty,
                    profile,
                    none,
                    Effect::Profile,
                    {"profile"}});
    // A GET in spite of changing data on the server, so no body is described. Both replies are the
    // same empty object, because there is no part for the client to take and hence nothing that
    // separates a full reply from a bare one.
    rows.push_back({"DeleteProfile",
                    "GET",
                    "/game/delete-user",
                    [](A& sdk) { return Watch(sdk.DeleteProfile()); },
                    {},
                    empty,
                    empty,
                    empty,
                    Effect::None,
                    {}});
    rows.push_back({"ChangeNameAsync(name)",
                    "POST",
                    "/core/change-name",
                    [](A& sdk) { return Watch(sdk.ChangeNameAsync("Striker")); },
                    {"rqid", "n"},
                    {{"n", "Striker"}},
                    profile,
                    none,
                    Effect::Profile,
                    {"profile"}});
    // Same route and body shape as the row above, reached through the overload that takes a
    // request object. The name differs, "Keeper" instead of "Striker", so a recorded body shows
    // which of the two calls produced it.
    rows.push_back({"ChangeNameAsync(request)",
                    "POST",
                    "/core/change-name",
                    [](A& sdk) {
                        auto request = std::make_shared<A::ChangeNameRequest>();
                        request->name = "Keeper";
                        return Watch(sdk.ChangeNameAsync(request));
                    },
                    {"rqid", "n"},
                    {{"n", "Keeper"}},
                    profile,
                    none,
                    Effect::Profile,
                    {"profile"}});
    rows.push_back({"ChangeLanguageAsync",
                    "POST",
                    "/core/change-language",
                    [](A& sdk) {
                        auto request = std::make_shared<A::ChangeLanguageRequest>();
                        request->language = "fr";
                        return Watch(sdk.ChangeLanguageAsync(request));
                    },
                    {"rqid", "l"},
                    {{"l", "fr"}},
                    profile,
                    none,
                    Effect::Profile,
                    {"profile"}});
    // The reply is a whole profile, yet the effect is None and no event is listed: the caller gets
    // it and the cached profile must stay as it was. The enumerator GoogleId is expected in the
    // body as its name, not as a number.
    rows.push_back({"LinkSnsIdAsync",
                    "POST",
                    "/core/link-sns-id",
                    [](A& sdk) {
                        auto request = std::make_shared<A::LoginSnsRequest>();
                        request->sns_type = M::SnsType::GoogleId;
                        request->sns_id = "g-123";
                        return Watch(sdk.LinkSnsIdAsync(request));
                    },
                    {"rqid", "sns", "id"},
                    {{"sns", "GoogleId"}, {"id", "g-123"}},
                    profile,
                    empty,
                    Effect::None,
                    {}});
    // The argument map is expected as nested JSON: the entry Catalogue_Probe with the value "sent"
    // becomes {"pv_d": {"Catalogue_Probe": {"v": "sent"}}}. The reply is the properties object
    // itself, not wrapped under a key, which is why its bare form is null and not an empty object.
    rows.push_back({"SetUserPropertiesAsync",
                    "POST",
                    "/core/set-user-properties",
                    [](A& sdk) {
                        // Never in the cache, so always a change.
                        A::PropertyMap properties{{"Catalogue_Probe", A::PropertyValue("sent")}};
                        return Watch(sdk.SetUserPropertiesAsync(properties));
                    },
                    {"rqid", "pv_d"},
                    {{"pv_d", {{"Catalogue_Probe", {{"v", "sent"}}}}}},
                    PropertiesJson(),
                    none,
                    Effect::Properties,
                    {"properties"}});
    // This enumerator is expected as the number 100, while sns types, game modes and minigame
    // tiers in other rows are expected as their names. A change in how the client writes an enum
    // therefore has to be matched per field, not for the whole table.
    rows.push_back({"SendAttributionEventAsync",
                    "POST",
                    "/game/attribution-event-sent",
                    [](A& sdk) {
                        return Watch(sdk.SendAttributionEventAsync(
                            A::AttributionProfile::Events::first_tournament_join));
                    },
                    {"rqid", "p"},
                    {{"p", 100}},
                    empty,
                    empty,
                    Effect::None,
                    {}});
    rows.push_back({"RecordMenuPlaytimeAsync",
                    "POST",
                    "/game/record-menu-playtime",
                    [](A& sdk) { return Watch(sdk.RecordMenuPlaytimeAsync(3600)); },
                    {"rqid", "r"},
                    {{"r", 3600}},
                    empty,
                    empty,
                    Effect::None,
                    {}});
    // The three arguments land in "lr", "rg" and "lrr" in that order. The last is above
    // 2147483647, the largest signed 32-bit value; cut to 32 bits it would arrive as -2054967296
    // and no longer equal the expected number.
    rows.push_back({"TrackRateGame",
                    "POST",
                    "/game/track-rate-this-game",
                    // A time past 2038: it travels as a 64-bit number.
                    [](A& sdk) { return Watch(sdk.TrackRateGame(4, 1, 2240000000LL)); },
                    {"rqid", "lr", "rg", "lrr"},
                    {{"lr", 4}, {"rg", 1}, {"lrr", 2240000000LL}},
                    empty,
                    empty,
                    Effect::None,
                    {}});

    // Bags.
    const nlohmann::json claimed = {{"cr_l", {{"cr", nlohmann::json::array()}}}, {"ip", profile}};
    rows.push_back({"RefreshBagsAsync",
                    "POST",
                    "/game/refresh-bags",
                    [](A& sdk) { return Watch(sdk.RefreshBagsAsync()); },
                    {"rqid"},
                    empty,
                    profile,
                    none,
                    Effect::Profile,
                    {"profile"}});
    // The free bag and the slot bag below have separate routes but the same body shape and the
    // same request type, ClaimBagRequest. Only the path shows which operation was sent, so the
    // path check is what catches a mix-up between them.
    rows.push_back({"ClaimFreeBagAsync(bagId)",
                    "POST",
                    "/game/claim-free-bag",
                    [](A& sdk) { return Watch(sdk.ClaimFreeBagAsync("bag-free-0001")); },
                    {"rqid", "id"},
                    {{"id", "bag-free-0001"}},
                    claimed,
                    empty,
                    Effect::Profile,
                    {"profile"}});
    rows.push_back({"ClaimFreeBagAsync(request)",
                    "POST",
                    "/game/claim-free-bag",
                    [](A& sdk) {
                        auto request = std::make_shared<A::ClaimBagRequest>();
                        request->bagId = "bag-free-0001";
                        return Watch(sdk.ClaimFreeBagAsync(request));
                    },
                    {"rqid", "id"},
                    {{"id", "bag-free-0001"}},
                    claimed,
                    empty,
                    Effect::Profile,
                    {"profile"}});
    rows.push_back({"ClaimBagAsync(bagId)",
                    "POST",
                    "/game/claim-bag",
                    [](A& sdk) { return Watch(sdk.ClaimBagAsync("bag-slot-0001")); },
                    {"rqid", "id"},
                    {{"id", "bag-slot-0001"}},
                    claimed,
                    empty,
                    Effect::Profile,
                    {"profile"}});
    rows.push_back({"ClaimBagAsync(request)",
                    "POST",
                    "/game/claim-bag",
                    [](A& sdk) {
                        auto request = std::make_shared<A::ClaimBagRequest>();
                        request->bagId = "bag-slot-0001";
                        return Watch(sdk.ClaimBagAsync(request));
                    },
                    {"rqid", "id"},
                    {{"id", "bag-slot-0001"}},
                    claimed,
                    empty,
                    Effect::Profile,
                    {"profile"}});
    // Starting an unlock replies with the plain profile, while finishing one replies with the
    // claimed object that holds rewards as well. The bare replies differ accordingly: null here,
    // an empty object for the finish rows.
    rows.push_back({"StartBagUnlockAsync(bagId)",
                    "POST",
                    "/game/start-bag-unlock",
                    [](A& sdk) { return Watch(sdk.StartBagUnlockAsync("bag-slot-0002")); },
                    {"rqid", "id"},
                    {{"id", "bag-slot-0002"}},
                    profile,
                    none,
                    Effect::Profile,
                    {"profile"}});
    rows.push_back({"StartBagUnlockAsync(request)",
                    "POST",
                    "/game/start-bag-unlock",
                    [](A& sdk) {
                        auto request = std::make_shared<A::StartBagUnlockRequest>();
                        request->bagId = "bag-slot-0002";
                        return Watch(sdk.StartBagUnlockAsync(request));
                    },
                    {"rqid", "id"},
                    {{"id", "bag-slot-0002"}},
                    profile,
                    none,
                    Effect::Profile,
                    {"profile"}});
    rows.push_back({"SkipBagTimerAsync",
                    "POST",
                    "/game/skip-bag-timer",
                    [](A& sdk) { return Watch(sdk.SkipBagTimerAsync("bag-slot-0001")); },
                    {"rqid", "id"},
                    {{"id", "bag-slot-0001"}},
                    profile,
                    none,
                    Effect::Profile,
                    {"profile"}});
    // The name differs from the row above only in the case of one letter, and both are methods of
    // the client. This one takes a request object, but the route and the expected body are
    // identical, so tests that look rows up by name must compare case.
    rows.push_back({"SkipBagtimerAsync",
                    "POST",
                    "/game/skip-bag-timer",
                    [](A& sdk) {
                        auto request = std::make_shared<A::SkipBagTimerWithAdRequest>();
                        request->bagId = "bag-slot-0001";
                        return Watch(sdk.SkipBagtimerAsync(request));
                    },
                    {"rqid", "id"},
                    {{"id", "bag-slot-0001"}},
                    profile,
                    none,
                    Effect::Profile,
                    {"profile"}});
    rows.push_back({"FinishBagUnlockAsync(bagId)",
                    "POST",
                    "/game/finish-bag-unlock",
                    [](A& sdk) { return Watch(sdk.FinishBagUnlockAsync("bag-slot-0002")); },
                    {"rqid", "id"},
                    {{"id", "bag-slot-0002"}},
                    claimed,
                    empty,
                    Effect::Profile,
                    {"profile"}});
    rows.push_back({"FinishBagUnlockAsync(request)",
                    "POST",
                    "/game/finish-bag-unlock",
                    [](A& sdk) {
                        auto request = std::make_shared<A::FinishBagUnlockWithCurrencyRequest>();
                        request->bagId = "bag-slot-0002";
                        return Watch(sdk.FinishBagUnlockAsync(request));
                    },
                    {"rqid", "id"},
                    {{"id", "bag-slot-0002"}},
                    claimed,
                    empty,
                    Effect::Profile,
                    {"profile"}});

    // Characters, gear, loadouts, arenas and leagues.
    const nlohmann::json upgraded = {{"up", profile}};
    rows.push_back({"UpgradeCharacterAsync(characterId)",
                    "POST",
                    "/game/upgrade-character",
                    [](A& sdk) { return Watch(sdk.UpgradeCharacterAsync("Male_Human")); },
                    {"rqid", "cid"},
                    {{"cid", "Male_Human"}},
                    upgraded,
                    empty,
                    Effect::Profile,
                    {"profile"}});
    rows.push_back({"UpgradeCharacterAsync(request)",
                    "POST",
                    "/game/upgrade-character",
                    [](A& sdk) {
                        auto request = std::make_shared<A::UpgradeCharacterRequest>();
                        request->character_id = "Fox_Hybrid";
                        return Watch(sdk.UpgradeCharacterAsync(request));
                    },
                    {"rqid", "cid"},
                    {{"cid", "Fox_Hybrid"}},
                    upgraded,
                    empty,
                    Effect::Profile,
                    {"profile"}});
    // The gear id travels under "cid", the same key that carries the character id in the rows
    // above, although the request field is called gear_id. Route and value are what separate the
    // two operations.
    rows.push_back({"UpgradeGearAsync(gearId)",
                    "POST",
                    "/game/upgrade-gear",
                    [](A& sdk) { return Watch(sdk.UpgradeGearAsync("Ball_Comet")); },
                    {"rqid", "cid"},
                    {{"cid", "Ball_Comet"}},
                    upgraded,
                    empty,
                    Effect::Profile,
                    {"profile"}});
    rows.push_back({"UpgradeGearAsync(request)",
                    "POST",
                    "/game/upgrade-gear",
                    [](A& sdk) {
                        auto request = std::make_shared<A::UpgradeGearRequest>();
                        request->gear_id = "Item_Gear_Shoe_Starter";
                        return Watch(sdk.UpgradeGearAsync(request));
                    },
                    {"rqid", "cid"},
                    {{"cid", "Item_Gear_Shoe_Starter"}},
                    upgraded,
                    empty,
                    Effect::Profile,
                    {"profile"}});
    // Only the selected index has an expected value. The loadouts are checked for presence through
    // the key "l", so a change to their contents in the lambda is not noticed by values.
    rows.push_back({"UpdateLoadoutAsync",
                    "POST",
                    "/game/update-loadout",
                    [](A& sdk) {
                        auto request = std::make_shared<A::UpdateLoadoutRequest>();
                        request->selectedLoadoutIndex = 1;
                        // The fixture player's two open slots.
                        request->loadouts.resize(2);
                        // Covers exactly the indexes 0 and 1 that the resize made, and
                        // selectedLoadoutIndex above must stay within them. Each pass allocates
                        // its own model, so the two slots hold equal contents but do not share one
                        // object.
                        for (std::int32_t i = 0; i < 2; ++i) {
                            request->loadouts[i].index = i;
                            request->loadouts[i].unlocked = true;
                            request->loadouts[i].loadoutModel = std::make_shared<M::LoadoutModel>();
                            request->loadouts[i].loadoutModel->characterId = "Male_Human";
                            request->loadouts[i].loadoutModel->shoeId = "Item_Gear_Shoe_Starter";
                            request->loadouts[i].loadoutModel->ballId = "Item_Gear_Ball_Starter";
                        }
                        return Watch(sdk.UpdateLoadoutAsync(request));
                    },
                    {"rqid", "i", "l"},
                    {{"i", 1}},
                    profile,
                    none,
                    Effect::Profile,
                    {"profile"}});
    // The two overloads claim different rewards, Career_1_Reward_30 here and Career_1_Reward_10 in
    // the next row, so their otherwise equal bodies can be told apart.
    rows.push_back({"ClaimArenaReward(arenaRewardId)",
                    "POST",
                    "/game/claim-arena-reward",
                    [](A& sdk) { return Watch(sdk.ClaimArenaReward("Career_1_Reward_30")); },
                    {"rqid", "rid"},
                    {{"rid", "Career_1_Reward_30"}},
                    upgraded,
                    empty,
                    Effect::Profile,
                    {"profile"}});
    rows.push_back({"ClaimArenaReward(request)",
                    "POST",
                    "/game/claim-arena-reward",
                    [](A& sdk) {
                        auto request = std::make_shared<A::ClaimArenaRewardRequest>();
                        request->arenaRewardId = "Career_1_Reward_10";
                        return Watch(sdk.ClaimArenaReward(request));
                    },
                    {"rqid", "rid"},
                    {{"rid", "Career_1_Reward_10"}},
                    upgraded,
                    empty,
                    Effect::Profile,
                    {"profile"}});
    // The reply has only "gp" and no surrounding profile, so the cached profile must keep its own
    // "aid" while its game profile takes the marker. The event is still "profile", as there is no
    // separate one for the game profile in this table.
    rows.push_back({"ClaimLeagueCompletionReward",
                    "POST",
                    "/game/claim-league-completion-reward",
                    [](A& sdk) { return Watch(sdk.ClaimLeagueCompletionReward("League_1")); },
                    {"rqid", "lid"},
                    {{"lid", "League_1"}},
                    {{"gp", GameProfileJson()}},
                    empty,
                    Effect::GameProfile,
                    {"profile"}});

    // Matches.
    rows.push_back({"FindMatchAsync",
                    "POST",
                    "/game/find-match",
                    [](A& sdk) {
                        auto request = std::make_shared<A::FindMatchRequest>();
                        request->gameModeType = A::GameModeType::FreeKicks;
                        request->leagueId = "League_1";
                        return Watch(sdk.FindMatchAsync(request));
                    },
                    {"rqid", "gmt", "lg"},
                    {{"gmt", "FreeKicks"}, {"lg", "League_1"}},
                    {{"mid", "match-1"}, {"gp", GameProfileJson()}},
                    {{"mid", "match-1"}},
                    Effect::GameProfile,
                    {"profile"}});
    // Two parts for two caches: "gp" goes into the cached profile and "up" holds user properties,
    // not a profile. The rows that use it expect the properties event before the profile event,
    // which is the reverse of the shop rows.
    const nlohmann::json finished = {{"gp", GameProfileJson()}, {"up", PropertiesJson()}};
    rows.push_back({"PostMatchResultAsync",
                    "POST",
                    "/game/match-finished",
                    [](A& sdk) {
                        auto request = std::make_shared<A::LeagueMatchFinishedRequest>();
                        request->matchId = "match-2";
                        request->leagueId = "League_1";
                        request->win = true;
                        request->metadata = Metadata();
                        return Watch(sdk.PostMatchResultAsync(request));
                    },
                    {"rqid", "mid", "lid", "w", "mtd"},
                    {{"mid", "match-2"}, {"lid", "League_1"}, {"w", true}},
                    finished,
                    empty,
                    Effect::Match,
                    {"properties", "profile"}});
    // The body has the same keys as a finished match, although the lambda sets neither a league
    // nor a result. The expected "w" is false, and "lid" is only required to be present.
    rows.push_back({"ForfeitMatchAsync",
                    "POST",
                    "/game/forfeit-match",
                    [](A& sdk) {
                        auto request = std::make_shared<A::ForfeitMatchRequest>();
                        request->matchId = "match-3";
                        request->metadata = Metadata();
                        return Watch(sdk.ForfeitMatchAsync(request));
                    },
                    {"rqid", "mid", "lid", "w", "mtd"},
                    {{"mid", "match-3"}, {"w", false}},
                    finished,
                    empty,
                    Effect::Match,
                    {"properties", "profile"}});

    // Tutorial and daily-challenge minigames.
    rows.push_back({"SetFtueStepInProfileAsync",
                    "POST",
                    "/game/ftue-update-step",
                    [](A& sdk) { return Watch(sdk.SetFtueStepInProfileAsync(A::FtueStep::StepChangeName)); },
                    {"rqid", "id", "d", "c", "s"},
                    {{"s", 21}},
                    profile,
                    none,
                    Effect::Profile,
                    {"profile"}});
    // One reply raises the profile event twice here, unlike the other rows with Effect::Profile,
    // which list it once. The list is compared in order and in number, so the repeated entry is
    // part of the expectation and must not be folded into one.
    rows.push_back(
        {"SetFtueMinigameStepInProfileAsync",
         "POST",
         "/game/ftue-update-minigame-step",
         [](A& sdk) { return Watch(sdk.SetFtueMinigameStepInProfileAsync(A::GameModeType::Minigame_Power)); },
         {"rqid", "s"},
         {{"s", "Minigame_Power"}},
         profile,
         none,
         Effect::Profile,
         {"profile", "profile"}});
    rows.push_back({"ResetFtueStepsInProfileAsync",
                    "POST",
                    "/game/ftue-reset-steps",
                    [](A& sdk) { return Watch(sdk.ResetFtueStepsInProfileAsync()); },
                    {"rqid"},
                    empty,
                    profile,
                    none,
                    Effect::Profile,
                    {"profile"}});
    rows.push_back({"TrackGameplayFtueStep",
                    "POST",
                    "/game/track-gameplay-ftue-step",
                    [](A& sdk) { return Watch(sdk.TrackGameplayFtueStep(7)); },
                    {"rqid", "s"},
                    {{"s", 7}},
                    empty,
                    empty,
                    Effect::None,
                    {}});
    // The lambda sets five fields and five values are checked. The keys "st", "cst" and "cet" must
    // also be in the body, but no value is expected for them, so the client has to write them even
    // when the request leaves them alone.
    rows.push_back({"StartMinigameAsync",
                    "POST",
                    "/game/start-minigame",
                    [](A& sdk) {
                        auto request = std::make_shared<A::StartMinigameRequest>();
                        // A challenge of the fixture configuration.
                        request->ChallengeId = "DC_Accuracy";
                        request->ChallengeType = DailyChallenges::DailyChallengeType::Accuracy;
                        request->GameType = A::GameModeType::Minigame_Targets;
                        request->PaymentType = DailyChallenges::PaymentType::Free;
                        request->Tier = M::MinigameTier::Tier1;
                        return Watch(sdk.StartMinigameAsync(request));
                    },
                    {"rqid", "cid", "ct", "gt", "pt", "st", "t", "cst", "cet"},
                    {{"cid", "DC_Accuracy"},
                     {"ct", "Accuracy"},
                     {"gt", "Minigame_Targets"},
                     {"pt", "Free"},
                     {"t", "Tier1"}},
                    profile,
                    none,
                    Effect::Profile,
                    {"profile"}});
    rows.push_back({"EndMinigameAsync",
                    "POST",
                    "/game/end-minigame",
                    [](A& sdk) {
                        auto request = std::make_shared<A::EndMinigameRequest>();
                        request->Win = true;
                        request->ScoreAccuracy = 3;
                        // One half has an exact binary form, so it compares equal to the expected
                        // 0.5 whether it passes through a float or a double. A value such as 0.1
                        // could differ after such a conversion.
                        request->ScorePower = 0.5;
                        return Watch(sdk.EndMinigameAsync(request));
                    },
                    {"rqid", "w", "et", "sa", "sc", "sp"},
                    {{"w", true}, {"sa", 3}, {"sp", 0.5}},
                    {{"r", {{"cr", nlohmann::json::array()}}}, {"dcp", profile}},
                    empty,
                    Effect::Profile,
                    {"profile"}});

    // Divisions and global rank.
    const nlohmann::json division = {{"up", profile}, {"dl", nlohmann::json::array()}};
    rows.push_back({"GetDivisionLeaderboardAsync",
                    "POST",
                    "/game/get-division-leaderboard",
                    [](A& sdk) { return Watch(sdk.GetDivisionLeaderboardAsync()); },
                    {"rqid"},
                    empty,
                    division,
                    empty,
                    Effect::Profile,
                    {"profile"}});
    rows.push_back({"GetPreviousDivisionLeaderboardAsync",
                    "POST",
                    "/game/get-previous-division-leaderboard",
                    [](A& sdk) { return Watch(sdk.GetPreviousDivisionLeaderboardAsync()); },
                    {"rqid"},
                    empty,
                    division,
                    empty,
                    Effect::None,
                    {}});
    rows.push_back({"GetDivisionEntryAsync",
                    "POST",
                    "/game/get-division-entry",
                    [](A& sdk) { return Watch(sdk.GetDivisionEntryAsync()); },
                    {"rqid"},
                    empty,
                    {{"_id", "entry-1"}},
                    empty,
                    Effect::None,
                    {}});
    // The full reply is a bare profile object, the shape that other rows cache, but here it must
    // not reach the cache. Sending a real profile is what gives the check its force, since an
    // empty reply could not show an unwanted update.
    rows.push_back({"MarkDivisionResultPresentedAsync",
                    "POST",
                    "/game/mark-division-result-presented",
                    [](A& sdk) { return Watch(sdk.MarkDivisionResultPresentedAsync()); },
                    {"rqid"},
                    empty,
                    profile,
                    empty,
                    Effect::None,
                    {}});
    rows.push_back({"GetGlobalLeaderboardAsync",
                    "POST",
                    "/game/get-global-leaderboard",
                    [](A& sdk) { return Watch(sdk.GetGlobalLeaderboardAsync()); },
                    {"rqid"},
                    empty,
                    {{"tr", nlohmann::json::array()}, {"am", nlohmann::json::array()}},
                    empty,
                    Effect::None,
                    {}});

    // Inbox.
    rows.push_back(
        {"GetUserMessagesAsync",
         "POST",
         "/server/get-user-messages",
         [](A& sdk) { return Watch(sdk.GetUserMessagesAsync(std::make_shared<A::GetMessagesRequest>())); },
         {"rqid"},
         empty,
         {{"ms", nlohmann::json::array()}},
         empty,
         Effect::None,
         {}});
    // The two ids are expected as a JSON array of strings in the order given. The rewards under
    // "cr" are an empty object here, while the mission replies below nest a further "cr" array
    // inside it.
    rows.push_back({"ClaimUserMessagesAsync",
                    "POST",
                    "/server/claim-user-messages",
                    [](A& sdk) {
                        auto request = std::make_shared<A::ClaimMessagesRequest>();
                        request->messageIds = {"message-1", "message-2"};
                        return Watch(sdk.ClaimUserMessagesAsync(request));
                    },
                    {"rqid", "mids"},
                    {{"mids", {"message-1", "message-2"}}},
                    {{"cr", empty}, {"up", profile}},
                    empty,
                    Effect::Profile,
                    {"profile"}});
    // The lambda fills in two fields, but the body must have nine keys, so the client writes the
    // fields that were not set as well. The braces around "note" in values make an array of one
    // element, matching the list of tags.
    rows.push_back({"SendMessageAsync",
                    "POST",
                    "/server/send-message",
                    [](A& sdk) {
                        auto request = std::make_shared<A::SendMessageRequest>();
                        // To the player's own inbox (no recipient).
                        request->tags = {"note"};
                        request->body = "hello";
                        return Watch(sdk.SendMessageAsync(request));
                    },
                    {"rqid", "to", "tags", "b", "rt", "att", "d", "l", "t"},
                    {{"to", ""}, {"b", "hello"}, {"tags", {"note"}}},
                    empty,
                    empty,
                    Effect::None,
                    {}});

    // Missions.
    const nlohmann::json missionClaim = {{"up", profile}, {"cr", {{"cr", nlohmann::json::array()}}}};
    // The second argument goes to "tn" here and to "r" in the next row, with 2 and 3 as the
    // numbers. Apart from that and the route, the two operations share the body shape and the
    // reply.
    rows.push_back({"ClaimTaskAsync",
                    "POST",
                    "/game/claim-mission-task",
                    [](A& sdk) { return Watch(sdk.ClaimTaskAsync("mi-daily-0001", 2)); },
                    {"rqid", "ms", "tn"},
                    {{"ms", "mi-daily-0001"}, {"tn", 2}},
                    missionClaim,
                    empty,
                    Effect::Profile,
                    {"profile"}});
    rows.push_back({"ClaimMissionRewardAsync",
                    "POST",
                    "/game/claim-mission-reward",
                    [](A& sdk) { return Watch(sdk.ClaimMissionRewardAsync("mi-weekly-0001", 3)); },
                    {"rqid", "ms", "r"},
                    {{"ms", "mi-weekly-0001"}, {"r", 3}},
                    missionClaim,
                    empty,
                    Effect::Profile,
                    {"profile"}});
    rows.push_back({"RemoveMissionAsync",
                    "POST",
                    "/game/remove-active-mission",
                    [](A& sdk) { return Watch(sdk.RemoveMissionAsync("mi-bp-goals-0001")); },
                    {"rqid", "ms"},
                    {{"ms", "mi-bp-goals-0001"}},
                    profile,
                    none,
                    Effect::Profile,
                    {"profile"}});
    rows.push_back({"ClaimRemoveOneRewardMission",
                    "POST",
                    "/game/claim-remove-one-reward-mission",
                    [](A& sdk) { return Watch(sdk.ClaimRemoveOneRewardMission("mi-weekly-0001")); },
                    {"rqid", "ms"},
                    {{"ms", "mi-weekly-0001"}},
                    missionClaim,
                    empty,
                    Effect::Profile,
                    {"profile"}});
    // The braces give {"aml": [{"mid": "from-reply"}]}, an array with one object. The reply names
    // no other part of the game profile, so a client that replaced the whole game profile, and not
    // just its missions, would lose the rest of the cache.
    rows.push_back({"RefreshMissionProfile",
                    "POST",
                    "/game/refresh-mission-profile",
                    [](A& sdk) { return Watch(sdk.RefreshMissionProfile()); },
                    {"rqid"},
                    empty,
                    {{"aml", {{{"mid", kMarker}}}}},
                    none,
                    Effect::Missions,
                    {"profile"}});

    // Shop.
    const nlohmann::json added = {
        {"i", {{"c_d", {{"Currency_Gold", {{"id", "Currency_Gold"}, {"v", kGoldMarker}}}}}}},
        {"shp", empty},
        {"up", PropertiesJson()}};
    // Reading the shop has a different effect from buying in it: "up" is a full profile in this
    // reply and replaces the cached one, where the purchase replies change parts in place. Copying
    // the Shop effect to this row would expect the wrong caches to change.
    rows.push_back({"GetShopAsync",
                    "POST",
                    "/game/get-shop",
                    [](A& sdk) { return Watch(sdk.GetShopAsync(std::make_shared<A::GetShopRequest>())); },
                    {"rqid"},
                    empty,
                    {{"pis", nlohmann::json::array()}, {"up", profile}},
                    empty,
                    Effect::Profile,
                    {"profile"}});
    // The network name is expected under "adn", which is easy to confuse with "adin" in the same
    // body. The other ad keys need only be present, since the lambda sets just the item and the
    // network.
    rows.push_back({"PurchaseItemWithAdAsync",
                    "POST",
                    "/game/purchase-shop-item-with-ad",
                    [](A& sdk) {
                        auto request = std::make_shared<A::PurchaseShopItemWithAdRequest>();
                        request->shopItemId = "ShopItem_Gold_Ad";
                        request->adNetwork = "network";
                        return Watch(sdk.PurchaseItemWithAdAsync(request));
                    },
                    {"rqid", "sid", "adu", "adp", "adiid", "adin", "adn", "cid"},
                    {{"sid", "ShopItem_Gold_Ad"}, {"adn", "network"}},
                    added,
                    empty,
                    Effect::Shop,
                    {"profile", "properties"}});
    rows.push_back({"PurchaseItemWithInGameItemAsync",
                    "POST",
                    "/game/purchase-shop-item-with-ingame-item",
                    [](A& sdk) {
                        auto request = std::make_shared<A::ShopItemGenericRequest>();
                        request->shopItemId = "ShopItem_Gold_1000";
                        return Watch(sdk.PurchaseItemWithInGameItemAsync(request));
                    },
                    {"rqid", "sid"},
                    {{"sid", "ShopItem_Gold_1000"}},
                    added,
                    empty,
                    Effect::Shop,
                    {"profile", "properties"}});
    rows.push_back({"PurchaseCoinsGemsConversionAsync",
                    "POST",
                    "/game/purchase-coins-gems-conversion",
                    [](A& sdk) {
                        auto request = std::make_shared<A::PurchaseCoinsGemsConversionRequest>();
                        request->shopItemId = "item-convert";
                        request->coins = 500;
                        return Watch(sdk.PurchaseCoinsGemsConversionAsync(request));
                    },
                    {"rqid", "sid", "c"},
                    {{"sid", "item-convert"}, {"c", 500}},
                    added,
                    empty,
                    Effect::Shop,
                    {"profile", "properties"}});
    rows.push_back({"PurchaseFreeItemAsync",
                    "POST",
                    "/game/purchase-free-shop-item",
                    [](A& sdk) {
                        auto request = std::make_shared<A::ShopItemGenericRequest>();
                        request->shopItemId = "ShopItem_Free_Gems";
                        return Watch(sdk.PurchaseFreeItemAsync(request));
                    },
                    {"rqid", "sid"},
                    {{"sid", "ShopItem_Free_Gems"}},
                    added,
                    empty,
                    Effect::Shop,
                    {"profile", "properties"}});
    // A query only: the conversion result under "g" goes to the caller and no cache changes. The
    // key "sid" must be in the body even though the lambda gives no shop item, while "c" has to
    // equal the 250 coins asked for.
    rows.push_back({"GetCoinsGemsConversionAsync",
                    "POST",
                    "/game/coins-gems-conversion",
                    [](A& sdk) {
                        auto request = std::make_shared<A::CoinsGemsConversionRequest>();
                        request->coins = 250;
                        return Watch(sdk.GetCoinsGemsConversionAsync(request));
                    },
                    {"rqid", "sid", "c"},
                    {{"c", 250}},
                    {{"g", 3}},
                    empty,
                    Effect::None,
                    {}});

    // Tournaments.
    const nlohmann::json tournaments = {{"ts", empty}, {"up", profile}};
    rows.push_back({"GetActiveTournamentsAsync",
                    "GET",
                    "/server/get-active-tournaments",
                    [](A& sdk) { return Watch(sdk.GetActiveTournamentsAsync()); },
                    {},
                    empty,
                    {{"t", nlohmann::json::array()}},
                    empty,
                    Effect::None,
                    {}});
    rows.push_back({"GetUserTournamentsInfoAsync",
                    "GET",
                    "/server/get-user-tournaments-info",
                    [](A& sdk) { return Watch(sdk.GetUserTournamentsInfoAsync()); },
                    {},
                    empty,
                    tournaments,
                    empty,
                    Effect::None,
                    {}});
    rows.push_back({"GetTournamentLeaderboardAsync",
                    "POST",
                    "/core/get-player-tournament-leaderboard-all",
                    [](A& sdk) { return Watch(sdk.GetTournamentLeaderboardAsync("tournament-1")); },
                    {"rqid", "id"},
                    {{"id", "tournament-1"}},
                    empty,
                    empty,
                    Effect::None,
                    {}});
    // The exception among the tournament rows: joining replaces the cached profile and raises the
    // event. A change that makes the client treat all tournament replies alike would break either
    // this row or its neighbours.
    rows.push_back({"JoinTournamentAsync",
                    "POST",
                    "/server/register-user-on-tournament",
                    [](A& sdk) { return Watch(sdk.JoinTournamentAsync("tournament-2")); },
                    {"rqid", "id"},
                    {{"id", "tournament-2"}},
                    tournaments,
                    empty,
                    Effect::Profile,
                    {"profile"}});
    rows.push_back({"FindTournamentMatchAsync",
                    "POST",
                    "/server/request-match",
                    [](A& sdk) { return Watch(sdk.FindTournamentMatchAsync("tournament-3")); },
                    {"rqid", "id"},
                    {{"id", "tournament-3"}},
                    tournaments,
                    empty,
                    Effect::None,
                    {}});
    // The three numbers differ from each other, 3 to "s", 2 to "c" and 4 to "sh", so swapping any
    // two arguments on the way to the body gives a mismatch. With equal numbers such a swap would
    // go unseen.
    rows.push_back(
        {"EndTournamentMatchAsync",
         "POST",
         "/server/end-tournament-match",
         [](A& sdk) { return Watch(sdk.EndTournamentMatchAsync("tournament-4", 3, 2, 4, Metadata())); },
         {"rqid", "id", "s", "c", "sh", "mtd"},
         {{"id", "tournament-4"}, {"s", 3}, {"c", 2}, {"sh", 4}},
         tournaments,
         empty,
         Effect::None,
         {}});
    rows.push_back({"ReplayTournamentMatchAsync",
                    "POST",
                    "/server/replay-tournament-match",
                    [](A& sdk) { return Watch(sdk.ReplayTournamentMatchAsync("tournament-5")); },
                    {"rqid", "id"},
                    {{"id", "tournament-5"}},
                    tournaments,
                    empty,
                    Effect::None,
                    {}});
    return rows;
}

}  // namespace catalogue_test
