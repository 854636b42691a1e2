/*
 * Drives AdsManager through rewarded watches, start-up, reboot, consent changes and impression
 * reports, and checks both what reaches the caller and what reaches the ad, analytics and
 * attribution services. Most tests use recording kits: the fixture brings the manager up, a watch
 * asks for a show, the test raises the service's events by hand, and game time is then stepped so
 * that the answer can arrive in results. The last group puts the desktop's dummy ad in place of
 * the recording ad kit, so loading and countdown run on the engine clock. The manager keeps some
 * state for the whole process, which is why it is reset around every test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/platform/Device.h"
#include "frame/services/IRewardedAds.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/LoadingPanel.h"
#include "frame/ui/PopupFactory.h"
#include "scenes/UiTemplates.h"
#include "services/AdsManager.h"
#include "services/ServicesTestSupport.h"
#include "services/kits/DesktopAdMediationKit.h"
#include "services/kits/KitContent.h"

namespace {

using namespace services_test;

class AdsTest : public ServicesTest {
protected:
    // Process state is reset before any manager exists, so a service start remembered from an
    // earlier test cannot suppress this one's. The templates have to be registered before the
    // popup factory can be instantiated from one.
    void SetUp() override {
        ServicesTest::SetUp();
        AdsManager::ResetProcessStateForTesting();
        scenes::RegisterUiTemplates();
        factory = engine::Templates::Instantiate(scenes::kPopupFactoryTemplate)->GetComponent<PopupFactory>();
    }
    // Objects made by the test go first, while the factory whose spinner they use is still alive.
    // The factory was not created through Make, so it is destroyed separately, and the base
    // fixture is taken down last.
    void TearDown() override {
        made.DestroyAll();
        if (factory) engine::DestroyImmediate(factory->gameObject());
        AdsManager::ResetProcessStateForTesting();
        ServicesTest::TearDown();
    }

    // The manager past its start-up: privacy checks done, analytics there, the player logged in.
    AdsManager* StartedAds() {
        // Player and analytics are in place before the manager is made, so a single frame is
        // enough for it to start. Callers can watch an ad as soon as this returns.
        LogIn();
        MakeTracking();
        AdsManager* ads = Make<AdsManager>("AdsManager");
        harness.Step();
        return ads;
    }
    // Steps whole frames until at least the given time has passed; zero seconds steps none. The
    // small slack absorbs float error in the running sum: 0.3 s at 0.02 s per frame gives 15
    // frames and not a sixteenth.
    void Run(float seconds, float dt = 0.02f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) harness.Step(dt);
    }

    // Watches once; every answer is kept.
    void Watch(AdsManager& ads) {
        // Answers are appended, never overwritten, so a callback that came twice would show up as
        // a second entry. The lambda holds the fixture itself, which must outlive the watch.
        ads.WatchRewardedAd([this](const WatchRewardedAdResult& result) { results.push_back(result); });
    }
    // Reads the panel's count of requests rather than its visibility, so an unbalanced show or
    // hide is noticed: 1 during a watch, 0 once it has ended.
    int PendingSpinnerRequests() const { return factory->loadingPanel->neededCalls(); }

    PopupFactory* factory = nullptr;
    std::vector<WatchRewardedAdResult> results;
};

// ---- One watch, from request to result ----

enum class Step { Open, Reward, Close, Fail };
// One scripted watch and its expected answer. For a successful case the error is the empty string,
// and the test body then also compares the ad's details.
struct WatchCase {
    const char* name;
    // The service's events, each followed by that many seconds of game time.
    std::vector<std::pair<Step, float>> events;
    bool success;
    const char* error;
};

// GoogleTest finds this through the namespace of WatchCase and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const WatchCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base next to the one AdsTest already has.
class WatchTable : public AdsTest, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(WatchTable, EndsInOneCallbackWithTheSpinnerHidden) {
    const WatchCase& c = GetParam();
    AdsManager* ads = StartedAds();
    Watch(*ads);
    EXPECT_EQ(PendingSpinnerRequests(), 1);
    EXPECT_TRUE(factory->loadingPanel->IsActive()) << "shown at once";
    // The show request goes out inside the watch call, before any frame is stepped. The events
    // below mean nothing without it, hence the assertion that stops the test.
    ASSERT_EQ(kits.ads->shownPlacements, std::vector<std::string>{"Item_Store"});
    for (const auto& [step, wait] : c.events) {
        switch (step) {
            case Step::Open:
                kits.ads->Open();
                break;
            case Step::Reward:
                kits.ads->Reward();
                break;
            case Step::Close:
                kits.ads->Close();
                break;
            case Step::Fail:
                // The service's own text is handed on unchanged as the result's error, so it has
                // to match the one in the ShowFailure case.
                kits.ads->FailShow("no fill");
                break;
        }
        Run(wait);
    }
    // A further second lets a delayed answer arrive and would also expose a second callback, for
    // instance from a reward that comes after the watch was already cancelled.
    Run(1.0f);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].success, c.success);
    EXPECT_EQ(results[0].error, c.error);
    if (c.success) {
        EXPECT_EQ(results[0].adUnit, "unit-7");
        EXPECT_EQ(results[0].adInstanceId, "instance-3");
        EXPECT_EQ(results[0].adInstanceName, "Network X");
        EXPECT_EQ(results[0].adPlacement, "Item_Store");
        // The id is generated for each show, so it is compared with what the kit was given and not
        // with a constant. The lookup throws, failing the test, if no ad_id was sent.
        EXPECT_EQ(results[0].customAdId, kits.ads->serverParameters.at("ad_id"))
            << "the id sent with the show";
        EXPECT_EQ(results[0].customAdId.size(), 36u);
    }
    EXPECT_EQ(PendingSpinnerRequests(), 0);
    EXPECT_EQ(ads->rewardedAd()->playState, AdsManager::RewardedAds::PlayState::NotPlaying);
}

// The two orders of close and reward matter most. A wait of 0.09 s becomes five frames, 0.1 s of
// game time, and the reward still counts. A wait of 0.4 s is twenty frames, by which time the
// watch has ended as cancelled and the reward changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, WatchTable,
    ::testing::Values(
        WatchCase{
            "RewardBeforeClose", {{Step::Open, 1.0f}, {Step::Reward, 0.3f}, {Step::Close, 0.0f}}, true, ""},
        WatchCase{"CloseThenRewardWithinATenth",
                  {{Step::Open, 1.0f}, {Step::Close, 0.09f}, {Step::Reward, 0.0f}},
                  true,
                  ""},
        WatchCase{"RewardTooLongAfterTheClose",
                  {{Step::Open, 1.0f}, {Step::Close, 0.4f}, {Step::Reward, 0.0f}},
                  false,
                  "Ad cancelled"},
        WatchCase{"CloseWithoutReward", {{Step::Open, 1.0f}, {Step::Close, 0.0f}}, false, "Ad cancelled"},
        WatchCase{"ShowFailure", {{Step::Fail, 0.0f}}, false, "no fill"}),
    [](const ::testing::TestParamInfo<WatchCase>& info) { return std::string(info.param.name); });

TEST_F(AdsTest, AfterAShowFailureTheNextWatchStartsAtOnce) {
    AdsManager* ads = StartedAds();
    Watch(*ads);
    kits.ads->FailShow("timeout");
    // The failure reaches the caller only as game time passes, so the second watch is not
    // requested until the first has answered.
    Run(0.3f);
    ASSERT_EQ(results.size(), 1u);
    Watch(*ads);
    EXPECT_EQ(kits.ads->shownPlacements.size(), 2u) << "the rewarded object is free again";
    kits.ads->Open();
    kits.ads->Reward();
    kits.ads->Close();
    Run(0.3f);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[1].success);
}

TEST_F(AdsTest, ARefusedRequestAnswersAtOnceAndHidesTheSpinner) {
    AdsManager* ads = StartedAds();
    // Switched off after start-up, so the refusal comes from the service having no ad and not from
    // a manager that is not ready.
    kits.ads->available = false;
    EXPECT_FALSE(ads->IsRewardedAdAvailable());
    Watch(*ads);
    ASSERT_EQ(results.size(), 1u) << "no frame needed";
    EXPECT_FALSE(results[0].success);
    EXPECT_EQ(results[0].error, "Ad not available");
    EXPECT_TRUE(kits.ads->shownPlacements.empty());
    EXPECT_EQ(PendingSpinnerRequests(), 0);
}

TEST_F(AdsTest, ASecondWatchDuringOneIsRefusedAndTheFirstGoesOn) {
    AdsManager* ads = StartedAds();
    Watch(*ads);
    kits.ads->Open();
    // The second watch gets its own callback, which keeps results for the first one alone. Its
    // refusal must arrive inside the call, because no frame is stepped before the check.
    std::optional<WatchRewardedAdResult> second;
    ads->WatchRewardedAd([&second](const WatchRewardedAdResult& result) { second = result; });
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->error, "Ad not available");
    EXPECT_EQ(kits.ads->shownPlacements.size(), 1u);
    EXPECT_EQ(PendingSpinnerRequests(), 1) << "the first watch keeps its spinner";
    kits.ads->Reward();
    kits.ads->Close();
    Run(0.3f);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].success);
    EXPECT_EQ(PendingSpinnerRequests(), 0);
}

TEST_F(AdsTest, TheLayersBelowReachTheAdsOnlyWhileTheManagerLives) {
    WatchRewardedAdResult seen;
    // With no manager alive the static entry point still has to answer, and before returning, so
    // that callers in lower layers are not left waiting.
    IRewardedAds::Watch([&seen](const WatchRewardedAdResult& result) { seen = result; });
    EXPECT_EQ(seen.error, "Ad not available");
    EXPECT_FALSE(IRewardedAds::IsAvailable());
    AdsManager* ads = StartedAds();
    EXPECT_EQ(IRewardedAds::Instance(), ads);
    EXPECT_TRUE(IRewardedAds::IsAvailable());
    engine::DestroyImmediate(ads->gameObject());
    EXPECT_EQ(IRewardedAds::Instance(), nullptr);
}

// ---- Start-up, reboot and pause ----

TEST_F(AdsTest, StartsOnceThePrivacyChecksAnalyticsAndAPlayerAreThere) {
    // The app key must be in the settings before the service is initialised, since Init passes it
    // on; it is checked at the end of the test.
    KitSettings settings;
    settings.adsAppKey = "a1b2c3d4e";
    Kits::Install({}, settings);
    AdsManager* ads = Make<AdsManager>("AdsManager");
    // Thirty frames with none of the conditions met, then a pause and a resume: the empty call
    // list shows that neither time nor device events start the service early.
    harness.StepFrames(30);
    engine::Device::RaisePause(true);
    engine::Device::RaisePause(false);
    EXPECT_TRUE(kits.ads->calls.empty()) << "a service that has not started is told nothing, pauses included";
    EXPECT_FALSE(ads->IsRewardedAdAvailable()) << "no handlers yet, so no watch could end";
    // Privacy gate and analytics are now there, which leaves the missing player as the one thing
    // holding back Init.
    gate.open = true;
    Make<TrackingManager>("TrackingManager");
    harness.StepFrames(30);
    EXPECT_EQ(kits.ads->Count("Init"), 0) << "no player yet";
    LogIn();
    harness.Step();
    // The whole list is compared, so the order is fixed too: consent and user id must reach the
    // service before Init, and the first interstitial is requested after it.
    EXPECT_EQ(kits.ads->calls,
              (std::vector<std::string>{"SetConsent", "SetUserId", "Init", "LoadInterstitial"}));
    EXPECT_EQ(kits.ads->consent, std::optional<bool>(true));
    EXPECT_EQ(kits.ads->userId, "player-1");
    EXPECT_EQ(kits.ads->appKey, "a1b2c3d4e");
    EXPECT_TRUE(ads->IsRewardedAdAvailable());
    EXPECT_EQ(ads->interstitialVideos()->playState, AdsManager::InterstitalVideos::PlayState::NotPlaying);
}

TEST_F(AdsTest, ASoftRebootDropsTheHandlersAndTheNextManagerDoesNotStartTheServiceAgain) {
    AdsManager* ads = StartedAds();
    ASSERT_TRUE(kits.ads->rewarded.onClosed);
    // The handlers are dropped by the reboot notification itself, while the manager object still
    // exists; its destruction comes separately below.
    GlobalCallbacks::OnRebootGame.NotifyAction();
    EXPECT_FALSE(kits.ads->rewarded.onClosed);
    EXPECT_FALSE(kits.ads->impressions);
    EXPECT_EQ(ads->rewardedAd(), nullptr);
    engine::DestroyImmediate(ads->gameObject());

    // The successor must register its own handlers, yet Init stays at one call over both managers,
    // because the started state belongs to the process and not to the object.
    Make<AdsManager>("AdsManager");
    harness.Step();
    EXPECT_EQ(kits.ads->Count("Init"), 1);
    EXPECT_TRUE(kits.ads->rewarded.onClosed) << "handlers registered again";
}

TEST_F(AdsTest, AfterARefusalTheServiceShowsAdsThatAreNotPersonalisedAndNeverLearnsTheAccount) {
    // The refusal is set before the gate opens, so it is what the manager finds at start-up.
    // Compared with a granted start, SetUserId is missing from the calls and consent is passed as
    // false.
    gate.choices = PrivacyChoices::Refused();
    gate.open = true;
    Make<TrackingManager>("TrackingManager");
    Make<AdsManager>("AdsManager");
    LogIn();
    harness.StepFrames(3);
    EXPECT_EQ(kits.ads->calls, (std::vector<std::string>{"SetConsent", "Init", "LoadInterstitial"}));
    EXPECT_EQ(kits.ads->consent, std::optional<bool>(false));
    EXPECT_TRUE(kits.ads->userId.empty());
    // No frame is stepped between the change and the check: the new consent has to be passed on
    // from within the notification.
    gate.Change(PrivacyChoices::Granted());
    EXPECT_EQ(kits.ads->consent, std::optional<bool>(true)) << "the service follows a change at once";
    gate.Change(PrivacyChoices::Refused());
    EXPECT_EQ(kits.ads->consent, std::optional<bool>(false));
}

// Counterpart of the start-up test, where the same two device events reached a service not yet
// started and had to be ignored.
TEST_F(AdsTest, PauseAndResumeArePassedOnToTheService) {
    StartedAds();
    engine::Device::RaisePause(true);
    engine::Device::RaisePause(false);
    EXPECT_EQ(kits.ads->Count("Pause"), 1);
    EXPECT_EQ(kits.ads->Count("Resume"), 1);
}

// ---- Impressions ----

std::vector<std::pair<std::string, std::string>> Texts(
    const std::vector<IAnalyticsKit::Parameter>& parameters) {
    // Keeps the order of the parameters. A value that is not a string becomes a marker text, so
    // the comparison fails with a readable difference instead of std::get throwing.
    std::vector<std::pair<std::string, std::string>> texts;
    for (const IAnalyticsKit::Parameter& p : parameters)
        texts.emplace_back(p.name, std::holds_alternative<std::string>(p.value)
                                       ? std::get<std::string>(p.value)
                                       : "<not a text>");
    return texts;
}

// The fields are filled by position, and the expected maps below show where each one ends up: the
// instance name, for example, becomes ad_unit_name for analytics and ad_unit for attribution.
IAdMediationKit::ImpressionData Impression(std::optional<double> revenue) {
    return {"NetworkA", "Instance 9", "DE", "Rewarded Video", "Item_Store", revenue};
}

// Analytics gets the revenue as text, attribution as a number. A missing revenue is still
// reported, as "0" and 0.0, while 0.0125 arrives as "0.0125" and 0.0125.
TEST_F(AdsTest, AnImpressionGoesToAnalyticsAndAttributionWithItsRevenueAsText) {
    struct Case {
        const char* name;
        std::optional<double> revenue;
        const char* text;
        double number;
    };
    StartedAds();
    for (const Case& c : {Case{"none", std::nullopt, "0", 0.0}, Case{"some", 0.0125, "0.0125", 0.0125}}) {
        SCOPED_TRACE(c.name);
        // Clears what start-up or the previous case recorded, so that the single entries expected
        // below belong to this impression.
        kits.analytics->events.clear();
        kits.attribution->adRevenues.clear();
        kits.attribution->events.clear();
        kits.ads->Impression(Impression(c.revenue));
        ASSERT_EQ(kits.analytics->events.size(), 1u);
        EXPECT_EQ(kits.analytics->events[0].first, "ad_impression");
        EXPECT_EQ(Texts(kits.analytics->events[0].second),
                  (std::vector<std::pair<std::string, std::string>>{{"ad_platform", "desktop_mediation"},
                                                                    {"ad_source", "NetworkA"},
                                                                    {"ad_unit_name", "Instance 9"},
                                                                    {"country", "DE"},
                                                                    {"ad_format", "Rewarded Video"},
                                                                    {"ad_placement", "Item_Store"},
                                                                    {"currency", "USD"},
                                                                    {"value", c.text}}));
        // The same details go out twice to attribution, with the ad revenue and with the
        // ad_impression event, so one map serves both checks. The impression's own network appears
        // here as ad_source, not in the revenue's network fields.
        const std::map<std::string, std::string> extra{{"ad_source", "NetworkA"},
                                                       {"ad_unit", "Instance 9"},
                                                       {"country", "DE"},
                                                       {"ad_type", "Rewarded Video"},
                                                       {"placement", "Item_Store"}};
        ASSERT_EQ(kits.attribution->adRevenues.size(), 1u);
        const IAttributionKit::AdRevenueData& revenue = kits.attribution->adRevenues[0].first;
        EXPECT_EQ(revenue.monetizationNetwork, "desktop_dummy_ads");
        EXPECT_EQ(revenue.mediationNetwork, "desktop_mediation");
        EXPECT_EQ(revenue.currencyIso4217Code, "USD");
        EXPECT_DOUBLE_EQ(revenue.eventRevenue, c.number);
        EXPECT_EQ(kits.attribution->adRevenues[0].second, extra);
        ASSERT_EQ(kits.attribution->events.size(), 1u);
        EXPECT_EQ(kits.attribution->events[0],
                  (std::pair<std::string, std::map<std::string, std::string>>{"ad_impression", extra}));
    }
}

TEST_F(AdsTest, AnImpressionWithoutDataSendsNothingAndAFailingReportDoesNotStopTheWatch) {
    AdsManager* ads = StartedAds();
    // Here the whole impression is missing, unlike an impression that merely lacks its revenue, so
    // nothing is reported.
    kits.ads->Impression(std::nullopt);
    EXPECT_TRUE(kits.analytics->events.empty());
    EXPECT_TRUE(kits.attribution->adRevenues.empty());

    // The impression arrives through the service's callback while the ad is open. An exception
    // from attribution has to stop inside the manager, or it would escape into the service and
    // cost the player the reward.
    kits.attribution->throwsOnAdRevenue = true;
    Watch(*ads);
    kits.ads->Open();
    EXPECT_NO_THROW(kits.ads->Impression(Impression(1.0)));
    kits.ads->Reward();
    kits.ads->Close();
    Run(0.3f);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].success);
}

// ---- The desktop's dummy ad, on the engine clock ----

class DummyAdTest : public AdsTest {
protected:
    // The desktop kits are installed before the manager starts, so it registers its handlers with
    // them. The cast leaves kit null if another ad kit is in place, which is why tests assert it
    // or the card first.
    AdsManager* StartedWithDesktopKit(KitSettings::AdsMode mode) {
        KitSettings settings;
        settings.ads = mode;
        Kits::InstallDesktop(settings);
        AdsManager* ads = StartedAds();
        kit = dynamic_cast<DesktopAdMediationKit*>(&Kits::Ads());
        return ads;
    }
    // Borrowed from Kits, not owned, and null until StartedWithDesktopKit has run.
    DesktopAdMediationKit* kit = nullptr;
};

TEST_F(DummyAdTest, LoadsAfterItsDelayCountsDownToTheRewardAndEndsWithTheClose) {
    AdsManager* ads = StartedWithDesktopKit(KitSettings::AdsMode::Dummy);
    ASSERT_NE(kit, nullptr);
    const float load = KitContent::Shipped().adLoadSeconds;
    const float countdown = KitContent::Shipped().adCountdownSeconds;
    // Stops just short of the loading time and then steps past it, which pins the moment of
    // availability to within about 0.1 s without depending on the shipped figure.
    Run(load - 0.1f);
    EXPECT_FALSE(ads->IsRewardedAdAvailable()) << "still loading";
    Run(0.2f);
    ASSERT_TRUE(ads->IsRewardedAdAvailable());

    Watch(*ads);
    DummyAdCard* card = kit->Card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->transform()->parent(), factory->canvas->gameObject()->transform());
    EXPECT_EQ(card->CountdownLabel()->text(), "Reward in 5 s");
    EXPECT_FALSE(ads->IsRewardedAdAvailable()) << "showing";
    // With 0.2 s left the label still says 1 s, so the remaining time is rounded up. The next 0.3
    // s carry the card just past the end of the countdown.
    Run(countdown - 0.2f);
    EXPECT_FALSE(card->Rewarded());
    EXPECT_EQ(card->CountdownLabel()->text(), "Reward in 1 s");
    Run(0.3f);
    EXPECT_TRUE(card->Rewarded());
    EXPECT_EQ(card->CountdownLabel()->text(), "Reward earned");
    EXPECT_TRUE(results.empty()) << "the watch ends with the close";

    // The close removes the card, so the local pointer must not be used after this; the later
    // check asks the kit again.
    card->CloseButton()->onClick.Invoke();
    Run(0.3f);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].success) << results[0].error;
    EXPECT_EQ(results[0].adInstanceName, "Dummy");
    EXPECT_EQ(results[0].adPlacement, "Item_Store");
    EXPECT_EQ(kit->Card(), nullptr);
    EXPECT_EQ(PendingSpinnerRequests(), 0);
    EXPECT_FALSE(ads->IsRewardedAdAvailable()) << "the next one loads";
    // Loading starts anew after the close, so the full delay has to pass before another ad is
    // available.
    Run(load + 0.1f);
    EXPECT_TRUE(ads->IsRewardedAdAvailable());
}

TEST_F(DummyAdTest, ClosedBeforeTheCountdownEndsTheWatchIsCancelled) {
    AdsManager* ads = StartedWithDesktopKit(KitSettings::AdsMode::Dummy);
    Run(KitContent::Shipped().adLoadSeconds + 0.1f);
    Watch(*ads);
    ASSERT_NE(kit->Card(), nullptr);
    // Two seconds of a countdown that begins at five, so the card closes before the reward is
    // earned.
    Run(2.0f);
    kit->Card()->CloseButton()->onClick.Invoke();
    Run(0.3f);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].success);
    EXPECT_EQ(results[0].error, "Ad cancelled");
}

// The two settings fail at different points. With no fill the manager refuses the request, while a
// failing show is reported as available and only the show itself returns the error. Neither may
// leave a card or a spinner behind.
TEST_F(DummyAdTest, TheSettingMakesNoAdAvailableOrEveryShowFail) {
    struct Case {
        const char* name;
        KitSettings::AdsMode mode;
        bool available;
        const char* error;
    };
    for (const Case& c :
         {Case{"none", KitSettings::AdsMode::NoFill, false, "Ad not available"},
          Case{"fail", KitSettings::AdsMode::FailShow, true, "The dummy ad is set to fail"}}) {
        SCOPED_TRACE(c.name);
        results.clear();
        // Both cases share one test body, so the reset that normally happens between tests is
        // repeated here; otherwise the second manager would take the service as already started
        // and not initialise the newly installed kit.
        AdsManager::ResetProcessStateForTesting();
        AdsManager* ads = StartedWithDesktopKit(c.mode);
        Run(KitContent::Shipped().adLoadSeconds + 0.1f);
        EXPECT_EQ(ads->IsRewardedAdAvailable(), c.available);
        Watch(*ads);
        Run(0.3f);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].success);
        EXPECT_EQ(results[0].error, c.error);
        EXPECT_EQ(kit->Card(), nullptr);
        EXPECT_EQ(PendingSpinnerRequests(), 0);
        // Ends this case's manager and tracking before the next pass makes its own, so two
        // managers never live at once.
        made.DestroyAll();
    }
}

}  // namespace
