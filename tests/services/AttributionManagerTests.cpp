/*
 * Drives the attribution glue against fake kits and checks both directions: the calls, ids and
 * consent the kit receives, and the attribution source and analytics event made from its answer. A
 * test prepares the fakes first, because the fake kit can answer during its start, and then builds
 * the manager and steps frames so that the start can happen. Start-up state outlives a manager
 * object, so one test destroys the manager and builds it again within the same process. The two
 * parameterised suites feed tables of consent answers and conversion data through that same start.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Preferences.h"
#include "frame/services/IAttributionSource.h"
#include "frame/spine/GlobalCallbacks.h"
#include "services/AttributionManager.h"
#include "services/ConsentManager.h"
#include "services/ServicesTestSupport.h"

namespace {

using namespace services_test;
using ConsentStatus = IConsentFormKit::ConsentStatus;

class AttributionTest : public ServicesTest {
protected:
    // Analytics started, a player logged in, the gate open, and the glue past its start-up.
    AttributionManager* Start() {
        // Login and tracking come before the manager, so both conditions of the kit's start
        // already hold when the frames are stepped. Anything a test wants the fake kit to answer
        // with has to be set before this call.
        LogIn();
        MakeTracking();
        auto* attribution = Make<AttributionManager>("AttributionManager");
        harness.StepFrames(3);
        return attribution;
    }
};

// The conditions are met one at a time, with frames stepped after each, so a start that ignored
// either of the two would show up as a call made too early. The manager exists throughout, which
// shows that it waits for them and does not need them when it is built.
TEST_F(AttributionTest, StartsTheKitOnceThePlayerIsKnownAndThePrivacyChecksAreDone) {
    // This local set of fakes is built from settings that carry a key and an app id, and the
    // expectations read its attribution kit, not the fixture's. It must exist before the manager
    // does.
    test_support::FakeKits withKeys([] {
        KitSettings settings;
        settings.attributionDevKey = "devkey1234567890abcde";
        settings.attributionAppId = "com.example.freekick";
        return settings;
    }());
    auto* attribution = Make<AttributionManager>("AttributionManager");
    EXPECT_EQ(IAttributionSource::Instance(), attribution);
    harness.StepFrames(5);
    EXPECT_TRUE(withKeys.attribution->calls.empty()) << "no device id yet";
    MakeTracking();
    harness.StepFrames(5);
    EXPECT_TRUE(withKeys.attribution->calls.empty()) << "nobody logged in yet";
    LogIn();
    harness.StepFrames(2);
    // The whole call list is compared, so an added, missing or reordered call fails. The order
    // matters: the listeners are in place before the kit can answer, and the player's id is set
    // before StartSDK.
    EXPECT_EQ(
        withKeys.attribution->calls,
        (std::vector<std::string>{"AddRequestResponseListener", "AddInAppResponseListener", "Initialize",
                                  "SetCustomerUserId", "EnableTCFDataCollection", "StartSDK"}));
    EXPECT_EQ(withKeys.attribution->devKey, "devkey1234567890abcde");
    EXPECT_EQ(withKeys.attribution->appId, "com.example.freekick");
    EXPECT_EQ(withKeys.attribution->customerUserId, "player-1");
    EXPECT_TRUE(AttributionManager::SdkInitialized());
    // No conversion data were given to the fake, so its answer is a failure. The check is still
    // closed, while the source stays empty.
    EXPECT_TRUE(AttributionManager::CheckedConversionData) << "the kit's failure counts as its answer";
    EXPECT_EQ(attribution->GetAttributionSource(), std::nullopt);
}

// The counts are kept by the fake kit, which outlives the manager, so a second start would make
// them 2. The second manager still has to report "spring", although no new start brings it an
// answer.
TEST_F(AttributionTest, AfterASoftRebootTheKitIsNotStartedAgainAndTheDataStay) {
    kits.attribution->conversionData = R"({"campaign":"spring"})";
    Start();
    // The reboot callback goes out while the first manager is still alive, and the objects are
    // destroyed afterwards.
    GlobalCallbacks::OnRebootGame.NotifyAction();
    made.DestroyAll();
    auto* again = Start();
    EXPECT_EQ(kits.attribution->Count("Initialize"), 1);
    EXPECT_EQ(kits.attribution->Count("StartSDK"), 1);
    EXPECT_EQ(again->GetAttributionSource(), std::optional<std::string>("spring"));
}

// The consent the kit is given follows the consent-form service's status and, once obtained, the
// player's answer.
struct ConsentCase {
    // Becomes the last part of the test's name, so it must be unique within the table and made of
    // letters and digits.
    const char* name;
    bool withConsentManager;
    ConsentStatus status;
    std::function<void(test_support::FakeConsentKit&)> answer;  // what the player does with the form
    // An empty value means the kit must be given no consent data at all, which differs from
    // consent data whose flags are empty.
    std::optional<IAttributionKit::ConsentData> expected;
};

class AttributionConsent : public AttributionTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(AttributionConsent, FollowsTheStatusAndTheAnswer) {
    const ConsentCase& c = GetParam();
    if (c.withConsentManager) {
        PassConsent(c.status, c.answer);
        // A fatal assertion inside a helper returns from the helper alone, so the test has to stop
        // itself here.
        if (HasFatalFailure()) return;
    }
    Start();
    // Presence is compared first and fatally, since the lines below dereference both sides. When
    // both are empty there is nothing more to compare.
    ASSERT_EQ(kits.attribution->consent.has_value(), c.expected.has_value());
    if (!c.expected) return;
    const IAttributionKit::ConsentData& sent = *kits.attribution->consent;
    EXPECT_EQ(sent.isUserSubjectToGDPR, c.expected->isUserSubjectToGDPR);
    EXPECT_EQ(sent.hasConsentForDataUsage, c.expected->hasConsentForDataUsage);
    EXPECT_EQ(sent.hasConsentForAdsPersonalization, c.expected->hasConsentForAdsPersonalization);
    EXPECT_EQ(sent.hasConsentForAdStorage, c.expected->hasConsentForAdStorage);
}

// Puts one answer into the three consent flags. Consent(true, false) gives {true, false, false,
// false}, and Consent(false, std::nullopt) leaves the three flags unset.
IAttributionKit::ConsentData Consent(bool gdpr, std::optional<bool> all) {
    return {gdpr, all, all, all};
}

// A dismissed form must give the same data as a refusal. Where no consent is required, the kit is
// told that GDPR does not apply and the flags stay unset. The last case never calls PassConsent,
// so its status has no effect.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttributionConsent,
    ::testing::Values(
        ConsentCase{"ObtainedWithConsent", true, ConsentStatus::Required,
                    [](test_support::FakeConsentKit& kit) { kit.Answer(true); }, Consent(true, true)},
        ConsentCase{"ObtainedWithARefusal", true, ConsentStatus::Required,
                    [](test_support::FakeConsentKit& kit) { kit.Answer(false); }, Consent(true, false)},
        ConsentCase{"RequiredNotObtained", true, ConsentStatus::Required,
                    [](test_support::FakeConsentKit& kit) { kit.Dismiss(); }, Consent(true, false)},
        ConsentCase{"NotRequired", true, ConsentStatus::NotRequired, nullptr, Consent(false, std::nullopt)},
        ConsentCase{"UnknownSetsNoConsentData", false, ConsentStatus::Unknown, nullptr, std::nullopt}),
    [](const ::testing::TestParamInfo<ConsentCase>& info) { return std::string(info.param.name); });

// A refusal holds back the account id but not the start: StartSDK is counted once with consent
// false. Later answers must reach the running kit as new consent data, without another start.
TEST_F(AttributionTest, AfterARefusalTheKitNeverLearnsTheAccountUntilThePlayerConsentsLater) {
    PassConsent(ConsentStatus::Required, [](test_support::FakeConsentKit& kit) { kit.Answer(false); });
    if (HasFatalFailure()) return;
    Start();
    EXPECT_EQ(kits.attribution->Count("SetCustomerUserId"), 0);
    EXPECT_EQ(kits.attribution->Count("StartSDK"), 1);
    ASSERT_TRUE(kits.attribution->consent);
    EXPECT_EQ(kits.attribution->consent->hasConsentForDataUsage, std::optional<bool>(false));

    // Legal > PRIVACY CHOICES: the player consents after all.
    ConsentManager::instance()->ShowConsentForm();
    // The answer takes effect without a frame being stepped: the flags and the account id that was
    // held back are expected at once.
    kits.consent->Answer(true);
    EXPECT_EQ(kits.attribution->consent->hasConsentForDataUsage, std::optional<bool>(true));
    EXPECT_EQ(kits.attribution->customerUserId, "player-1");
    ConsentManager::instance()->ShowConsentForm();
    // Withdrawing consent after the start turns the flag back to false.
    kits.consent->Answer(false);
    EXPECT_EQ(kits.attribution->consent->hasConsentForDataUsage, std::optional<bool>(false));
    EXPECT_EQ(kits.attribution->Count("StartSDK"), 1) << "started once per process";
}

// The attribution source: the first present key of campaign, campaign_id, media_source, adgroup_id, adset,
// adset_id.
struct SourceCase {
    const char* name;
    std::optional<std::string> data;  // none: the request failed
    // An empty value means that no source is expected, whether the request failed or its data held
    // none of the keys.
    std::optional<std::string> source;
};

class AttributionSource : public AttributionTest, public ::testing::WithParamInterface<SourceCase> {};

// The check must count as done in every case, the failed request included, so a caller can tell
// "no source" from "no answer yet".
TEST_P(AttributionSource, IsTheFirstPresentKeyInOrder) {
    kits.attribution->conversionData = GetParam().data;
    const AttributionManager* attribution = Start();
    EXPECT_TRUE(attribution->HasCheckedConversionData());
    EXPECT_EQ(attribution->GetAttributionSource(), GetParam().source);
}

// In the first case media_source stands first in the text, yet campaign wins, so the order is the
// manager's and not the document's. A null campaign is passed over for campaign_id, and the number
// 42 comes back as the text "42".
INSTANTIATE_TEST_SUITE_P(
    Cases, AttributionSource,
    ::testing::Values(SourceCase{"CampaignBeforeMediaSource",
                                 R"({"media_source":"ad_network","campaign":"spring"})", "spring"},
                      SourceCase{"OnlyAdsetId", R"({"adset_id":"a-77"})", "a-77"},
                      SourceCase{"ANullValueCountsAsMissing", R"({"campaign":null,"campaign_id":"c-5"})",
                                 "c-5"},
                      SourceCase{"ANumberGoesAsItsText", R"({"adgroup_id":42})", "42"},
                      SourceCase{"NoneOfTheKeys", R"({"af_status":"Organic"})", std::nullopt},
                      SourceCase{"NoData", std::nullopt, std::nullopt}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

// The two flags differ on purpose: is_first_launch is the text "true" and becomes false, while
// is_retargeting is a real boolean and stays true. The number 1234 is sent as the text "1234", and
// both the null media_source and the absent campaign become null.
TEST_F(AttributionTest, ConversionDataGoToAnalyticsWithNullsForMissingTextsAndFalseForOddFlags) {
    kits.attribution->conversionData =
        R"({"is_first_launch":"true","is_retargeting":true,"af_status":"Non-organic","media_source":null,)"
        R"("campaign_id":1234})";
    Start();
    // Fatal, because back() below needs at least one event. It also relies on the conversion event
    // being the last one sent.
    ASSERT_EQ(destination->Count("conversion_data"), 1);
    const auto& event = destination->events.back();
    EXPECT_EQ(event.type, EventType::monetization);
    // Compared as text, so the order of the fields counts as well as their values.
    EXPECT_EQ(
        event.data->ToJson(),
        R"({"user_id":"player-1","session_id":"session-1","is_first_launch":false,"af_status":"Non-organic",)"
        R"("media_source":null,"adgroup_id":null,"campaign":null,"campaign_id":"1234","is_retargeting":true,)"
        R"("retargeting_conversion_type":null})");
}

// Being initialised and having an answer are separate states. With the fake silent, the first is
// reached and the second is not, and no event may go out on a guess.
TEST_F(AttributionTest, AKitThatNeverAnswersLeavesTheCheckOpen) {
    kits.attribution->answersOnStart = false;
    const AttributionManager* attribution = Start();
    EXPECT_TRUE(AttributionManager::SdkInitialized());
    EXPECT_FALSE(attribution->HasCheckedConversionData());
    EXPECT_EQ(destination->Count("conversion_data"), 0);
}

}  // namespace
