#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "e2e/BootE2ESupport.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/text/TimeSpan.h"
#include "engine/text/WallClock.h"
#include "frame/tracking/LoadoutChangedEvent.h"
#include "frame/ui/LoadingPanel.h"
#include "frame/ui/SimplePopupBehaviour.h"
#include "match/model/FreeKicksGameModeData.h"
#include "match/model/ShotResultData.h"
#include "meta/hub/GameplayManagerHost.h"
#include "online/AzureSdk.h"
#include "online/models/ProfileRecords.h"
#include "services/ITrackingDestination.h"
#include "services/TrackingManager.h"
#include "standin/PlayerData.h"
#include "support/OpenPopups.h"

namespace meta_test {

// What analytics received, with the loadout payloads kept whole.
class RecordingDestination : public ITrackingDestination {
public:
    void SetUserId(const std::string&) override {}
    void AddEvent(const std::string& eventName, EventType eventType,
                  const std::shared_ptr<EventObject>& data) override {
        names.push_back(eventName);
        types.push_back(eventType);
        if (const auto* loadout = dynamic_cast<const LoadoutChangedEvent*>(data.get()))
            loadouts.push_back(*loadout);
    }
    int Count(const std::string& name) const {
        int count = 0;
        for (const std::string& seen : names) count += seen == name;
        return count;
    }

    std::vector<std::string> names;
    std::vector<EventType> types;
    std::vector<LoadoutChangedEvent> loadouts;
};

using Online::Server::Models::GameModeType;
using Online::Server::Models::GameProfile;
using Online::Server::Models::ShotResult;

// The device's clock: the test clock, running ahead of it (or behind) by a fixed span.
class DeviceClock final : public engine::WallClock {
public:
    DeviceClock(std::shared_ptr<engine::ManualWallClock> clock, engine::TimeSpan ahead)
        : clock_(std::move(clock)), ahead_(ahead) {}
    engine::DateTime UtcNow() const override { return clock_->UtcNow() + ahead_; }

private:
    std::shared_ptr<engine::ManualWallClock> clock_;
    engine::TimeSpan ahead_;
};

// Kicks in turn, the local player first in every round: 'G' a goal, anything else a miss.
inline void PlayKicks(FreeKicksGameModeData& match, const std::string& local, const std::string& opponent) {
    for (std::size_t round = 0; round < std::max(local.size(), opponent.size()); ++round) {
        for (const std::string* kicks : {&local, &opponent}) {
            if (round >= kicks->size()) continue;
            ShotResultData shot;
            shot.player = match.CurrentPlayerTurn();
            shot.round = match.CurrentRound();
            shot.shotResult = (*kicks)[round] == 'G' ? Online::Server::Models::ShotResult::Goal
                                                     : Online::Server::Models::ShotResult::Miss;
            match.RegisterResult(shot);
        }
    }
}

// The whole game booted against the stand-in, with helpers to reach the manager hub, change the fixtures
// before the launch and read or change the stand-in's copy of the player.
class MetaE2E : public boot_e2e::BootE2E {
protected:
    static GameplayManagerHost* Host() { return GameplayManagerHost::instance(); }

    void ReachMenu() {
        Launch();
        ASSERT_TRUE(RunUntil([&] { return AtMenu() && Host() && Host()->IsInitialized(); }));
    }

    // Frames while the stand-in holds a reply back on purpose: worker jobs get a short while to come back
    // before each frame, the held one never does.
    bool RunUntilWhileHeld(const std::function<bool()>& condition, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            engine::ThreadPool::Shared().WaitIdleFor(std::chrono::milliseconds(2));
            harness.Step(kFrame);
        }
        return condition();
    }

    // A match found through the hub, against the stand-in's bot.
    std::shared_ptr<FreeKicksGameModeData> FoundMatch(GameModeType mode = GameModeType::FreeKicks,
                                                      std::optional<std::string> league = "League_1") {
        auto match = std::make_shared<FreeKicksGameModeData>(mode, std::move(league));
        bool found = false;
        Host()->StartGameModeAndLoadEnviromentScene(
            match, [&] { found = true; }, 0.0f);
        EXPECT_TRUE(RunUntil([&] { return found; }));
        EXPECT_EQ(Host()->findMatchEndpointResultStatus(), GameplayManagerHost::FindMatchStatus::Completed);
        EXPECT_TRUE(match->ServerMatchId.has_value());
        EXPECT_NE(match->Opponent(), nullptr);
        EXPECT_TRUE(match->IsLocalPlayerTurn()) << "the local player kicks first";
        return match;
    }

