/*
 * Follows a session from before the login to the point where the start-up managers are ready. The
 * tests run frames until the login, the configuration or the user properties have gone through,
 * then compare three views of the result: the session's caches, the requests the server saw and
 * the events analytics received. Later tests replace the session owner, vary the signed-in social
 * account, or hold back the terms or the attribution answer to see which steps wait. Services and
 * managers are made before StartSession, except where a late arrival is the point of the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Preferences.h"
#include "engine/ui/Label.h"
#include "frame/prefs/DeviceIdHelper.h"
#include "frame/ui/PopupQueueManager.h"
#include "frame/ui/ShowUserId.h"
#include "meta/competition/TournamentManager.h"
#include "meta/economy/BagsManager.h"
#include "meta/economy/InventoryManager.h"
#include "meta/economy/PurchaseManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/FTUEManager.h"
#include "meta/progress/MessagesManager.h"
#include "online/IOnlineCaches.h"
#include "online/session/SessionTestSupport.h"
#include "services/AdsManager.h"
#include "services/LocalNotificationsManager.h"
#include "support/FakeKits.h"
#include "support/FakeSignIn.h"

using namespace session_test;

namespace {

class LoginTest : public SessionTest {};

// Gives a pointer into the cached properties and not a copy, so it is good only as long as that
// cache lives. Null means either that no properties are held or that this name is not among them;
// callers check before they dereference.
const std::string* PropertyText(const AzureOnlineManager& online, const std::string& name) {
    const auto properties = online.UserPropertiesCache();
    if (!properties) return nullptr;
    auto it = properties->userPropertiesDict.find(name);
    return it == properties->userPropertiesDict.end() ? nullptr : &it->second._value;
}

TEST_F(LoginTest, NothingIsReadableBeforeTheLogin) {
    // The services are not made here, so the session stays before its login and the caches must
    // answer null instead of failing.
    StartSession();
    Run();
    EXPECT_EQ(online->UserProfile(), nullptr);
    EXPECT_EQ(online->GameProfile(), nullptr);
    EXPECT_EQ(online->Inventory(), nullptr);
    EXPECT_EQ(online->FtueProfile(), nullptr);
    EXPECT_EQ(online->GameConfig(), nullptr);
    EXPECT_EQ(online->CharacterConfig(), nullptr);
    EXPECT_EQ(online->BundlesConfig(), nullptr);
    EXPECT_EQ(online->UserPropertiesCache(), nullptr);
    // The client and the global access point exist before the login, unlike the player's data.
    EXPECT_NE(online->SDK(), nullptr);
    EXPECT_EQ(IOnlineCaches::Instance(), online);
}

TEST_F(LoginTest, SuccessFillsTheCachesTellsAnalyticsAndSendsTheUserProperties) {
    test_support::FakeKits kits;
    // Only `media_source` is expected to reach the server, as the Attribution property
    // "ad_network"; the `adset` entry must not matter.
    kits.attribution->conversionData = R"({"adset": "ignored", "media_source": "ad_network"})";
    MakeServices();
    Make<AttributionManager>("AttributionManager");
    StartSession();
    // Waits for both the configuration and the properties request, since having one does not mean
    // that the other is done. Settle then lets the reply reach the cache.
    ASSERT_TRUE(RunUntil([&] { return Configured() && Hits("/core/set-user-properties") == 1; }));
    Settle();

    const auto profile = online->UserProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->device_id, DeviceIdHelper::GetDeviceId());
    ASSERT_NE(online->GameProfile(), nullptr);
    EXPECT_EQ(online->GameProfile()->deviceLocation.locale, "pt");
    EXPECT_EQ(online->GameProfile()->deviceLocation.location, "BR");
    EXPECT_NE(online->Inventory(), nullptr);
    EXPECT_NE(online->FtueProfile(), nullptr);
    EXPECT_NE(online->CharacterConfig(), nullptr);
    // Compares pointers: the character and bundle configurations must be the very objects inside
    // the game configuration, not separate copies that could drift apart.
    EXPECT_EQ(online->CharacterConfig(), online->GameConfig()->charactersConfig);
    EXPECT_EQ(online->BundlesConfig(), online->GameConfig()->bundleConfig);
    EXPECT_EQ(Hits("/core/login"), 1u);

    // The account id, never the device id, identifies the player to analytics.
    EXPECT_EQ(destination->userIds, std::vector<std::string>{profile->azure_id});
    EXPECT_EQ(destination->Count("session_start"), 1);
    EXPECT_EQ(destination->Count("first_launch_android"), 1);
    // Goes through the events one by one, session_start included, to show that none was sent
    // without the account and session ids.
    for (const SeenEvent& event : destination->events) {
        EXPECT_EQ(event.userId, profile->azure_id) << event.name;
        EXPECT_EQ(event.sessionId, profile->sessionProfile.sessionId) << event.name;
    }
    EXPECT_EQ(Hits("/game/attribution-event-sent"), 1u);

    // The support label shows the account id; the device id, which logs into the account, never appears.
    engine::GameObject* labelObject = engine::GameObject::Create("user-id");
    auto* label = labelObject->AddComponent<engine::Label>();
    labelObject->AddComponent<ShowUserId>();
    // One frame lets the component write its text into the label.
    harness.Step();
    EXPECT_EQ(label->text(), profile->azure_id);
    EXPECT_EQ(label->text().find(DeviceIdHelper::GetDeviceId()), std::string::npos);

    // The server now holds what this device sent.
    ASSERT_NE(online->UserPropertiesCache(), nullptr);
    const std::vector<std::pair<std::string, std::string>> sent{{"Client_Version", "2.5.1"},
                                                                {"Device_Location", "BR"},
                                                                {"Device_Locale", "pt"},
                                                                {"Device_Platform", "Android"},
                                                                {"Attribution", "ad_network"}};
    for (const auto& [name, text] : sent) {
        const std::string* held = PropertyText(*online, name);
        ASSERT_NE(held, nullptr) << name;
        EXPECT_EQ(*held, text) << name;
    }
    EXPECT_TRUE(Popups().empty());
    EXPECT_FALSE(SpinnerShown());

    // The configuration is kept on disk for the next start, enciphered.
    std::vector<std::filesystem::path> cached;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "cache"))
        if (entry.path().extension() == ".dat") cached.push_back(entry.path());
    // Exactly one file: the download must be stored, and stored once.
    ASSERT_EQ(cached.size(), 1u);
    std::ifstream file(cached.front(), std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string stored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Without a lower bound on the size, an empty file would pass the search for plain text on the
    // next line.
    EXPECT_GT(stored.size(), 64u);
    EXPECT_EQ(stored.find("\"chc\""), std::string::npos);
}

TEST_F(LoginTest, ANewPlayerIsReportedOnceAndALaterLoginOfTheSameDeviceIsNot) {
    MakeServices();
    StartSession();
    ASSERT_TRUE(RunUntil([&] { return Configured(); }));
    // The loop below checks nothing if the event is absent, so its presence is asserted first.
    ASSERT_EQ(destination->Count("ftue_event"), 1);
    for (const SeenEvent& event : destination->events) {
        if (event.name != "ftue_event") continue;
        EXPECT_EQ(event.type, EventType::ftue);
        EXPECT_EQ(event.ftueStep, "first_login");
        EXPECT_EQ(event.ftueState, "completed");
    }
    const std::string firstAccount = online->UserProfile()->azure_id;

    // What the rebuilt first scene does after a soft reboot: a new session owner with a new client.
    const std::shared_ptr<AzureSdk> firstClient = online->SDK();
    engine::DestroyImmediate(online->gameObject());
    online = nullptr;
    // The destroyed owner must take itself off the global access point, or others would reach a
    // dead object.
    EXPECT_EQ(IOnlineCaches::Instance(), nullptr);
    StartSession();
    EXPECT_NE(online->SDK(), firstClient);
    ASSERT_TRUE(RunUntil([&] { return Configured(); }));
    EXPECT_EQ(online->UserProfile()->azure_id, firstAccount);
    // The counts run over both sessions: the first-login event stays at 1 while session_start goes
    // from 1 to 2.
    EXPECT_EQ(destination->Count("ftue_event"), 1);
    EXPECT_EQ(destination->Count("session_start"), 2);
    // Already in the account's sent list: reported once per account.
    EXPECT_EQ(destination->Count("first_launch_android"), 1);
}

TEST_F(LoginTest, ASignedInSocialAccountGoesWithTheLogin) {
    struct Case {
        const char* name;
        const char* snsId;  // null: nobody signed in
    };
    client_test::Recorder recorder;
    // Records the login body and then refuses it. The request is all this test needs, and the
    // refusal keeps the start-up from going further.
    server->Handle("POST", "/core/login", [&recorder](const standin::ApiRequest& request) {
        recorder.Add(request);
        return standin::ApiReply::Error(standin::ResultCode::ServerMaintenance, "later", 503);
    });
    // The recorder is shared by both cases, so each waits for one login more than before: the
    // first for 1, the second for 2.
    std::size_t logins = 0;
    for (const Case& c : {Case{"signed in", "g-4711"}, Case{"signed out", nullptr}}) {
        SCOPED_TRACE(c.name);
        MakeServices();
        if (c.snsId) {
            sns->platformSns = Make<test_support::FakePlatformSns>(
                "Provider", [&c](test_support::FakePlatformSns& provider) { provider.answer = c.snsId; });
            // Signing in comes before StartSession, so the account is known when the login body is
            // put together.
            sns->SignInSns();
        }
        StartSession();
        ASSERT_TRUE(RunUntil([&] { return recorder.Count() == logins + 1; }));
        ++logins;
        const nlohmann::json body = recorder.Last().json;
        EXPECT_EQ(body.value("did", ""), DeviceIdHelper::GetDeviceId());
        EXPECT_EQ(body["ldl"]["lang"], "pt");
        EXPECT_EQ(body["ldl"]["loc"], "BR");
        if (c.snsId) {
            ASSERT_TRUE(body.contains("sns"));
            EXPECT_EQ(body["sns"]["id"], c.snsId);
            EXPECT_EQ(body["sns"]["sns"], "GoogleId");
        } else {
            // Nobody signed in may be written as an absent field or as null; both are accepted.
            EXPECT_TRUE(!body.contains("sns") || body["sns"].is_null());
        }
        // Finishes open work, then removes the session owner and the objects made for this case.
        // Otherwise the signed-in provider could carry over into the signed-out case.
        Settle();
        engine::DestroyImmediate(online->gameObject());
        online = nullptr;
        made.DestroyAll();
    }
}

TEST_F(LoginTest, WithoutTheTermsAcceptedThereIsNoLoginAndNoErrorHoweverLongItTakes) {
    MakeServices(/*acceptTerms=*/false);
    StartSession();
    Frames(60 * 20, 0.5f);  // ten minutes of frames
    Settle();
    EXPECT_EQ(Hits("/core/login"), 0u);
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(reboots, 0);

    // Accepting later goes on as usual.
    engine::Preferences::SetInt(ConsentManager::TosKey, 1);
    EXPECT_TRUE(RunUntil([&] { return Configured(); }));
    EXPECT_TRUE(Popups().empty());
}

