#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/tracking/BagSlotSpeedUpEvent.h"
#include "frame/tracking/InboxClaimMessageEvent.h"
#include "frame/tracking/InterruptEvent.h"
#include "frame/tracking/MissionEvents.h"
#include "frame/tracking/ShopItemEvents.h"
#include "frame/tracking/TournamentEvents.h"
#include "online/AzureSdk.h"
#include "services/AnalyticsSdkManager.h"
#include "services/ConsentManager.h"
#include "services/ServicesTestSupport.h"

namespace {

using namespace services_test;
using ConsentStatus = IConsentFormKit::ConsentStatus;
using Parameter = IAnalyticsKit::Parameter;

// The parameters as one JSON text: integers, reals and texts each keep their own spelling (5 and 5.0 differ).
std::string ParametersText(const std::vector<Parameter>& parameters) {
    // The ordered variant keeps insertion order, so comparing the text also checks the order of
    // the parameters; the plain json type would sort the keys. Two parameters of the same name
    // would show up as one.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Parameter& parameter : parameters)
        std::visit([&](const auto& value) { out[parameter.name] = value; }, parameter.value);
    return out.dump();
}

// Adds an online SDK to the services fixture, because the manager reads user properties from it.
class AnalyticsSdkTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        online.sdk = AzureSdk::Create();
    }
    void TearDown() override {
        // The reverse of SetUp: the base takes its things down while the SDK still exists, so a
        // manager that is listening to it does not outlive it.
        ServicesTest::TearDown();
        online.sdk.reset();
    }
    void CacheUserProperties(const std::vector<std::pair<std::string, std::string>>& values) {
        // The qualifier is needed: inside the class the plain name finds this member, which hides
        // the free function.
        services_test::CacheUserProperties(*online.sdk, values);
    }
    // The fan-out, a player with user properties and the manager past its start-up.
    AnalyticsSdkManager* Start() {
        // Must come before the lines below, which write through online.userProfile.
        LogIn();
        // The ids contain capitals so that the expected player-7f and session-a1 prove the
        // lower-casing. The cohort goes out as a user property and keeps its spelling.
        online.userProfile->azure_id = "Player-7F";
        online.userProfile->sessionProfile.sessionId = "Session-A1";
        online.userProfile->cohort = "Spring_Cohort";
        // Cached before the manager is made, so its start-up finds the properties and can begin
        // listening within the frames stepped below. That start-up already sends to the kit, so
        // tests clear the recorded lists before they count.
        CacheUserProperties({{"UserDay", "3"}});
        tracking = MakeTracking();
        auto* manager = Make<AnalyticsSdkManager>("AnalyticsSdkManager");
        harness.StepFrames(3);
        return manager;
    }

    // Null until Start or the test itself sets it.
    TrackingManager* tracking = nullptr;
};

// One event through the fan-out, and what the kit is given for it.
struct EventCase {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores
    // and must be unique within the table.
    const char* name;
    std::string event;
    EventType type;
    // A factory rather than a record, so the record is built when the test runs and not while the
    // table is being registered. Null means the event is added without a record.
    std::function<std::shared_ptr<EventObject>()> record;
    // The event name the kit should see, which can differ from the one added: app.resume.system
    // arrives as app_resume_system.
    std::string logged;
    // Compared as exact text, so the order of the keys and the spelling of numbers count too.
    std::string parameters;  // JSON text
};

class AnalyticsSdkEvents : public AnalyticsSdkTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnalyticsSdkEvents, LogTheKitsEventWithTypedParameters) {
    const EventCase& c = GetParam();
    Start();
    // Removes what was logged during start-up, so that the one event counted below is the one
    // under test.
    kits.analytics->events.clear();
    tracking->AddEvent(c.event, c.type, c.record ? c.record() : nullptr);
    // No frame is stepped after AddEvent: once started, the fan-out passes an event on at once.
    ASSERT_EQ(kits.analytics->events.size(), 1u);
    EXPECT_EQ(kits.analytics->events[0].first, c.logged);
    EXPECT_EQ(ParametersText(kits.analytics->events[0].second), c.parameters);
}

