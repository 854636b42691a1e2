#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/AnalyticsE2ESupport.h"
#include "engine/core/Log.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/SecureRandom.h"
#include "engine/platform/Device.h"
#include "engine/text/WallClock.h"
#include "frame/prefs/DeviceIdHelper.h"
#include "services/kits/DesktopAnalyticsKit.h"
#include "services/kits/DesktopEventStreamKit.h"
#include "services/mirelon/AnalyticsApiHost.h"

namespace boot_e2e {
namespace {

TEST_F(AnalyticsE2E, TheCollectorsAndTheWebApiReceiveTheSessionStartWithTheAccountIdAndNoKeyIsLogged) {
    engine::LogCapture log;
    ReachMenu();
    const std::string device = DeviceIdHelper::GetDeviceId();
    // The three lookups are lambdas because they must ask the server afresh on every poll; the
    // same calls then supply the records for the id checks.
    auto analyticsStart = [&] {
        return Find(Service::Analytics, device, [](const nlohmann::json& call) {
            return Named(call, "call", "LogEvent") && Named(call, "name", "session_start");
        });
    };
    auto streamStart = [&] {
        return Find(Service::EventStream, device,
                    [](const nlohmann::json& message) { return Named(message, "event", "session_start"); });
    };
    // The web API's records are looked up by application id, where the two collectors' are looked
    // up by device id.
    auto webStart = [&] {
        return Find(Service::WebApi, kWebAppId, [](const nlohmann::json& envelope) {
            return Named(envelope, "event_name", "session_start");
        });
    };
    // A fatal assert, so the field checks below never run on a null record.
    ASSERT_TRUE(RunTimedUntil(
        [&] { return !analyticsStart().is_null() && !streamStart().is_null() && !webStart().is_null(); },
        60));

    const std::string account = AccountId();
    // Both session_start events sent through the kits carry the account id in lower case, while
    // the web API and the identify message carry it unchanged.
    EXPECT_EQ(analyticsStart()["parameters"]["user_id"], Lower(account));
    EXPECT_EQ(streamStart()["properties"]["user_id"], Lower(account));
    EXPECT_EQ(webStart()["event_data"]["user_id"], account);
    const nlohmann::json identify = Find(Service::EventStream, device, [](const nlohmann::json& message) {
        return Named(message, "type", "identify");
    });
    EXPECT_EQ(identify["userId"], account);

    const std::string events = Read(KitEventLog::FilePath());
    // The third form is the key as HTTP Basic credentials with an empty password. A key "abc"
    // would appear as "YWJjOg==", which a search for the plain key would miss.
    for (const std::string& key :
         {std::string(kWriteKey), apiKey, engine::Base64::Encode(std::string(kWriteKey) + ":")}) {
        EXPECT_FALSE(log.Contains(key));
        EXPECT_EQ(events.find(key), std::string::npos);
    }
    EXPECT_FALSE(log.Contains("Authorization:"));
}

TEST_F(AnalyticsE2E, WithTheCollectorsFailingTheGameReachesTheMenuAndTheEventsStayQueued) {
    standin::Fault fault;
    fault.kind = standin::FaultKind::HtmlError;
    fault.count = 0;
    // The faults go in before the boot, so that no early upload can succeed and empty a queue.
    for (const std::string& path :
         {std::string("/collector/analytics/batch"), std::string("/collector/stream/v1/batch"),
          "/live/applications/" + std::string(kWebAppId) + "/events"})
        server->SetFault(path, fault);
    ReachMenu();
    // Long enough for every destination's uploads to be tried, and failed, a few times over.
    RunTimedUntil([] { return false; }, 60);
    ASSERT_TRUE(AtMenu());

    // The queues belong to the concrete desktop kits, so the casts give null if another
    // implementation is installed.
    const auto* analytics = dynamic_cast<const DesktopAnalyticsKit*>(&Kits::Analytics());
    const auto* stream = dynamic_cast<const DesktopEventStreamKit*>(&Kits::EventStream());
    ASSERT_NE(analytics, nullptr);
    ASSERT_NE(stream, nullptr);
    ASSERT_NE(stream->upload(), nullptr);
    EXPECT_GT(analytics->upload().Queued(), 0u);
    EXPECT_GT(stream->upload()->Queued(), 0u);
    const Mirelon::AnalyticsApiHost* host = Mirelon::AnalyticsApiHost::instance();
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->analyticsApi, nullptr);
    bool queued = false;
    // Each cached entry is JSON text. One without event_name reads as an empty string, and parsing
    // stops after the first match.
    for (const std::string& text : host->analyticsApi->eventCache())
        queued = queued || nlohmann::json::parse(text).value("event_name", "") == "session_start";
    EXPECT_TRUE(queued);
    EXPECT_TRUE(server->analytics().Batches().empty());
}

}  // namespace
}  // namespace boot_e2e
