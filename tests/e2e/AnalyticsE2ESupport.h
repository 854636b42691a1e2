#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/BootE2ESupport.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/SecureRandom.h"
#include "engine/platform/Device.h"
#include "engine/text/Ascii.h"
#include "engine/text/WallClock.h"

namespace boot_e2e {

using Service = standin::AnalyticsCollectors::Service;

constexpr const char* kAnalyticsAppId = "7d1e2f3a-4b5c-4d6e-8f90-a1b2c3d4e5f6";
constexpr const char* kWriteKey = "Zq8Lm2Xp5Rt7Vw1Yb4Nc6Hd9Jk3";
constexpr const char* kWebAppId = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";

// A headless boot with the three analytics destinations pointed at the stand-in's collectors and web API,
// as the game does when it starts its stand-in in-process.
class AnalyticsE2E : public BootE2E {
protected:
    void SetUp() override {
        apiKey = engine::Base64::Encode(engine::SecureRandom::Bytes(64));
        analyticsKeys = {kAnalyticsAppId, kWriteKey, kWebAppId, apiKey};
        BootE2E::SetUp();
        Kits::InstallDesktop(CollectorSettings(KitSettings::ConsentRequirement::No));
    }
    // The kits pointed at the stand-in's collectors and web API, the consent form required as given.
    KitSettings CollectorSettings(KitSettings::ConsentRequirement consent) const {
        KitSettings kits;
        kits.consentRequired = consent;
        kits.analyticsAppId = kAnalyticsAppId;
        kits.analyticsCollectorUrl = server->BaseUrl() + "/collector/analytics/batch";
        kits.eventStreamWriteKey = kWriteKey;
        kits.eventStreamDataPlaneUrl = server->BaseUrl() + "/collector/stream";
        kits.eventStreamControlPlaneUrl = server->BaseUrl() + "/collector/stream";
        kits.analyticsApiHost = "127.0.0.1:" + std::to_string(server->port());
        kits.analyticsApiAppId = kWebAppId;
        kits.analyticsApiKey = apiKey;
        return kits;
    }

    // To the menu, with the resume the platform raises once the first scene is up. From there the test
    // moves the wall clock, which the web client's uploads follow.
    void ReachMenu() {
        Launch();
        Run();
        engine::Device::RaisePause(false);
        ASSERT_TRUE(RunUntil([&] { return AtMenu(); }));
        engine::WallClock::Set(wallClock);
    }
    // Half-second frames, the wall clock keeping pace, until the condition holds or the frames run out.
    bool RunTimedUntil(const std::function<bool()>& condition, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            wallClock->Advance(engine::TimeSpan::FromSeconds(0.5));
            Run(0.5f);
        }
        return condition();
    }
    static std::string AccountId() { return AzureOnlineManager::instance()->UserProfile()->azure_id; }
    static bool Named(const nlohmann::json& entry, const char* key, const std::string& name) {
        return entry.is_object() && entry.value(key, "") == name;
    }
    // The first entry received by that service for that device that passes the test, or null.
    nlohmann::json Find(Service service, const std::string& device,
                        const std::function<bool(const nlohmann::json&)>& test) const {
        for (const nlohmann::json& entry : server->analytics().Received(service, device))
            if (test(entry)) return entry;
        return nullptr;
    }
    static std::string Lower(std::string text) {
        for (char& c : text) c = engine::Ascii::ToLower(c);
        return text;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string apiKey;
    std::shared_ptr<engine::ManualWallClock> wallClock =
        std::make_shared<engine::ManualWallClock>(engine::DateTime::UtcNow());
};

}  // namespace boot_e2e
