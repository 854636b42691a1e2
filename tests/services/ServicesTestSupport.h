#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/testing/Harness.h"
#include "frame/prefs/PrefsTestSupport.h"
#include "frame/services/IPrivacyGate.h"
#include "online/models/GameConfigRecords.h"
#include "services/AttributionManager.h"
#include "services/TrackingManager.h"
#include "services/kits/KitEventLog.h"
#include "support/FakeKits.h"
#include "support/FakeOnlineSession.h"
#include "support/JsonRecords.h"
#include "support/MadeObjects.h"
#include "support/RecordingDestination.h"
#include "support/TempFolder.h"

namespace services_test {

// A privacy gate the test opens by hand.
class TestGate : public IPrivacyGate {
public:
    TestGate() { IPrivacyGate::SetInstance(this); }
    ~TestGate() override { IPrivacyGate::ClearInstance(this); }
    TestGate(const TestGate&) = delete;
    TestGate& operator=(const TestGate&) = delete;

    bool HasCompletedPrivacyChecks() const override { return open; }
    bool IsWaitingForPlayer() const override { return false; }

    bool open = false;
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
