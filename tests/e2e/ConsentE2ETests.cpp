#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "e2e/AnalyticsE2ESupport.h"
#include "engine/platform/Preferences.h"
#include "frame/prefs/DeviceIdHelper.h"
#include "frame/prefs/PrefsTestSupport.h"
#include "frame/ui/GenericPopupBehavior.h"
#include "services/TrackingManager.h"
#include "services/kits/DesktopConsentFormKit.h"
#include "services/kits/KitContent.h"
#include "support/OpenPopups.h"

namespace boot_e2e {
namespace {

// The kit calls that hand the player's data to a service. Without the player's consent none of them may
// reach the kit log unless the kit marks it dropped, and no collector may receive anything.
const std::set<std::pair<std::string, std::string>> kDataCalls{{"analytics", "LogEvent"},
                                                               {"analytics", "SetUserId"},
                                                               {"analytics", "SetUserProperty"},
                                                               {"event-stream", "PutAnonymousId"},
                                                               {"event-stream", "Identify"},
                                                               {"event-stream", "Track"},
                                                               {"event-stream", "Screen"},
                                                               {"attribution", "SetCustomerUserId"},
                                                               {"attribution", "SendEvent"},
                                                               {"attribution", "LogAdRevenue"},
                                                               {"attribution", "onConversionDataSuccess"},
                                                               {"social", "LogAppEvent"},
                                                               {"ads", "SetUserId"}};

// What the consent allows, kit by kit: the flags each kit is given and whether anything is collected.
struct Allowed {
    bool collects;
    std::string analyticsStorage;  // the analytics kit's four flags: "granted" or "denied"
    // The attribution kit's consent for data usage and ad personalisation; none where no consent is needed
    // (the player is then not subject to the regulation and no consent is given either way).
    std::optional<bool> attributionConsent;
    bool socialCollection;  // automatic app events and advertiser ids
    bool personalisedAds;
};
const Allowed kNotRequired{true, "granted", std::nullopt, true, true};
const Allowed kConsented{true, "granted", true, true, true};
const Allowed kRefused{false, "denied", false, false, false};

// The whole game on the desktop kits against the stand-in's collectors, with the consent form required by
// the device's region. The form is answered, and PRIVACY CHOICES reached, by taps through the input.
class ConsentE2E : public AnalyticsE2E {
protected:
    void SetUp() override {
        AnalyticsE2E::SetUp();
        Kits::InstallDesktop(CollectorSettings(KitSettings::ConsentRequirement::Auto));
        server->SetRequestObserver([this](const standin::ApiRequest& request) {
            if (const auto auth = request.Header("auth"); auth && !auth->empty()) tokens.insert(*auth);
        });
    }
    void TearDown() override {
        if (server) server->SetRequestObserver(nullptr);
        AnalyticsE2E::TearDown();
    }

    // The first scene up and the platform's resume, in the given region.
    void LaunchIn(const std::string& region) {
        engine::Device::SetRegion(region);
        engine::WallClock::Set(wallClock);
        Launch();
        Run();
        engine::Device::RaisePause(false);
    }
    // A first launch where the form is required, a background trip while it waits, the player's answer and
    // the way to the menu.
    void FirstLaunchAnswered(const std::string& region, bool consent) {
        LaunchIn(region);
        ASSERT_TRUE(RunUntil([] { return Form() != nullptr; }, 120));
        BackgroundTrip();
        Answer(consent);
        ASSERT_TRUE(RunUntil([&] { return AtMenu(); }));
    }
    static GenericPopupBehavior* Form() {
        const auto forms = test_support::OpenPopups<GenericPopupBehavior>();
        return forms.empty() ? nullptr : forms.front();
    }
    // The player taps one of the consent form's answers.
    void Answer(bool consent) {
        ASSERT_TRUE(RunUntil([] { return Form() != nullptr; }, 120)) << "no consent form";
        Frames(60);  // the answers are held back for a moment after the form shows
        Run();
        GenericPopupBehavior* form = Form();
        Tap((consent ? form->yesAction : form->noAction)->gameObject());
        ASSERT_TRUE(RunUntil([] { return Form() == nullptr; }, 60));
    }
    // A background trip while the game waits: the pause and the resume the platform raises.
    void BackgroundTrip() {
        engine::Device::RaisePause(true);
        Run();
        engine::Device::RaisePause(false);
        Run();
    }
    void Seconds(int seconds) {
        RunTimedUntil([] { return false; }, seconds * 2);
    }

