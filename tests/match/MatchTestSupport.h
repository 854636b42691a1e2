/*
 * Supplies what tests of the match model need in place of a live session and the meta game. Two
 * fakes hand back whatever a test puts in their public fields, and builder functions make a local
 * profile, a shared configuration and opponent replies. The fixture installs the fakes and a
 * seeded random source as globals before a test and removes them afterwards. From there a test
 * creates a match against the bot, builds a shot for the side whose turn it is with Kick, and
 * passes it to the model itself.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "match/MatchMetaLinks.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/KickEventData.h"
#include "match/model/ShotResultData.h"
#include "online/AsyncResponseHandler.h"
#include "online/IOnlineSession.h"
#include "online/models/BagRecords.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/MatchRecords.h"
#include "online/models/ProfileRecords.h"
#include "support/JsonRecords.h"

namespace match_test {

namespace Models = Online::Server::Models;
using Models::CharacterStatEnum;
using Models::GameModeType;
using Models::ShotResult;

// The session as the match model reads it: a cached profile and configuration, nothing else.
class FakeSession : public IOnlineSession {
public:
    // Both pointers are null until a test or the fixture fills them, and the getters return them
    // as they are. Replacing one takes effect at the next call.
    std::shared_ptr<const Models::UserProfile> profile;
    std::shared_ptr<const Models::PublicGameConfig> config;

    std::shared_ptr<const Models::UserProfile> UserProfile() const override { return profile; }
    std::shared_ptr<const Models::PublicGameConfig> GameConfig() const override { return config; }
    // This and the other getters that return null stand for data the match model is not expected
    // to read; a test that needs one has to extend the fake.
    std::shared_ptr<AzureSdk> SDK() const override { return nullptr; }
    std::shared_ptr<const Models::GameProfile> GameProfile() const override {
        // Taken from the user profile so that the two cannot disagree. Without a user profile the
        // result is null rather than a crash.
        return profile ? profile->gameProfile : nullptr;
    }
    std::shared_ptr<const Models::InventoryProfile> Inventory() const override { return nullptr; }
    std::shared_ptr<const Models::FtueProfile> FtueProfile() const override { return nullptr; }
    std::shared_ptr<const Models::CharactersConfig> CharacterConfig() const override { return nullptr; }
    std::shared_ptr<const Models::BundleConfig> BundlesConfig() const override { return nullptr; }
    std::shared_ptr<const Models::UserProperties> UserPropertiesCache() const override { return nullptr; }
    // The caller gets a reference into this object, so it must not outlive the session.
    const AsyncResponseHandler& DefaultErrorHandler() override { return handler; }

private:
    AsyncResponseHandler handler;
};

// The meta game as the match reaches it.
class FakeMetaLinks : public MatchMetaLinks {
public:
    bool hubExists = false;
    std::shared_ptr<const LoadoutModel> loadout;
    std::map<CharacterStatEnum, std::int32_t> totalStats;
    // Grows by one entry per report, in call order, so a test can check how often a result was
    // reported as well as its value.
    std::vector<bool> lastGameWins;

    bool HubExists() const override { return hubExists; }
    std::shared_ptr<const LoadoutModel> CurrentLoadout() const override { return loadout; }
    std::map<CharacterStatEnum, std::int32_t> GetTotalStats() const override { return totalStats; }
    void SetRateUsLastGameWin(bool isLastGameWin) override { lastGameWins.push_back(isLastGameWin); }
};

// "local-1" "Local" with skill rating 1180, owning Male_Human and Fox_Hybrid.
inline std::shared_ptr<Models::UserProfile> LocalProfile() {
    // Each call builds a new object, so a test may change its profile without affecting another
    // test.
    auto profile = std::make_shared<Models::UserProfile>();
    profile->azure_id = "local-1";
    profile->gameProfile = std::make_shared<Models::GameProfile>();
    profile->gameProfile->playerProfile.name = "Local";
    profile->gameProfile->arenaProfile.skillRating = 1180;
    for (const char* id : {"Male_Human", "Fox_Hybrid"}) {
        Models::CharacterSave save;
        save.charId = id;
        // The dictionary key repeats the charId of the entry; keep the two equal when adding a
        // character. Fields not set here, the level among them, keep their defaults.
        profile->gameProfile->charactersProfile.charactersDict.insert_or_assign(id, save);
    }
    return profile;
}

inline std::shared_ptr<const Models::PublicGameConfig> FixtureConfig() {
    // The file is read and parsed at the first call, and later calls share the same object. It is
    // const because a change would leak into every later test in the process.
    static const auto config =
        std::make_shared<const Models::PublicGameConfig>(test_support::ReadOk<Models::PublicGameConfig>(
            test_support::ReadRepoFile("content/fixtures/config.json")));
    return config;
}

// A bot reply: "Robo" (bot-7) on Female_Human with stats 55/60/40 and one aim anchor.
inline std::shared_ptr<Models::FindMatchResponse> BotReply() {
    auto reply = std::make_shared<Models::FindMatchResponse>();
    reply->matchId = "match-bot";
    // Differs from the bot's own id below, so a test can tell which of the two the model picked
    // up.
    reply->playerId = "srv-player-7";
    reply->opponentSkillRating = 990;
    // A reply with botModel set describes a bot. The profile and character that HumanReply fills
    // in are not touched here.
    reply->botModel = std::make_shared<Models::BotModel>();
    reply->botModel->id = "bot-7";
    reply->botModel->name = "Robo";
    reply->botModel->characterId = "Female_Human";
    reply->botModel->stats = std::make_shared<Models::BotModelStats>();
    reply->botModel->stats->power = 55;
    reply->botModel->stats->accuracy = 60;
    reply->botModel->stats->curvature = 40;
    reply->botModel->targeting = std::make_shared<Models::AccuracyData>();
    reply->botModel->targeting->anchors.push_back({2, 3, 0.5f});
    return reply;
}

// A human reply: "Rival" on Fox_Hybrid level 2 with the given gear (level 1 each).
inline std::shared_ptr<Models::FindMatchResponse> HumanReply(const std::vector<std::string>& gear) {
    auto reply = std::make_shared<Models::FindMatchResponse>();
    reply->matchId = "match-human";
    reply->playerId = "rival-9";
    reply->opponentSkillRating = 1300;
    reply->playerProfile = std::make_shared<Models::PlayerProfile>();
    reply->playerProfile->name = "Rival";
    reply->playerProfile->accuracyData = std::make_shared<Models::AccuracyData>();
    reply->playerProfile->accuracyData->anchors.push_back({1, 4, 0.25f});
    reply->character = std::make_shared<Models::CharacterSave>();
    reply->character->charId = "Fox_Hybrid";
    reply->character->level = 2;
    // Entries follow the order of the argument and duplicates are kept; an empty list gives an
    // opponent without gear. The gear level is not assigned, so it is the default of GearSave.
    for (const std::string& id : gear) {
        Models::GearSave save;
        save.gearId = id;
        reply->gear.push_back(save);
    }
    reply->characterPlaystyleProfile = std::make_shared<Models::CharacterPlaystyleProfile>();
    reply->characterPlaystyleProfile->matchCount = 4;
    return reply;
}

// A session with the local profile and the fixture configuration, a loadout of Fox_Hybrid with Ball_Comet
// and stats 70/65/50, and a seeded source of match seeds. Everything is put back afterwards.
class MatchModelTest : public ::testing::Test {
protected:
    // A derived fixture that overrides SetUp has to call this one first, or the match model finds
    // no session and no meta links.
    void SetUp() override {
        // A new source with the same seed for each test makes the drawn numbers repeatable and
        // independent of the order in which tests run.
        MatchRandom::SetSeedSource(std::make_shared<engine::RandomSource>(1234u));
        session.profile = LocalProfile();
        session.config = FixtureConfig();
        IOnlineSession::SetInstance(&session);
        // Filled through a non-const pointer first, because the fake holds the loadout as const
        // and it cannot be edited once stored there.
        auto loadout = std::make_shared<Models::LoadoutModel>();
        loadout->characterId = "Fox_Hybrid";
        loadout->ballId = "Ball_Comet";
        loadout->shoeId = "Item_Gear_Shoe_Starter";
        meta->loadout = loadout;
        meta->totalStats = {{CharacterStatEnum::Power, 70},
                            {CharacterStatEnum::Accuracy, 65},
                            {CharacterStatEnum::Curvature, 50}};
        MatchMetaLinks::Install(meta);
    }
    void TearDown() override {
        MatchMetaLinks::Install(nullptr);
        // The global holds the plain address of the session member, so it has to be cleared before
        // the fixture is destroyed.
        IOnlineSession::SetInstance(nullptr);
        MatchRandom::SetSeedSource(nullptr);
    }

    // A league (or other) match against the bot, the local player to kick first.
    std::shared_ptr<FreeKicksGameModeData> MatchAgainstBot(GameModeType mode = GameModeType::FreeKicks) {
        // The league id goes with FreeKicks alone; other modes are created without one.
        auto match = std::make_shared<FreeKicksGameModeData>(
            mode, mode == GameModeType::FreeKicks ? std::optional<std::string>("League_1") : std::nullopt);
        // The reply is a temporary that is destroyed at the end of this statement, so the model
        // has to take what it needs during the call.
        match->LoadOpponentFromServerResponse(BotReply().get());
        match->SetRandomFirstPlayer();
        return match;
    }

    FakeSession session;
    std::shared_ptr<FakeMetaLinks> meta = std::make_shared<FakeMetaLinks>();
};

// One kick by whoever the model says is next.
inline ShotResultData Kick(const FreeKicksGameModeData& match, ShotResult result, float power = 20.0f,
                           int wallCount = 0) {
    ShotResultData shot;
    shot.player = match.CurrentPlayerTurn();
    shot.round = match.CurrentRound();
    shot.shotResult = result;
    // The references to the ball controllers are empty, since no scene is involved. The data is
    // held by shared pointer, so copies of the shot share it and a change through one shows in the
    // others.
    shot.kickEventData = std::make_shared<KickEventData>(engine::Ref<BallPhysicsController>{},
                                                         engine::Ref<BallSplineController>{});
    shot.kickEventData->Power = power;
    shot.kickEventData->kickWallCount = wallCount;
    return shot;
}

// Covers the two plain results for tests that loop over goals and misses; pass any other
// ShotResult to Kick directly.
inline ShotResult Outcome(bool goal) {
    return goal ? ShotResult::Goal : ShotResult::Miss;
}

}  // namespace match_test
