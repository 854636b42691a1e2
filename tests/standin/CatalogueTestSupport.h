#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "StandinTestSupport.h"
#include "engine/text/DateTime.h"
#include "online/json/Json.h"
#include "online/models/MatchRecords.h"
#include "online/models/ProfileRecords.h"
#include "standin/PlayerData.h"
#include "standin/State.h"

namespace standin_test {

// A stand-in playing by the shipped fixtures (configuration, the returning player's profile, shop) with a
// clock the test moves and a fixed seed, and one logged-in player. Helpers are public so that table rows can
// use them.
class CatalogueTest : public StandinTest {
public:
    using StandinTest::DoLogin;
    using StandinTest::NewGuid;
    using StandinTest::Run;
    using StandinTest::server;
    using StandinTest::SessionHeaders;

    // Wednesday of the fixtures' week: inside the daily and weekly windows the fixture profile was made in.
    static engine::DateTime Start() {
        return engine::DateTime(2025, 2, 26, 12, 0, 0, engine::DateTimeKind::Utc);
    }
    static constexpr std::uint32_t kSeed = 7;

    void SetUp() override {
        StandinTest::SetUp();
        if (HasFatalFailure()) return;
        CopyFixtures();
        returningPlayers = true;
        Restart();
        player = DoLogin("device-a");
    }

    void CopyFixtures() {
        const std::filesystem::path from = std::filesystem::path(GAME_SOURCE_DIR) / "content" / "fixtures";
        const std::filesystem::path to = std::filesystem::path(folder / "content") / "fixtures";
        std::filesystem::create_directories(to);
        for (const char* file :
             {"config.json", "profile.json", "returning_profile.json", "shop.json", "playstyle.json"})
            std::filesystem::copy_file(from / file, to / file,
                                       std::filesystem::copy_options::overwrite_existing);
    }

    // A new server on the same state file (none: a fresh state).
    void Restart(const std::string& stateFile = {}, std::uint32_t seed = kSeed) {
        state = std::make_shared<standin::State>(
            stateFile, [this] { return Now(); }, seed);
        StartServer(state);
    }

    engine::DateTime Now() const { return Start().AddSeconds(static_cast<double>(offsetSeconds.load())); }
    void Advance(std::int64_t seconds) { offsetSeconds += seconds; }

    std::string NextRequestId() { return player.sessionId + "-" + std::to_string(++requestCounter); }

    // Sends a request of the player's session; a GET carries no body.
    engine::HttpResponse Send(const std::string& method, const std::string& path,
                              std::optional<std::string> body) {
        return Run({method, server->ApiBaseUrl() + path, SessionHeaders(player), std::move(body), 30});
    }
    template <json::Record T>
    engine::HttpResponse SendRecord(const std::string& path, T record) {
        record.requestId = NextRequestId();
        return Send("POST", path, json::Write(record));
    }
    engine::HttpResponse SendJson(const std::string& path, nlohmann::json body) {
        body["rqid"] = NextRequestId();
        return Send("POST", path, body.dump());
    }

    template <json::Record T>
    static std::optional<T> As(const engine::HttpResponse& response) {
        return json::Parse<T>(response.body);
    }

    Online::Server::Models::UserProfile Profile() {
        const engine::HttpResponse response = Send("GET", "/core/refresh-profile", std::nullopt);
        EXPECT_EQ(response.status, 200) << response.body;
        std::optional<Online::Server::Models::UserProfile> profile =
            As<Online::Server::Models::UserProfile>(response);
        EXPECT_TRUE(profile && profile->gameProfile) << response.body;
        return profile && profile->gameProfile ? *profile : Online::Server::Models::UserProfile{};
    }

    // Changes the stored profile directly, to set a test's starting point.
    void Edit(const std::function<void(Online::Server::Models::GameProfile&)>& change) {
        state->Update([&](nlohmann::json& root) {
            nlohmann::json* account = standin::PlayerData::FindAccount(root, player.accountId);
            ASSERT_NE(account, nullptr);
            std::optional<standin::PlayerData> data = standin::PlayerData::Load(*account);
            ASSERT_TRUE(data);
            change(data->game());
            *account = data->Document();
        });
    }

    static std::int32_t Held(const Online::Server::Models::UserProfile& profile,
                             const std::string& currency) {
        if (!profile.gameProfile) return 0;
        auto it = profile.gameProfile->inventoryProfile.currenciesDict.find(currency);
        return it == profile.gameProfile->inventoryProfile.currenciesDict.end() ? 0 : it->second.value;
    }
    static void Set(Online::Server::Models::GameProfile& game, const std::string& currency,
                    std::int32_t amount) {
        game.inventoryProfile.currenciesDict[currency] = {currency, amount};
    }
    // The sum of one currency over a reward list.
    static std::int32_t Total(const Online::Server::Models::CurrencyRewards* rewards,
                              const std::string& currency) {
        std::int32_t total = 0;
        if (!rewards) return 0;
        for (const auto& item : rewards->currencyRewards)
            for (const auto& value : item.currencyValues)
                if (value.id == currency) total += value.value;
        return total;
    }

    // A league match of League_1, as find-match issues it.
    Online::Server::Models::FindMatchResponse FindLeagueMatch() {
        Online::Server::Models::FindMatchRequest request;
        request.gameModeType = Online::Server::Models::GameModeType::FreeKicks;
        request.leagueId = "League_1";
        const engine::HttpResponse response = SendRecord("/game/find-match", request);
        EXPECT_EQ(response.status, 200) << response.body;
        return As<Online::Server::Models::FindMatchResponse>(response).value_or(
            Online::Server::Models::FindMatchResponse{});
    }
    // The report of that match as the game sends it: the player first, the bot it was given second, won 3-1
    // or lost 1-3.
    Online::Server::Models::LeagueMatchFinishedRequest LeagueReport(
        const Online::Server::Models::FindMatchResponse& match, bool win) {
        using namespace Online::Server::Models;
        LeagueMatchFinishedRequest report;
        report.matchId = match.matchId;
        report.leagueId = "League_1";
        report.win = win;
        report.metadata = std::make_shared<MatchData>();
        report.metadata->strikeCount = 5;
        report.metadata->gameModeType = GameModeType::FreeKicks;
        const std::vector<bool> three{true, true, false, true, false};
        const std::vector<bool> one{false, true, false, false, false};
        PlayerResult me;
        me.playerId = player.accountId;
        me.strikeResults = win ? three : one;
        PlayerResult bot;
        bot.playerId = match.playerId;
        bot.strikeResults = win ? one : three;
        report.metadata->playerResults = std::vector<PlayerResult>{me, bot};
        report.metadata->localPlayerAcuracyData = std::make_shared<AccuracyData>();
        return report;
    }

    std::shared_ptr<standin::State> state;
    Login player;
    std::atomic<std::int64_t> offsetSeconds{0};
    int requestCounter = 0;
    std::string note;  // what a table row's preparation hands to its call
};

}  // namespace standin_test