    // The first active object of that name under the menu, breadth first.
    static engine::GameObject* OnScreen(const std::string& name) {
        engine::GameObject* root = engine::GameObject::Find("MenuUI");
        std::vector<engine::Transform*> open{root ? root->transform() : nullptr};
        for (std::size_t i = 0; i < open.size(); ++i) {
            engine::Transform* at = open[i];
            if (at == nullptr || !at->gameObject()->activeInHierarchy()) continue;
            if (at->gameObject()->name() == name && i > 0) return at->gameObject();
            for (engine::Transform* child : at->children()) open.push_back(child);
        }
        return nullptr;
    }
    void TapOnScreen(const std::string& name) {
        ASSERT_TRUE(RunUntil([&] { return OnScreen(name) != nullptr; }, 300)) << name << " is not on screen";
        Frames(40);  // the panel's way in
        Run();
        Tap(OnScreen(name));
        Frames(10);
        Run();
    }

    std::vector<nlohmann::json> KitLog() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(KitEventLog::FilePath());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    std::size_t Batches() const { return server->analytics().Batches().size(); }
    static bool Dropped(const nlohmann::json& line) { return line.contains("dropped"); }
    static bool Is(const nlohmann::json& line, const char* kit, const char* call) {
        return line.value("kit", "") == kit && line.value("call", "") == call;
    }
    // The last line of that call from `from` on, or null.
    static nlohmann::json Last(const std::vector<nlohmann::json>& lines, std::size_t from, const char* kit,
                               const char* call) {
        nlohmann::json found;
        for (std::size_t i = from; i < lines.size(); ++i)
            if (Is(lines[i], kit, call)) found = lines[i];
        return found;
    }
    // Where the player's answer was logged, the first from `from` on; the end of the log without one.
    static std::size_t AnswerLine(const std::vector<nlohmann::json>& lines, std::size_t from = 0) {
        for (std::size_t i = from; i < lines.size(); ++i)
            if (Is(lines[i], "consent", "FormAnswered")) return i;
        return lines.size();
    }