TEST_F(LoginTest, WhenTheAttributionServiceNeverAnswersThePropertiesWaitButTheConfigurationDoesNot) {
    MakeServices();
    StartSession();
    ASSERT_TRUE(RunUntil([&] { return Configured(); }));
    // Ten simulated minutes without an attribution manager: the properties are still held back
    // although the configuration arrived long ago.
    Frames(600, 1.0f);
    Settle();
    EXPECT_EQ(Hits("/core/set-user-properties"), 0u);

    // A late answer without data sends the properties without an attribution.
    Make<AttributionManager>("AttributionManager");
    ASSERT_TRUE(RunUntil([&] { return Hits("/core/set-user-properties") == 1; }));
    Settle();
    // The fixture player's earlier attribution stays as the server had it.
    ASSERT_NE(PropertyText(*online, "Device_Platform"), nullptr);
    EXPECT_EQ(*PropertyText(*online, "Device_Platform"), "Android");
    ASSERT_NE(PropertyText(*online, "Attribution"), nullptr);
    EXPECT_EQ(*PropertyText(*online, "Attribution"), "organic");
}

// The whole first scene: every readiness flag the splash waits for comes true, in an order it can follow.
TEST_F(LoginTest, TheStartUpManagersBecomeReadyAfterTheSession) {
    MakeServices();
    Make<AttributionManager>("AttributionManager");
    Make<AdsManager>("AdsManager");
    Make<LocalNotificationsManager>("LocalNotificationsManager");
    Make<PopupQueueManager>("PopupQueueManager");
    auto* host = Make<GameplayManagerHost>("GameplayManagerHost");
    auto* ftue = Make<FTUEManager>("FTUEManager");
    auto* inventory = Make<InventoryManager>("InventoryManager");
    auto* messages = Make<MessagesManager>("MessagesManager");
    auto* purchases = Make<PurchaseManager>("PurchaseManager");
    StartSession();

    // These flags record the order of events. At the end all the states are true, so the order can
    // be seen only while the wait goes on; `|=` keeps a single wrong moment from being overwritten
    // by later good ones.
    bool hubBeforeConfiguration = false;
    bool initializedBeforeReady = false;
    ASSERT_TRUE(RunUntil([&] {
        hubBeforeConfiguration |= host->IsReady() && !Configured();
        initializedBeforeReady |= host->IsInitialized() && !host->IsReady();
        return host->IsInitialized() && ftue->IsReady() && inventory->IsReady() && messages->IsLoaded() &&
               purchases->IsLoaded();
    }));
    EXPECT_FALSE(hubBeforeConfiguration);
    EXPECT_FALSE(initializedBeforeReady);
    ASSERT_NE(host->BagsManager(), nullptr);
    EXPECT_EQ(host->BagsManager()->BagBeingBought(), nullptr);
    // The stand-in's calendar always runs a tournament: once the tournaments are in, one is current.
    const TournamentManager* tournaments = host->TournamentManager();
    // The wait above does not include the tournaments, so they may still be loading here. A
    // current one is required only once they are loaded.
    EXPECT_TRUE(!tournaments->IsLoaded() || tournaments->CurrentTournament() != nullptr);
    // The fixture player has played the intro match: the menu comes next.
    EXPECT_FALSE(ftue->ShouldPlayIntroMatch());
    EXPECT_FALSE(host->ShouldPlayIntroMatch());
    const auto& held = online->Inventory()->currenciesDict;
    // Guards the use of `begin()` below, which an empty dictionary would make invalid.
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(inventory->GetCurrentAmount(held.begin()->first), held.begin()->second.value);
    // A currency the player does not hold counts as 0 and is not an error.
    EXPECT_EQ(inventory->GetCurrentAmount("Currency_Nobody_Has"), 0);
    EXPECT_TRUE(Popups().empty());
}

}  // namespace
