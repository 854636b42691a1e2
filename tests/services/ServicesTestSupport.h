#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "frame/prefs/PrefsTestSupport.h"
#include "frame/services/IPrivacyGate.h"
#include "match/MatchMetaLinks.h"
#include "match/MatchTestSupport.h"
#include "match/model/FreeKicksGameModeData.h"
#include "online/AzureSdk.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/RequestRecords.h"
#include "services/AttributionManager.h"
#include "services/ConsentManager.h"
#include "services/TrackingManager.h"
#include "services/kits/KitEventLog.h"
#include "support/FakeKits.h"
#include "support/FakeOnlineSession.h"
#include "support/JsonRecords.h"
#include "support/MadeObjects.h"
#include "support/RecordingDestination.h"
#include "support/TempFolder.h"

namespace services_test {

// The meta game as the match model reaches it, while it lives: a loadout of Male_Human with Ball_Comet.
class ScopedMatchLinks {
public:
    ScopedMatchLinks() {
        auto loadout = std::make_shared<Online::Server::Models::LoadoutModel>();
        loadout->characterId = "Male_Human";
        loadout->ballId = "Ball_Comet";
        links_->loadout = loadout;
        MatchMetaLinks::Install(links_);
    }
    ~ScopedMatchLinks() { MatchMetaLinks::Install(nullptr); }
    // Back in place after a manager hub has installed its own.
    void Reinstall() { MatchMetaLinks::Install(links_); }
    ScopedMatchLinks(const ScopedMatchLinks&) = delete;
    ScopedMatchLinks& operator=(const ScopedMatchLinks&) = delete;

private:
    std::shared_ptr<match_test::FakeMetaLinks> links_ = std::make_shared<match_test::FakeMetaLinks>();
};

// A match against the bot played round by round (the local player scoring in his first `goals` kicks, the
// bot in its first `against`) until the rules end it or five rounds are through. Needs the profile to own
// the loadout's character and the match links installed.
inline std::shared_ptr<FreeKicksGameModeData> PlayedMatch(Online::Server::Models::GameModeType mode,
                                                          std::optional<std::string> league, int goals,
                                                          int against) {
    auto match = std::make_shared<FreeKicksGameModeData>(mode, std::move(league));
    match->LoadOpponentFromServerResponse(match_test::BotReply().get());
    match->SetRandomFirstPlayer();
    for (int round = 1; round <= 5 && !match->IsGameFinished(); ++round) {
        match->RegisterResult(match_test::Kick(*match, match_test::Outcome(round <= goals)));
        if (!match->IsGameFinished())
            match->RegisterResult(match_test::Kick(*match, match_test::Outcome(round <= against)));
    }
    return match;
}

// The player's user properties arrive (or change) in the backend client's cache as a purchase reply brings
// them: the cache is replaced and its event raised.
inline void CacheUserProperties(AzureSdk& sdk,
                                const std::vector<std::pair<std::string, std::string>>& values) {
    nlohmann::ordered_json document = {{"id", "player-1"}, {"upd", nlohmann::ordered_json::object()}};
    for (const auto& [key, value] : values) document["upd"][key] = {{"v", value}};
    Online::Server::Models::ShopItemAdded reply;
    reply.userProperties = std::make_shared<nlohmann::ordered_json>(std::move(document));
    sdk.ProcessShopItemAddedResponse(reply);
}

// A privacy gate the test opens by hand; the player consents unless the test says otherwise.
class TestGate : public IPrivacyGate {
public:
    TestGate() { IPrivacyGate::SetInstance(this); }
    ~TestGate() override { IPrivacyGate::ClearInstance(this); }
    TestGate(const TestGate&) = delete;
    TestGate& operator=(const TestGate&) = delete;

    bool HasCompletedPrivacyChecks() const override { return open; }
    bool IsWaitingForPlayer() const override { return false; }
    PrivacyChoices Choices() const override { return open ? choices : PrivacyChoices{}; }

    // The player changes the choices on the privacy-options form.
    void Change(PrivacyChoices given) {
        choices = given;
        IPrivacyGate::OnChoicesChanged.NotifyAction();
    }

    bool open = false;
    PrivacyChoices choices = PrivacyChoices::Granted();
};

// The shipped fixture configuration, read once.
inline std::shared_ptr<Online::Server::Models::PublicGameConfig> FixtureConfig() {
    static const std::string text = test_support::ReadRepoFile("content/fixtures/config.json");
    return std::make_shared<Online::Server::Models::PublicGameConfig>(
        test_support::ReadOk<Online::Server::Models::PublicGameConfig>(text));
}

// The platform services on a hand-driven engine: preferences and a kit event log of the test's own, the
// recording fakes of the kits, a session holding a small profile ("player-1", session "session-1") and the
// fixture configuration when a test logs in, and a privacy gate the test opens.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Device::ResetForTesting();
        AttributionManager::ResetProcessStateForTesting();
        KitEventLog::SetFileForTesting(folder / "kit-events.jsonl");
    }

    void TearDown() override {
        made.DestroyAll();
        KitEventLog::SetFileForTesting("");
        AttributionManager::ResetProcessStateForTesting();
        engine::Device::ResetForTesting();
    }

    template <class T>
    T* Make(const std::string& name, const std::function<void(T&)>& setUp = nullptr) {
        return made.Make<T>(name, setUp);
    }

    // The consent manager past the accepted terms, the form's status and the player's answer (none: the form
    // is not touched), to the open gate.
    void PassConsent(ConsentManager::ConsentStatus status,
                     const std::function<void(test_support::FakeConsentKit&)>& answer) {
        engine::Preferences::SetInt(ConsentManager::TosKey, 1);
        kits.consent->statusAfterUpdate = status;
        Make<ConsentManager>("ConsentManager");
        harness.Step();
        if (answer) answer(*kits.consent);
        harness.StepFrames(3);
        ASSERT_TRUE(IPrivacyGate::IsOpen());
    }

    // The player is logged in and the configuration loaded.
    std::shared_ptr<Online::Server::Models::UserProfile> LogIn() {
        online.config = FixtureConfig();
        return online.LogIn();
    }
    Online::Server::Models::GameProfile& Game() { return *online.userProfile->gameProfile; }

    // A tracking manager with the recording destination, past its start-up.
    TrackingManager* MakeTracking() {
        auto* tracking = Make<TrackingManager>("TrackingManager");
        tracking->RegisterDestination(destination);
        gate.open = true;
        harness.Step();
        return tracking;
    }

    engine::testing::Harness harness;
    prefs_test::PrefsFolder prefs;
    test_support::TempFolder folder;
    test_support::FakeKits kits;
    test_support::FakeOnlineSession online;
    TestGate gate;
    std::shared_ptr<test_support::RecordingDestination> destination =
        std::make_shared<test_support::RecordingDestination>();
    test_support::MadeObjects made;
};

}  // namespace services_test
