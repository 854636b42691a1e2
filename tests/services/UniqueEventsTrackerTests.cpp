/*
 * Checks that a one-shot event goes out once per player and is then remembered as sent. The
 * fixture logs a player in, empties the list of sent events on the cached attribution profile, and
 * builds the tracker over fake kits and a recording analytics destination. Tests call the static
 * entry points or raise a global callback, then compare what each channel received. That sent list
 * is the shared state behind the answers: an event already in it is refused. Backend hits are
 * counted only after Settle.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/services/IUniqueEvents.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/Initialiser.h"
#include "match/model/FreeKicksGameModeData.h"
#include "online/client/ClientTestSupport.h"
#include "services/ServicesTestSupport.h"
#include "services/SocialSdkManager.h"
#include "services/UniqueEventsTracker.h"
#include "support/MadeObjects.h"

namespace {

using services_test::TestGate;
using Events = IUniqueEvents::Events;
using Online::Server::Models::GameModeType;

// The one-shot tracker with every channel it feeds: the social kit, the attribution kit, analytics and the
// stand-in backend, with a logged-in player whose attribution profile the test sets.
class UniqueEventsTest : public client_test::ClientTest {
protected:
    // The order matters. The login comes before the profile caches are read, and the assertion
    // stops a null attribution profile before Sent dereferences it. Clearing the list gives each
    // test a player with no event marked as sent. The tracker is made after the destination is
    // registered, and one harness step runs before the social kit is expected to be initialised.
    void SetUp() override {
        client_test::ClientTest::SetUp();
        online.sdk = sdk;
        LoginAs("device-unique-events");
        online.userProfile = sdk->userProfileCache();
        ASSERT_NE(sdk->attributionProfileCache(), nullptr);
        Sent().clear();
        gate.open = true;
        tracking = Make<TrackingManager>("TrackingManager");
        tracking->RegisterDestination(destination);
        Make<SocialSdkManager>("SocialSdkManager");
        tracker = Make<UniqueEventsTracker>("UniqueEventsTracker");
        harness.Step();
        ASSERT_TRUE(kits.social->IsInitialized());
    }

    // The made objects go first, while the login, the kits and the session they were built over
    // still exist.
    void TearDown() override {
        made.DestroyAll();
        client_test::ClientTest::TearDown();
    }

    template <class T>
    T* Make(const std::string& name) {
        return made.Make<T>(name);
    }

    // Returns a reference into the cached profile, so tests can both read and seed the list. It
    // dereferences the cache unchecked and must not be called once that profile is set to null.
    std::vector<std::int32_t>& Sent() { return sdk->attributionProfileCache()->attributionEventsSentList; }
    void CareerPoints(std::int64_t points) {
        online.userProfile->gameProfile->arenaProfile.careerPoints = points;
    }

    // The one-shot events analytics heard, in order.
    std::vector<std::string> Heard() const {
        std::vector<std::string> names;
        // The destination's list is never cleared here, so the result covers the whole test so
        // far. Other event types are skipped.
        for (const auto& event : destination->events)
            if (event.type == EventType::attribution) names.push_back(event.name);
        return names;
    }

    prefs_test::PrefsFolder prefs;
    test_support::FakeKits kits;
    test_support::FakeOnlineSession online;
    TestGate gate;
    std::shared_ptr<test_support::RecordingDestination> destination =
        std::make_shared<test_support::RecordingDestination>();
    TrackingManager* tracking = nullptr;
    UniqueEventsTracker* tracker = nullptr;
    // Declared last so that it is destroyed first: members go in reverse order, and the objects it
    // holds use the kits and session above.
    test_support::MadeObjects made;
};

TEST_F(UniqueEventsTest, TheFirstCallGoesToEveryChannelAndTheBackendTheSecondToNone) {
    EXPECT_EQ(IUniqueEvents::Instance(), tracker);
    EXPECT_TRUE(IUniqueEvents::Track(Events::FTUE_completed_changename));
    EXPECT_FALSE(IUniqueEvents::Track(Events::FTUE_completed_changename));
    Settle();

    EXPECT_EQ(kits.social->appEvents, std::vector<std::string>{"FTUE_completed_changename"});
    ASSERT_EQ(kits.attribution->events.size(), 1u);
    EXPECT_EQ(kits.attribution->events[0].first, "FTUE_completed_changename");
    EXPECT_EQ(kits.attribution->events[0].second,
              (std::map<std::string, std::string>{{"af_content_type", "unique"}}));
    EXPECT_EQ(Heard(), std::vector<std::string>{"FTUE_completed_changename"});
    // The payload is compared as text, so the key order counts as well as the values: user_id,
    // then session_id.
    EXPECT_EQ(destination->events.at(0).data->ToJson(),
              R"({"user_id":")" + online.userProfile->azure_id + R"(","session_id":")" +
                  online.userProfile->sessionProfile.sessionId + R"("})");
    EXPECT_EQ(Hits("/game/attribution-event-sent"), 1u);
    // The list holds the event's number, here 10, and the refused second call added no further
    // entry.
    EXPECT_EQ(Sent(), std::vector<std::int32_t>{10});
}

TEST_F(UniqueEventsTest, WithoutAnAttributionProfileNothingIsSentAndTheAnswerIsFalse) {
    sdk->SetAttributionProfileCache(nullptr);
    EXPECT_FALSE(IUniqueEvents::Track(Events::first_launch_android));
    Settle();
    EXPECT_TRUE(kits.social->appEvents.empty());
    EXPECT_TRUE(kits.attribution->events.empty());
    EXPECT_TRUE(destination->events.empty());
    EXPECT_EQ(Hits("/game/attribution-event-sent"), 0u);
}

TEST_F(UniqueEventsTest, WithoutTheTrackerNothingGoesOut) {
    // Destruction is immediate, so the instance is already gone on the next line. The tracker
    // pointer must not be used after this.
    engine::DestroyImmediate(tracker->gameObject());
    EXPECT_EQ(IUniqueEvents::Instance(), nullptr);
    EXPECT_FALSE(IUniqueEvents::Track(Events::first_launch_android));
}

TEST_F(UniqueEventsTest, ASocialKitNotStartedMissesTheEventForGood) {
    // While it lives, this set receives the events in place of the fixture's kits, as the
    // attribution count below shows.
    test_support::FakeKits later;  // a social kit that has not started
    EXPECT_TRUE(IUniqueEvents::Track(Events::inventory_firstupgrade_character));
    EXPECT_TRUE(later.social->appEvents.empty());
    EXPECT_EQ(later.attribution->events.size(), 1u);
    // The event counts as sent although the social kit never heard it, so a later call does not
    // make up for the miss.
    EXPECT_FALSE(IUniqueEvents::Track(Events::inventory_firstupgrade_character));
    Settle();
}

TEST_F(UniqueEventsTest, ACareerCheckSendsTheLowestThresholdReachedOneAtATime) {
    CareerPoints(35);
    std::vector<std::vector<std::string>> perCheck;
    for (int check = 0; check < 4; ++check) {
        // Heard is cumulative, so its size before the check marks where the new names start. With
        // 35 points the first three checks yield 10, 20 and 30, and the fourth nothing, because 40
        // is not reached.
        const std::size_t before = Heard().size();
        UniqueEventsTracker::CheckCareerThresholds();
        const std::vector<std::string> heard = Heard();
        perCheck.emplace_back(heard.begin() + static_cast<std::ptrdiff_t>(before), heard.end());
    }
    EXPECT_EQ(
        perCheck,
        (std::vector<std::vector<std::string>>{
            {"careerrating_reaching_10"}, {"careerrating_reaching_20"}, {"careerrating_reaching_30"}, {}}));
    // Exactly 40 points is enough, so a threshold is reached at its own value.
    CareerPoints(40);
    UniqueEventsTracker::CheckCareerThresholds();
    EXPECT_EQ(Heard().back(), "careerrating_reaching_40");
    Settle();
}

TEST_F(UniqueEventsTest, AboveTwoHundredPointsNoThresholdIsSent) {
    // None of the lower thresholds has been sent, yet passing 200 silences them all.
    CareerPoints(201);
    UniqueEventsTracker::CheckCareerThresholds();
    EXPECT_TRUE(Heard().empty());
}

TEST_F(UniqueEventsTest, ThresholdsWithoutAMemberNameGoByTheirDigits) {
    // Marks 1010 to 1150 as sent, since a threshold is stored as 1000 plus its points. With 165
    // points the lowest one left is 160, stored as 1160, and its digits serve as the name.
    for (std::int32_t threshold = 10; threshold <= 150; threshold += 10) Sent().push_back(1000 + threshold);
    CareerPoints(165);
    UniqueEventsTracker::CheckCareerThresholds();
    EXPECT_EQ(Heard(), std::vector<std::string>{"1160"});
    Settle();
}

TEST_F(UniqueEventsTest, TheDailyMissionRewardCountsAsTheFirstTournamentJoinTheWeeklyNot) {
    // The weekly claim comes first, so its refusal cannot be due to the event having been sent
    // already.
    EXPECT_FALSE(IUniqueEvents::TrackMissionRewardClaimed(Missions::MissionGroup::Group_Weekly));
    EXPECT_TRUE(Heard().empty());
    EXPECT_TRUE(IUniqueEvents::TrackMissionRewardClaimed(Missions::MissionGroup::Group_Daily));
    EXPECT_FALSE(IUniqueEvents::TrackMissionRewardClaimed(Missions::MissionGroup::Group_Daily));
    EXPECT_EQ(Heard(), std::vector<std::string>{"first_tournament_join"});
    Settle();
}

// The fan-out runs the check when a won league match's result has come back, and only then.
TEST_F(UniqueEventsTest, AWonLeagueMatchRunsTheCareerCheckALostOneDoesNot) {
    CareerPoints(12);
    services_test::ScopedMatchLinks links;
    Online::Server::Models::CharacterSave character;
    character.charId = "Male_Human";
    online.userProfile->gameProfile->charactersProfile.charactersDict.insert_or_assign("Male_Human",
                                                                                       character);
    auto* initialiser = Make<Initialiser>("Initialiser");
    // The lost match, 1 to 2, comes first. Had it run the check, 12 points would have sent the
    // event for 10 at once, so the single event after the 3 to 0 win belongs to the win.
    initialiser->gameModeData = services_test::PlayedMatch(GameModeType::FreeKicks, "League_1", 1, 2);
    GlobalCallbacks::OnLeagueGameFinishedAndReceivedResults.NotifyAction();
    EXPECT_TRUE(Heard().empty());
    initialiser->gameModeData = services_test::PlayedMatch(GameModeType::FreeKicks, "League_1", 3, 0);
    GlobalCallbacks::OnLeagueGameFinishedAndReceivedResults.NotifyAction();
    EXPECT_EQ(Heard(), std::vector<std::string>{"careerrating_reaching_10"});
    Settle();
}

}  // namespace