    // The kit log from `from` on against what the consent allows.
    void ExpectLogged(const std::vector<nlohmann::json>& lines, std::size_t from, const Allowed& allowed) {
        std::size_t collected = 0;
        for (std::size_t i = from; i < lines.size(); ++i) {
            const nlohmann::json& line = lines[i];
            if (!kDataCalls.contains({line.value("kit", ""), line.value("call", "")}) || Dropped(line))
                continue;
            ++collected;
            if (!allowed.collects) ADD_FAILURE() << "collected against a refusal: " << line.dump();
        }
        if (allowed.collects) {
            EXPECT_GT(collected, 0u) << "a consenting player's game is measured";
        }
        const nlohmann::json analytics = Last(lines, from, "analytics", "SetConsent");
        ASSERT_FALSE(analytics.is_null()) << "the analytics kit got no consent flags";
        for (const char* flag : {"analytics_storage", "ad_personalization", "ad_storage", "ad_user_data"})
            EXPECT_EQ(analytics["consent"].value(flag, ""), allowed.analyticsStorage) << flag;
        const nlohmann::json attribution = Last(lines, from, "attribution", "SetConsentData");
        ASSERT_FALSE(attribution.is_null()) << "the attribution kit got no consent data";
        EXPECT_EQ(attribution["isUserSubjectToGDPR"], allowed.attributionConsent.has_value());
        const nlohmann::json consent =
            allowed.attributionConsent ? nlohmann::json(*allowed.attributionConsent) : nlohmann::json();
        EXPECT_EQ(attribution["hasConsentForDataUsage"], consent);
        EXPECT_EQ(attribution["hasConsentForAdsPersonalization"], consent);
        for (const char* call : {"SetAutoLogAppEventsEnabled", "SetAdvertiserIDCollectionEnabled"}) {
            const nlohmann::json social = Last(lines, from, "social", call);
            ASSERT_FALSE(social.is_null()) << call;
            EXPECT_EQ(social["enabled"], allowed.socialCollection) << call;
        }
        const nlohmann::json ads = Last(lines, from, "ads", "SetConsent");
        ASSERT_FALSE(ads.is_null()) << "the ad service got no consent";
        EXPECT_EQ(ads["personalisedAds"], allowed.personalisedAds);
    }
    // No account, session or device id and no token anywhere in the whole log, in any case.
    void ExpectNoIdsInTheLog() {
        std::ifstream in(KitEventLog::FilePath());
        std::string text(std::istreambuf_iterator<char>(in), {});
        text = Lower(text);
        std::vector<std::string> secrets(tokens.begin(), tokens.end());
        secrets.push_back(DeviceIdHelper::GetDeviceId());
        if (const AzureOnlineManager* online = AzureOnlineManager::instance()) {
            if (const auto profile = online->UserProfile()) {
                secrets.push_back(profile->azure_id);
                secrets.push_back(profile->sessionProfile.sessionId);
            }
        }
        ASSERT_GE(secrets.size(), 3u) << "the run never signed in";
        for (const std::string& secret : secrets) {
            ASSERT_FALSE(secret.empty());
            EXPECT_EQ(text.find(Lower(secret)), std::string::npos) << "the kit log holds " << secret;
        }
    }
    // Every event that went to a collector, by service.
    bool Uploaded(Service service, const std::string& key, const std::string& value) const {
        for (const std::string& device : server->analytics().Devices(service))
            for (const nlohmann::json& entry : server->analytics().Received(service, device))
                if (entry.value(key, "") == value) return true;
        return false;
    }

    // A new process: the process-wide state and the kits made afresh, the preferences read back from their
    // file, and the first scene built again.
    void Relaunch() {
        engine::Preferences::Save();
        ResetServicesProcessState();
        Kits::InstallDesktop(CollectorSettings(KitSettings::ConsentRequirement::Auto));
        prefs_test::PrefsFolder::Relaunch();
        const int boots = bootBuilds;
        GlobalCallbacks::OnRebootGame.NotifyAction();
        ASSERT_TRUE(RunUntil([&] { return bootBuilds > boots && AtMenu(); }));
    }