    static void Play(FreeKicksGameModeData& match, const std::string& local, const std::string& opponent) {
        PlayKicks(match, local, opponent);
    }

    // Changes the profile fixture the stand-in gives the next new account (returning or new player).
    void EditFixture(const std::function<void(nlohmann::json& gameProfile)>& change) {
        const std::string path = folder / (returningPlayers ? "content/fixtures/returning_profile.json"
                                                            : "content/fixtures/profile.json");
        std::ifstream in(path);
        nlohmann::json profile = nlohmann::json::parse(in);
        in.close();
        nlohmann::json& root = profile.contains("up") ? profile["up"] : profile;
        change(root["gp"]);
        std::ofstream(path) << profile.dump();
    }

    // One test clock drives the stand-in's clock and the device's, which may run ahead of it; frames do not
    // move it (testClock->Advance does). Call before the launch.
    void DriveClock(engine::DateTime start, engine::TimeSpan deviceAhead = engine::TimeSpan()) {
        testClock = std::make_shared<engine::ManualWallClock>(start);
        server->state().SetClock([clock = testClock] { return clock->UtcNow(); });
        engine::WallClock::Set(std::make_shared<DeviceClock>(testClock, deviceAhead));
    }

    // The logged-in player's account as the stand-in holds it.
    std::string AccountId() const {
        const AzureOnlineManager* online = AzureOnlineManager::instance();
        return online && online->UserProfile() ? online->UserProfile()->azure_id : std::string();
    }
    standin::PlayerData StandinPlayer() {
        const std::string id = AccountId();
        return server->state().Update([&](nlohmann::json& root) {
            nlohmann::json* account = standin::PlayerData::FindAccount(root, id);
            EXPECT_NE(account, nullptr);
            std::optional<standin::PlayerData> data =
                account ? standin::PlayerData::Load(*account) : std::optional<standin::PlayerData>();
            EXPECT_TRUE(data);
            return data ? *data : standin::PlayerData{};
        });
    }
    // Changes the stand-in's copy of the logged-in player.
    void EditStandinPlayer(const std::function<void(standin::PlayerData&)>& change) {
        const std::string id = AccountId();
        server->state().Update([&](nlohmann::json& root) {
            nlohmann::json* account = standin::PlayerData::FindAccount(root, id);
            ASSERT_NE(account, nullptr);
            std::optional<standin::PlayerData> data = standin::PlayerData::Load(*account);
            ASSERT_TRUE(data);
            change(*data);
            *account = data->Document();
        });
    }
    // The stand-in's open matches of the player (match id -> what find-match recorded).
    nlohmann::json OpenMatches() {
        standin::PlayerData player = StandinPlayer();
        return player.Side("matches");
    }

    // Analytics events from here on.
    std::shared_ptr<RecordingDestination> RecordAnalytics() {
        auto destination = std::make_shared<RecordingDestination>();
        TrackingManager::instance()->RegisterDestination(destination);
        return destination;
    }

    // Server-call spinner requests still open.
    static int SpinnerRequests() {
        const PopupFactory* factory = PopupFactory::instance();
        const LoadingPanel* panel = factory ? factory->loadingPanel.Get() : nullptr;
        return panel ? panel->neededCalls() : -1;
    }

    // The cached profile, as the managers change it in place.
    static GameProfile& CachedGame() {
        return *AzureOnlineManager::instance()->SDK()->userProfileCache()->gameProfile;
    }

    static std::vector<SimplePopupBehaviour*> AllSimplePopups() {
        return test_support::OpenPopups<SimplePopupBehaviour>();
    }

    std::shared_ptr<engine::ManualWallClock> testClock;
};

}  // namespace meta_test
