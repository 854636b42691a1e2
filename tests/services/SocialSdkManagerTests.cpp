/*
 * Checks when the social SDK is started, which consent settings reach it, and how initialisation
 * and login answer their callbacks. The tests drive a fake kit that records its calls, and they
 * change the privacy gate to see the settings follow. Start-up waits for the tracking manager, so
 * a test that needs a started SDK either creates one and steps a frame or calls Initialize itself.
 * App events depend on both start-up and consent, and those that come too early or against a
 * refusal are lost.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "services/ServicesTestSupport.h"
#include "services/SocialSdkManager.h"

namespace {

using namespace services_test;
using LoginStatus = SocialSdkManager::LoginStatus;
using Result = SocialSdkManager::SocialLoginResult;

class SocialTest : public ServicesTest {};

TEST_F(SocialTest, StartsOnceAnalyticsAndThePrivacyChecksAreThereAndRecordsAppEventsFromThen) {
    // A second set of fake kits, built with an app id in its settings and made before the manager.
    // The manager's calls land here, so the assertions read this object and not the fixture's
    // kits.
    test_support::FakeKits withId([] {
        KitSettings settings;
        settings.socialAppId = "123456789012345";
        return settings;
    }());
    auto* social = Make<SocialSdkManager>("SocialSdkManager");
    SocialSdkManager::TrackEvent("before_start");
    // Five frames pass without a tracking manager, and the kit must not have been touched.
    // Creating it and running one more frame is enough for the whole sequence below.
    harness.StepFrames(5);
    EXPECT_TRUE(withId.social->calls.empty());
    MakeTracking();
    harness.Step();
    EXPECT_EQ(withId.social->appId, "123456789012345");
    EXPECT_EQ(withId.social->calls,
              (std::vector<std::string>{"Init", "ActivateApp", "SetAutoLogAppEventsEnabled",
                                        "SetAdvertiserIDCollectionEnabled"}));
    EXPECT_EQ(withId.social->autoLogAppEvents, std::optional<bool>(true)) << "the player consented";
    EXPECT_EQ(withId.social->advertiserIdCollection, std::optional<bool>(true));
    EXPECT_FALSE(social->InitInProgress());
    SocialSdkManager::TrackEvent("after_start");
    EXPECT_EQ(withId.social->appEvents, std::vector<std::string>{"after_start"}) << "dropped, not queued";
}

TEST_F(SocialTest, AfterARefusalAutomaticLoggingAndAdvertiserIdsStayOffAndNoAppEventIsRecorded) {
    // The refusal is set before the manager exists, so the first values the kit receives are
    // already the refused ones.
    gate.choices = PrivacyChoices::Refused();
    Make<SocialSdkManager>("SocialSdkManager");
    MakeTracking();
    harness.Step();
    EXPECT_EQ(kits.social->autoLogAppEvents, std::optional<bool>(false));
    EXPECT_EQ(kits.social->advertiserIdCollection, std::optional<bool>(false));
    SocialSdkManager::TrackEvent("first_launch_android");
    EXPECT_TRUE(kits.social->appEvents.empty());

    // No frame is stepped after a change: the new choices reach the kit within the call itself, in
    // both directions.
    gate.Change(PrivacyChoices::Granted());
    EXPECT_EQ(kits.social->autoLogAppEvents, std::optional<bool>(true));
    EXPECT_EQ(kits.social->advertiserIdCollection, std::optional<bool>(true));
    SocialSdkManager::TrackEvent("consented");
    gate.Change(PrivacyChoices::Refused());
    EXPECT_EQ(kits.social->advertiserIdCollection, std::optional<bool>(false));
    SocialSdkManager::TrackEvent("withdrawn");
    EXPECT_EQ(kits.social->appEvents, std::vector<std::string>{"consented"});
}

TEST_F(SocialTest, ASecondInitializeWhileTheFirstIsPendingIsIgnoredAndItsCallbackNeverRuns) {
    // Keeps Init pending until FinishInit, which gives the second call a moment in which the first
    // is still running.
    kits.social->initializesAtOnce = false;
    auto* social = Make<SocialSdkManager>("SocialSdkManager");
    std::vector<std::string> answers;
    social->Initialize("1", [&](bool ok) { answers.push_back(ok ? "first ok" : "first failed"); });
    social->Initialize("2", [&](bool ok) { answers.push_back(ok ? "second ok" : "second failed"); });
    EXPECT_TRUE(social->InitInProgress());
    EXPECT_EQ(kits.social->Count("Init"), 1);
    kits.social->FinishInit();
    // The second callback is dropped without any answer, so a caller must not wait for one when an
    // initialisation is already in progress.
    EXPECT_EQ(answers, std::vector<std::string>{"first ok"});
    EXPECT_FALSE(social->InitInProgress());
}

TEST_F(SocialTest, ALoginAnswersThePlatformErrorAndALogoutForgetsThePermissions) {
    auto* social = Make<SocialSdkManager>("SocialSdkManager");
    std::vector<LoginStatus> statuses;
    social->Login([&](LoginStatus status) { statuses.push_back(status); });
    // Before initialisation the login fails at once, inside the call, and the kit is not needed
    // for the answer.
    EXPECT_EQ(statuses, std::vector<LoginStatus>{LoginStatus::eLoginFailed}) << "not started yet";

    social->Initialize("1", nullptr);
    social->Login([&](LoginStatus status) { statuses.push_back(status); });
    EXPECT_EQ(statuses.back(), LoginStatus::eLoginFailed);
    EXPECT_EQ(kits.social->loginPermissions, (std::vector<std::string>{"public_profile", "email"}));
    EXPECT_FALSE(social->LoginInProgress());
    EXPECT_FALSE(social->User());

    social->Logout(nullptr);
    // Logout empties the list that Login passes on, so the next login sends an empty list instead
    // of the two entries seen above.
    EXPECT_TRUE(social->requiredPermissions.empty());
    social->Login(nullptr);
    EXPECT_TRUE(kits.social->loginPermissions.empty()) << "a later login asks for no permissions";
}

// Lacking permissions are treated like a cancel by the player, not like an error; the null and
// platform errors both become a failed login.
TEST(SocialLoginResult, MapsToTheLoginStatus) {
    EXPECT_EQ(SocialSdkManager::ToLoginStatus(Result::SUCCESS), LoginStatus::eSuccess);
    EXPECT_EQ(SocialSdkManager::ToLoginStatus(Result::ERROR_NULL), LoginStatus::eLoginFailed);
    EXPECT_EQ(SocialSdkManager::ToLoginStatus(Result::ERROR_PLATFORM), LoginStatus::eLoginFailed);
    EXPECT_EQ(SocialSdkManager::ToLoginStatus(Result::ERROR_CANCELED), LoginStatus::eLoginCanceled);
    EXPECT_EQ(SocialSdkManager::ToLoginStatus(Result::ERROR_NOT_ENOUGH_PERMISSIONS),
              LoginStatus::eLoginCanceled);
}

}  // namespace