// Apart from the screen row, the expected texts share one shape: user_id and session_id first,
// then the record's own fields, and event_type last. A screen event is replaced by screen_view
// with the screen's name as its single parameter, and that name keeps its capitals.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnalyticsSdkEvents,
    ::testing::Values(
        EventCase{"AScreenLogsOnlyTheScreenView", "MainMenuBagsPanel", EventType::screen, nullptr,
                  "screen_view", R"({"screen_name":"MainMenuBagsPanel"})"},
        EventCase{"AResumeIsLoggedWithUnderscoresAndItsType", "app.resume.system", EventType::core_platform,
                  [] { return std::make_shared<InterruptEvent>(); }, "app_resume_system",
                  R"({"user_id":"player-7f","session_id":"session-a1","event_type":"core_platform"})"},
        EventCase{"FalseIsTextAndWholeNumbersStayIntegers", "tournament_match_end", EventType::tournament,
                  [] {
                      // The match number is above 4294967295, so it would come out wrong if it
                      // passed through 32 bits. The retry flag is left at its default and is
                      // expected as the text "False", not as a JSON boolean.
                      auto record = std::make_shared<EndTournamentMatchEvent>();
                      record->tournament_id = "T-1";
                      record->tournament_name = "Spring CUP";
                      record->match_number = 5000000000;
                      record->round_match_count = 3;
                      record->end_state = "win";
                      record->score = 12;
                      return record;
                  },
                  "tournament_match_end",
                  R"({"user_id":"player-7f","session_id":"session-a1","tournament_id":"t-1",)"
                  R"("tournament_name":"spring cup","match_number":5000000000,"round_match_count":3,)"
                  R"("end_state":"win","score":12,"is_tournament_retry":"False","event_type":"tournament"})"},
        EventCase{
            "A64BitTimerIsAnInteger", "bag_slot_speed_up", EventType::bags,
            [] {
                // 4294967296 is 2 to the power of 32, one more than an unsigned 32-bit integer can
                // hold; cut to 32 bits it would become 0.
                auto record = std::make_shared<BagSlotSpeedUpEvent>();
                record->bundle_id = "Bag_Common";
                record->gems_paid = 9;
                record->pending_state = "in_progress";
                record->pending_timer_seconds = 4294967296;
                return record;
            },
            "bag_slot_speed_up",
            R"({"user_id":"player-7f","session_id":"session-a1","bundle_id":"bag_common","gems_paid":9,)"
            R"("pending_state":"in_progress","pending_timer_seconds":4294967296,"event_type":"bags"})"},
        EventCase{"APriceIsARealOfItsShortestText", "shop_item_purchased", EventType::shop,
                  [] {
                      auto record = std::make_shared<ShopItemPurchasedEvent>();
                      record->shop_item_id = "Item_Gems_1";
                      record->item_price_type = "Gems";
                      // Widened directly to double, 0.1f would print as 0.10000000149011612. The
                      // expected 0.1 requires going through the float's shortest decimal text.
                      record->item_price_value = 0.1f;
                      return record;
                  },
                  "shop_item_purchased",
                  R"({"user_id":"player-7f","session_id":"session-a1","shop_item_id":"item_gems_1",)"
                  R"("item_price_type":"gems","item_price_value":0.1,"event_type":"shop"})"},
        EventCase{"ANullRewardIsLeftOut", "inbox_claim_message", EventType::inbox,
                  [] {
                      // Only the two message fields are filled in. A field that stays null must
                      // produce no parameter at all, rather than an empty text.
                      auto record = std::make_shared<InboxClaimMessageEvent>();
                      record->message_id = "M-9";
                      record->message_type = "leaderboardreward";
                      return record;
                  },
                  "inbox_claim_message",
                  R"({"user_id":"player-7f","session_id":"session-a1","message_id":"m-9",)"
                  R"("message_type":"leaderboardreward","event_type":"inbox"})"},
        EventCase{"KeysAndTextsAreLowerCased", "mission_task_claimed", EventType::missions,
                  [] {
                      // Field names are lower-cased as they stand, with no underscore put between
                      // the words: missionId becomes missionid and taskNumber becomes tasknumber.
                      auto record = std::make_shared<ClaimTaskEvent>();
                      record->missionId = "Mission_Daily_A";
                      record->taskNumber = 2;
                      return record;
                  },
                  "mission_task_claimed",
                  R"({"user_id":"player-7f","session_id":"session-a1","missionid":"mission_daily_a",)"
                  R"("tasknumber":2,"event_type":"missions"})"}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

TEST_F(AnalyticsSdkTest, TheUserPropertiesAreMappedCutSkippedAndGetTheCohort) {
    Start();
    kits.analytics->userProperties.clear();
    // Caching the values notifies the listening manager directly, so the result can be checked
    // without stepping a frame. Of these twelve, five reach the kit.
    CacheUserProperties({{"FtueStep", "12"},
                         {"GemsSpentInBagSpeedup", "40"},
                         {"LongestWinningStreakInLeagueMatches", "4"},
                         {"TournamentQualifyingRounds", "2"},
                         {"Last5SelectedCharacter", "Fox_Hybrid"},
                         {"GoldLevel10kReached", "1"},
                         {"Device_Platform", "Android"},
                         {"Client_Version", "1.0.0"},
                         {"Device_Location", "GB"},
                         {"Device_Locale", "en"},
                         {"IsPayer", "true"},
                         {"AvgSpend", "2.5"}});
    using Sent = std::vector<std::pair<std::string, std::optional<std::string>>>;
    // FtueStep and GemsSpentInBagSpeedup have names of their own for the kit. The long streak name
    // has none and is cut to its first 24 characters. "true" becomes "True", 2.5 stays as it is,
    // and the tournament, character, gold, device and client entries are skipped. The profile's
    // cohort is added at the end, giving six entries.
    EXPECT_EQ(kits.analytics->userProperties, (Sent{{"ftue_step", "12"},
                                                    {"gems_spent_in_bag_spd", "40"},
                                                    {"LongestWinningStreakInLe", "4"},
                                                    {"IsPayer", "True"},
                                                    {"AvgSpend", "2.5"},
                                                    {"cohort", "Spring_Cohort"}}));

    // A cohort among the properties is the one sent.
    kits.analytics->userProperties.clear();
    CacheUserProperties({{"Cohort", "Autumn"}});
    // A single entry: the profile's Spring_Cohort is not added as well, which would otherwise
    // overwrite Autumn under the same name.
    EXPECT_EQ(kits.analytics->userProperties, (Sent{{"cohort", "Autumn"}}));
}

TEST_F(AnalyticsSdkTest, StartsWithTheAccountIdAndPropertiesAndStopsListeningAtASoftReboot) {
    // Made before the fan-out exists, to show that the manager keeps waiting over frames instead
    // of giving up; it registers in the first frame after the fan-out appears.
    AnalyticsSdkManager* manager = Make<AnalyticsSdkManager>("AnalyticsSdkManager");
    harness.StepFrames(2);
    EXPECT_FALSE(manager->IsRegistered()) << "no fan-out yet";
    tracking = MakeTracking();
    harness.Step();
    EXPECT_TRUE(manager->IsRegistered());
    EXPECT_TRUE(kits.analytics->userProperties.empty()) << "nobody logged in";

    LogIn();
    tracking->SetUserIdOnLogin("player-1");
    // The account id goes straight to the kit on login and does not wait for the user properties.
    EXPECT_EQ(kits.analytics->userIds, std::vector<std::string>{"player-1"});
    harness.StepFrames(2);
    EXPECT_TRUE(kits.analytics->userProperties.empty()) << "the properties are not cached yet";
    CacheUserProperties({{"UserDay", "3"}});
    harness.StepFrames(2);
    ASSERT_TRUE(manager->IsListeningToUserProperties());
    // Once at start-up; the update that brought them came before the listener.
    EXPECT_EQ(kits.analytics->userProperties.size(), 2u);
    CacheUserProperties({{"UserDay", "4"}});
    EXPECT_EQ(kits.analytics->userProperties.size(), 4u);

    GlobalCallbacks::OnRebootGame.NotifyAction();
    EXPECT_FALSE(manager->IsListeningToUserProperties());
    // The SDK still announces this change after the reboot; the count staying at 4 shows that the
    // manager has really detached its listener.
    CacheUserProperties({{"UserDay", "5"}});
    EXPECT_EQ(kits.analytics->userProperties.size(), 4u);
}

TEST_F(AnalyticsSdkTest, TheFlagsReachTheKitBeforeAnyEventAndFollowEveryChange) {
    LogIn();
    // Made directly and not through MakeTracking, so the gate stays closed and the fan-out has to
    // hold back what it is given.
    auto* fan = Make<TrackingManager>("TrackingManager");
    Make<AnalyticsSdkManager>("AnalyticsSdkManager");
    harness.StepFrames(3);
    // The pause turns into a tracking event of its own, app_pause_user, which waits in front of
    // "early".
    engine::Device::RaisePause(true);
    fan->AddEvent("early", EventType::generic, nullptr);
    harness.StepFrames(3);
    EXPECT_TRUE(kits.analytics->calls.empty()) << "the form is still up: the kit hears nothing";

    gate.open = true;
    harness.StepFrames(3);
    // A fatal check, because the next one forms an iterator three past the beginning, which is
    // invalid on a shorter list.
    ASSERT_GE(kits.analytics->calls.size(), 3u);
    // The consent flags must come first, since the kit would otherwise log the held events without
    // knowing the player's answer. The held events then follow in the order they were raised.
    EXPECT_EQ(std::vector<std::string>(kits.analytics->calls.begin(), kits.analytics->calls.begin() + 3),
              (std::vector<std::string>{"SetConsent", "LogEvent app_pause_user", "LogEvent early"}));

    using Type = IAnalyticsKit::ConsentType;
    const auto denied = IAnalyticsKit::ConsentStatus::Denied;
    gate.Change(PrivacyChoices::Refused());
    // The first entry dates from the opening of the gate and the second from this change, which
    // reaches the kit without a frame in between.
    ASSERT_EQ(kits.analytics->consents.size(), 2u);
    EXPECT_EQ(kits.analytics->consents[1], (IAnalyticsKit::Consent{{Type::AnalyticsStorage, denied},
                                                                   {Type::AdPersonalization, denied},
                                                                   {Type::AdStorage, denied},
                                                                   {Type::AdUserData, denied}}));
    // Taken after the change, so the call that passed on the refusal is already counted and
    // whatever comes later would stand out.
    const std::size_t before = kits.analytics->calls.size();
    fan->AddEvent("refused", EventType::generic, nullptr);
    CacheUserProperties({{"UserDay", "9"}});
    harness.StepFrames(2);
    EXPECT_EQ(kits.analytics->calls.size(), before) << "no event and no user property after the refusal";
}

// The consent flags follow what the privacy gate recorded of the player's answer.
struct ConsentCase {
    const char* name;
    // When false, the gate is opened by hand, and status and answer are not used.
    bool withConsentManager;
    ConsentStatus status;
    // What the player does with the fake form. Null where the status brings up no form to answer.
    std::function<void(test_support::FakeConsentKit&)> answer;
    std::optional<IAnalyticsKit::ConsentStatus> flags;  // none: no flags set at all
};

class AnalyticsSdkConsent : public AnalyticsSdkTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(AnalyticsSdkConsent, SetsTheFourFlagsInOrderOrNone) {
    const ConsentCase& c = GetParam();
    if (c.withConsentManager) {
        PassConsent(c.status, c.answer);
        // A fatal failure inside PassConsent returns only from that helper, so without this check
        // the test would carry on with consent never settled.
        if (HasFatalFailure()) return;
    } else {
        gate.choices = {};  // a gate that opened without an answer
        gate.open = true;
    }
    Make<AnalyticsSdkManager>("AnalyticsSdkManager");
    harness.StepFrames(2);
    // No answer is different from a refusal: the kit must get no call at all here, not one with
    // four denied flags.
    if (!c.flags) {
        EXPECT_TRUE(kits.analytics->consents.empty());
        return;
    }
    using Type = IAnalyticsKit::ConsentType;
    // One call carries the four flags together; separate calls would leave the kit with a partly
    // set consent in between.
    ASSERT_EQ(kits.analytics->consents.size(), 1u);
    EXPECT_EQ(kits.analytics->consents[0], (IAnalyticsKit::Consent{{Type::AnalyticsStorage, *c.flags},
                                                                   {Type::AdPersonalization, *c.flags},
                                                                   {Type::AdStorage, *c.flags},
                                                                   {Type::AdUserData, *c.flags}}));
}

// The Required status appears three times because the outcome depends on the form: accepting
// grants, refusing denies, and dismissing it sets nothing. NotRequired grants without a form, and
// the last row is the one that does without the consent manager.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnalyticsSdkConsent,
    ::testing::Values(ConsentCase{"NotRequiredGrantsAll", true, ConsentStatus::NotRequired, nullptr,
                                  IAnalyticsKit::ConsentStatus::Granted},
                      ConsentCase{"ObtainedWithConsentGrantsAll", true, ConsentStatus::Required,
                                  [](test_support::FakeConsentKit& kit) { kit.Answer(true); },
                                  IAnalyticsKit::ConsentStatus::Granted},
                      ConsentCase{"ARefusalGrantsNone", true, ConsentStatus::Required,
                                  [](test_support::FakeConsentKit& kit) { kit.Answer(false); },
                                  IAnalyticsKit::ConsentStatus::Denied},
                      ConsentCase{"RequiredSetsNoFlags", true, ConsentStatus::Required,
                                  [](test_support::FakeConsentKit& kit) { kit.Dismiss(); }, std::nullopt},
                      ConsentCase{"UnknownSetsNoFlags", false, ConsentStatus::Unknown, nullptr,
                                  std::nullopt}),
    [](const ::testing::TestParamInfo<ConsentCase>& info) { return std::string(info.param.name); });

}  // namespace