    std::set<std::string> tokens;
};

TEST_F(ConsentE2E, AcceptedInAListedRegionEveryServiceMeasuresAndWhatCameBeforeTheAnswerArrives) {
    FirstLaunchAnswered("DE", true);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunTimedUntil(
        [&] {
            return Uploaded(Service::Analytics, "name", "session_start") &&
                   Uploaded(Service::EventStream, "event", "session_start") &&
                   Uploaded(Service::WebApi, "event_name", "session_start");
        },
        60));
    EXPECT_TRUE(Uploaded(Service::Analytics, "name", "app_pause_user"))
        << "the pause raised while the form was up arrives after the consent";
    const std::vector<nlohmann::json> lines = KitLog();
    ExpectLogged(lines, AnswerLine(lines), kConsented);
    ExpectNoIdsInTheLog();
}

TEST_F(ConsentE2E, RefusedAtFirstLaunchInAListedRegionNothingIsCollectedOrSentAndASoftRebootKeepsIt) {
    FirstLaunchAnswered("FR", false);
    if (HasFatalFailure()) return;
    Seconds(40);
    EXPECT_EQ(Batches(), 0u) << "no collector receives anything";
    EXPECT_EQ(Hits("/core/login"), 1u) << "the game itself goes on";
    std::vector<nlohmann::json> lines = KitLog();
    ExpectLogged(lines, 0, kRefused);

    const int boots = bootBuilds;
    GlobalCallbacks::OnRebootGame.NotifyAction();
    ASSERT_TRUE(RunUntil([&] { return bootBuilds > boots && AtMenu(); }));
    EXPECT_EQ(Form(), nullptr) << "the player is not asked again";
    Seconds(20);
    EXPECT_EQ(Batches(), 0u);
    lines = KitLog();
    ExpectLogged(lines, 0, kRefused);
    ExpectNoIdsInTheLog();
}

TEST_F(ConsentE2E, RefusedLaterThroughPrivacyChoicesOutsideAListedRegionItStopsAtOnceAndHoldsAfterARelaunch) {
    LaunchIn("US");
    ASSERT_TRUE(RunUntil([&] { return AtMenu(); }));
    EXPECT_EQ(Form(), nullptr) << "no form is required here";
    ASSERT_TRUE(RunTimedUntil([&] { return Uploaded(Service::Analytics, "name", "session_start"); }, 60));
    std::vector<nlohmann::json> lines = KitLog();
    ExpectLogged(lines, 0, kNotRequired);

    // Options > LEGAL > PRIVACY CHOICES, and the refusal, all by taps.
    if (OnScreen("LegalButton") == nullptr) TapOnScreen("OptionsButton");
    TapOnScreen("LegalButton");
    TapOnScreen("ConsentButton");
    Answer(false);
    Settle();
    const std::size_t batches = Batches();
    Seconds(40);
    EXPECT_EQ(Batches(), batches) << "nothing is sent once the player has refused";
    lines = KitLog();
    const std::size_t refusal = AnswerLine(lines);
    ASSERT_LT(refusal, lines.size());
    EXPECT_EQ(lines[refusal]["answer"], "refusal");
    ExpectLogged(lines, refusal, kRefused);
    EXPECT_EQ(engine::Preferences::GetInt(DesktopConsentFormKit::AnswerKey, -1), 0);

    Relaunch();
    EXPECT_EQ(Form(), nullptr);
    Seconds(40);
    EXPECT_EQ(Batches(), batches) << "the refusal holds after the relaunch";
    lines = KitLog();
    std::size_t relaunched = lines.size();
    for (std::size_t i = refusal; i < lines.size(); ++i)
        if (Is(lines[i], "consent", "RequestConsentInfoUpdate")) relaunched = i;
    ASSERT_LT(relaunched, lines.size());
    EXPECT_EQ(lines[relaunched]["status"], "obtained") << "the region check keeps the stored answer";
    ExpectLogged(lines, relaunched, kRefused);
    ExpectNoIdsInTheLog();
}

TEST_F(ConsentE2E, WhileTheFormIsUnansweredNoOutsideServiceHearsAnythingAndNothingIsSent) {
    LaunchIn("DE");
    ASSERT_TRUE(RunUntil([] { return Form() != nullptr; }, 120));
    for (int i = 0; i < 5; ++i) {
        BackgroundTrip();
        Seconds(60);
    }
    ASSERT_NE(Form(), nullptr) << "five minutes later the form still waits";
    EXPECT_EQ(Batches(), 0u);
    EXPECT_EQ(Hits("/core/login"), 0u);
    // The device's own notification scheduler reaches no outside service; every other kit waits.
    std::set<std::string> kits;
    for (const nlohmann::json& line : KitLog()) kits.insert(line.value("kit", ""));
    EXPECT_EQ(kits, (std::set<std::string>{"consent", "local-notifications"}))
        << "no other kit is called before the answer";
    const TrackingManager* tracking = TrackingManager::instance();
    ASSERT_NE(tracking, nullptr);
    EXPECT_EQ(tracking->HeldEventCount(), 10u) << "five pauses and five resumes, held";
    EXPECT_LE(tracking->HeldEventCount(),
              static_cast<std::size_t>(KitContent::Shipped().trackingHeldEventsMax));
}

}  // namespace
}  // namespace boot_e2e
