/*
 * Checks which analytics events the tracking manager sends, with what type and which JSON fields,
 * and when it must hold or drop them. The fixture logs a player in, prepares saves and starts a
 * manager with a recording destination. A test then raises a global notification or calls the
 * manager directly and compares what the destination received. Consent decides the path in
 * between: before the answer events are held, after a yes they go out, after a no they are
 * dropped. Match, tournament and shop events also depend on state that must be set up before the
 * notification, such as the current match or an open shop.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/TimerUtility.h"
#include "frame/tracking/FTUEEvent.h"
#include "frame/tracking/ShopVisit.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/rewards/BagRewardsPopupOptions.h"
#include "match/Initialiser.h"
#include "match/model/FreeKicksGameModeData.h"
#include "meta/competition/TournamentManager.h"
#include "meta/economy/BagData.h"
#include "meta/economy/LocalPurchaseFinished.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/FTUEManager.h"
#include "online/AzureSdk.h"
#include "services/ServicesTestSupport.h"
#include "services/TrackingEventRules.h"
#include "support/FrameStepping.h"

namespace {

using namespace services_test;
namespace Models = Online::Server::Models;
using Models::FtueStep;
using Models::GameModeType;

class TrackingTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        LogIn();
        Models::CharacterSave character;
        character.charId = "Male_Human";
        character.level = 3;  // already raised by the upgrade
        Game().charactersProfile.charactersDict.insert_or_assign("Male_Human", character);
        Models::GearSave ball;
        ball.gearId = "Ball_Comet";
        // The level after the upgrade, as with the character above. The gear row therefore expects
        // original_level 1 and upgraded_level 2.
        ball.level = 2;
        Game().gearProfile.gearDict.insert_or_assign("Ball_Comet", ball);
        // Comes back as player_career_points in the career reward row, next to the reward's own
        // threshold of 150.
        Game().arenaProfile.careerPoints = 162;
        // Made last, so the manager starts with the login and the saves already in place.
        tracking = MakeTracking();
    }

public:
    // The match scene holds this match (see PlayedMatch).
    FreeKicksGameModeData& Match(GameModeType mode, std::optional<std::string> league, int goals,
                                 int against) {
        // One initialiser serves the whole test, and a later call only swaps its match. The
        // initialiser keeps the match alive, so the returned reference holds until the next call
        // replaces it.
        if (!initialiser) initialiser = Make<Initialiser>("Initialiser");
        auto match = PlayedMatch(mode, std::move(league), goals, against);
        initialiser->gameModeData = match;
        return *match;
    }

    // The manager hub with the player in a tournament. The hub builds its managers for a session with a
    // backend client; this one reaches no server, so the managers' start-up requests fail and change nothing.
    void InTournament() {
        // The SDK gets the profile and config before the host is made, because the host builds its
        // managers from a session that has a backend client.
        online.sdk = AzureSdk::Create();
        online.sdk->SetUserProfileCache(online.userProfile);
        online.sdk->SetGameConfigCache(online.config);
        online.sdk->CancelAllRetryDelays();
        auto* host = Make<GameplayManagerHost>("GameplayManagerHost");
        matchLinks.Reinstall();
        harness.Step();
        // The fatal assertions return from the function they stand in, which is why this helper
        // has to return void.
        ASSERT_NE(host->TournamentManager(), nullptr);
        // The failed requests come back before the test goes on, so none is left in flight at its end.
        ASSERT_TRUE(test_support::SettleWork(harness));
        // A running tournament whose first round the player has played twice.
        const std::int64_t now = TimerUtility::CurrentTs();
        // The round began an hour ago (3600 s) and ends in a day (86400 s), so the present moment
        // lies well inside it and it counts as the current round.
        Models::TournamentRound round;
        round.id = "t1_r1";
        round.userFriendlyName = "Qualifying";
        round.startDate = now - 3600;
        round.endDate = now + 86400;
        round.matches = 5;
        Models::Tournament tournament;
        tournament.id = "t1";
        tournament.name = "Spring Cup";
        tournament.startDate = round.startDate;
        tournament.endDate = round.endDate;
        tournament.rounds = {round};
        Online::Server::UserTournamentRoundInfo played;
        played.round = std::make_shared<Models::TournamentRound>(round);
        played.group = std::make_shared<Models::TournamentRoundGroup>();
        // The finished-match row expects these two numbers back as match_number 2 and
        // round_match_count 5.
        played.matchesCount = 2;
        played.maxMatches = 5;
        Online::Server::UserTournamentInfo entry;
        entry.tournament = std::make_shared<Models::Tournament>(tournament);
        entry.rounds = {played};
        auto joined = std::make_shared<Online::Server::UserTournamentsInfo>();
        joined->tournaments.insert_or_assign("t1", entry);
        Game().arenaProfile.maxCareerPoints = 1000;
        // Set only after the failed requests have settled, so the prepared tournament is the last
        // thing written before a test goes on.
        host->TournamentManager()->SetDataForTesting({tournament}, joined);
    }

    // Raises the notification by hand with a bare panel that carries only its type; that is enough
    // for the screen event. The helpers up here are public because the table's lambdas call them
    // from outside the class.
    void OpenPanel(UIPanel id) {
        auto* panel = Make<BaseUIPanel>("Panel");
        panel->myPanelType = id;
        GlobalCallbacks::OnPanelOpened.NotifyAction(panel, nullptr);
    }

    // What the destination got, as "name/type/record".
    std::vector<std::string> Sent() const {
        // Events appear in the order of arrival, each with its full JSON text. A comparison
        // against this list therefore also fails on an extra event, an extra field or a changed
        // field order.
        std::vector<std::string> sent;
        for (const auto& event : destination->events)
            sent.push_back(event.name + "/" + EventTypeName(event.type) + "/" + event.data->ToJson());
        return sent;
    }

    TrackingManager* tracking = nullptr;
    Initialiser* initialiser = nullptr;
    ScopedMatchLinks matchLinks;
};

// The two shared fields stand first in each expected record, with the values of the logged-in test
// player.
constexpr const char* kIds = R"("user_id":"player-1","session_id":"session-1")";

// Adds a test's own fields after the shared ones. Record("\"step\":4") gives
// {"user_id":"player-1","session_id":"session-1","step":4}, and without an argument there is no
// trailing comma.
std::string Record(const std::string& fields = "") {
    return std::string("{") + kIds + (fields.empty() ? "" : "," + fields) + "}";
}

// ---- The shared fields and the destinations ----

TEST_F(TrackingTest, APlainEventCarriesTheAccountAndSessionOfTheProfile) {
    // A null record is allowed: the manager then supplies one that holds just the shared fields.
    tracking->AddEvent("session_start", EventType::stats, nullptr);
    EXPECT_EQ(Sent(), std::vector<std::string>{"session_start/stats/" + Record()});
}

TEST_F(TrackingTest, IdsTheCallerSetAreKeptAndBeforeLoginStayNull) {
    auto event = std::make_shared<FTUEEvent>();
    // Only one of the two ids is set by the caller. The other is still filled in from the profile,
    // so each field is decided on its own.
    event->user_id = "someone-else";
    tracking->AddEvent("ftue_event", EventType::ftue, event);
    EXPECT_EQ(*destination->events.at(0).data->user_id, "someone-else");
    EXPECT_EQ(*destination->events.at(0).data->session_id, "session-1");

    // Without a profile the ids are written as null rather than left out, so the record keeps the
    // same shape before and after login.
    online.userProfile.reset();
    tracking->AddEvent("session_start", EventType::stats, nullptr);
    EXPECT_EQ(destination->events.at(1).data->ToJson(), R"({"user_id":null,"session_id":null})");
}

TEST_F(TrackingTest, ADestinationRegisteredTwiceGetsEachEventOnce) {
    // The destination was registered during set-up already, so this is the second time for the
    // same object.
    tracking->RegisterDestination(destination);
    tracking->AddEvent("session_start", EventType::stats, nullptr);
    EXPECT_EQ(destination->Count("session_start"), 1);
}

TEST_F(TrackingTest, AThrowingDestinationDoesNotStopTheOthersOrTheCaller) {
    auto broken = std::make_shared<test_support::RecordingDestination>();
    broken->throws = true;
    auto after = std::make_shared<test_support::RecordingDestination>();
    // The throwing destination sits between the two good ones. Only a loop that goes on after the
    // exception can reach the last one.
    tracking->RegisterDestination(broken);
    tracking->RegisterDestination(after);
    EXPECT_NO_THROW(tracking->AddEvent("session_start", EventType::stats, nullptr));
    EXPECT_NO_THROW(tracking->SetUserIdOnLogin("player-1"));
    EXPECT_EQ(destination->Count("session_start"), 1);
    EXPECT_EQ(after->Count("session_start"), 1);
    EXPECT_EQ(after->userIds, std::vector<std::string>{"player-1"});
    // Every destination gets the same record.
    EXPECT_EQ(destination->events.at(0).data, after->events.at(0).data);
}

TEST_F(TrackingTest, TheDeviceIdComesOnlyAfterThePrivacyChecks) {
    // The gate is closed before the old manager is destroyed and the new one made; otherwise the
    // new one could finish its start-up at once.
    gate.open = false;
    engine::DestroyImmediate(tracking->gameObject());
    auto* fresh = Make<TrackingManager>("TrackingManager");
    // Thirty frames show that the manager waits for the gate and not for a number of frames. After
    // the gate opens, a single frame completes both the start-up and the listener registration.
    harness.StepFrames(30);
    EXPECT_FALSE(fresh->isInitialized());
    EXPECT_FALSE(fresh->HubListenersRegistered());
    gate.open = true;
    harness.Step();
    EXPECT_TRUE(fresh->isInitialized());
    EXPECT_TRUE(fresh->HubListenersRegistered());
}

TEST_F(TrackingTest, ASoftRebootForgetsTheIdTheDestinationsAndTheListeners) {
    GlobalCallbacks::OnRebootGame.NotifyAction();
    EXPECT_TRUE(tracking->userId.empty());
    EXPECT_FALSE(tracking->HubListenersRegistered());
    tracking->AddEvent("session_start", EventType::stats, nullptr);
    EXPECT_TRUE(destination->events.empty());
    // The career menu is a tracked panel and would normally give a screen event, so silence here
    // shows that the listener is gone. The direct AddEvent before it shows the same for the
    // destinations.
    OpenPanel(UIPanel::CareerMenu);
    EXPECT_TRUE(destination->events.empty());
}

// ---- Nothing before the consent answer, nothing against it ----

// A fresh manager behind a closed gate, with the recording destination registered before it opens.
class HeldEventsTest : public TrackingTest {
protected:
    // The cap is set in the callback given to Make rather than after the first frame, so it
    // applies before anything is held. The destination joins while the gate is still closed.
    TrackingManager* Fresh(std::size_t heldMax = 200) {
        gate.open = false;
        engine::DestroyImmediate(tracking->gameObject());
        auto* fresh = Make<TrackingManager>("TrackingManager",
                                            [heldMax](TrackingManager& t) { t.heldEventsMax = heldMax; });
        fresh->RegisterDestination(destination);
        harness.Step();
        return fresh;
    }
    // Events raised while the consent form waits for the player.
    void RaiseBeforeTheAnswer(TrackingManager& manager) {
        // This pause counts as an event too. The helper therefore leaves three events behind,
        // app.pause.user, early_1 and early_2, while the resume adds none.
        engine::Device::RaisePause(true);
        engine::Device::RaisePause(false);  // the first resume: not reported
        manager.AddEvent("early_1", EventType::generic, nullptr);
        manager.AddEvent("early_2", EventType::generic, nullptr);
    }
};

TEST_F(HeldEventsTest, EventsBeforeAConsentAreHeldThenReachEveryDestinationOnceInOrder) {
    TrackingManager* fresh = Fresh();
    RaiseBeforeTheAnswer(*fresh);
    harness.StepFrames(30);
    EXPECT_TRUE(destination->events.empty()) << "nothing goes out before the answer";
    // Three: the pause and the two early events. Waiting thirty frames has neither sent nor lost
    // any of them.
    EXPECT_EQ(fresh->HeldEventCount(), 3u);

    gate.open = true;
    harness.Step();
    const std::vector<std::string> early{"app.pause.user", "early_1", "early_2"};
    EXPECT_EQ(destination->Names(), early);
    auto later = std::make_shared<test_support::RecordingDestination>();
    // No frame is stepped between registering and checking, so the held events are handed over
    // during the registration itself.
    fresh->RegisterDestination(later);
    EXPECT_EQ(later->Names(), early) << "a destination that starts after the answer gets them too";
    fresh->AddEvent("after", EventType::generic, nullptr);
    // Further frames must not deliver the held events a second time to either destination.
    harness.StepFrames(3);
    EXPECT_EQ(destination->Names(),
              (std::vector<std::string>{"app.pause.user", "early_1", "early_2", "after"}));
    EXPECT_EQ(later->Count("early_1"), 1);
}

TEST_F(HeldEventsTest, AtMostTheCapIsHeldTheOldestGoing) {
    // With a cap of 2, the third event pushes out the first: app.pause.user is lost, and early_1
    // and early_2 remain in their order.
    TrackingManager* fresh = Fresh(2);
    RaiseBeforeTheAnswer(*fresh);
    EXPECT_EQ(fresh->HeldEventCount(), 2u);
    gate.open = true;
    harness.Step();
    EXPECT_EQ(destination->Names(), (std::vector<std::string>{"early_1", "early_2"}));
}

TEST_F(HeldEventsTest, ARefusalDropsTheHeldEventsAndEverythingAfterUntilThePlayerConsents) {
    TrackingManager* fresh = Fresh();
    RaiseBeforeTheAnswer(*fresh);
    // The choice is set before the gate opens, so the manager learns of the refusal together with
    // the answer and has no moment in which to send.
    gate.choices = PrivacyChoices::Refused();
    gate.open = true;
    harness.Step();
    EXPECT_EQ(fresh->HeldEventCount(), 0u);
    EXPECT_TRUE(fresh->isInitialized()) << "the device id stays on the device; the glue waits for it";
    fresh->AddEvent("refused", EventType::generic, nullptr);
    // The refusal covers the user id as well as events: the destination's list of ids stays empty
    // below.
    fresh->SetUserIdOnLogin("player-1");
    auto later = std::make_shared<test_support::RecordingDestination>();
    // A destination that joins late must not receive what was held before the refusal, since those
    // events were thrown away and not kept for it.
    fresh->RegisterDestination(later);
    EXPECT_TRUE(destination->events.empty());
    EXPECT_TRUE(destination->userIds.empty());
    EXPECT_TRUE(later->events.empty());

    // Consent works only forward. The event named refused does not turn up afterwards, and the
    // next change stops sending again without a frame in between.
    gate.Change(PrivacyChoices::Granted());
    fresh->AddEvent("consented", EventType::generic, nullptr);
    EXPECT_EQ(destination->Names(), std::vector<std::string>{"consented"});
    gate.Change(PrivacyChoices::Refused());
    fresh->AddEvent("withdrawn", EventType::generic, nullptr);
    EXPECT_EQ(destination->Names(), std::vector<std::string>{"consented"});
}

// ---- Pause and resume ----

TEST_F(TrackingTest, TheFirstResumeIsNotSentPausesAlwaysAre) {
    // Two full pause and resume rounds give three events, not four: pause, pause, resume. The
    // first resume is swallowed and clears the flag checked at the end.
    engine::Device::RaisePause(true);
    engine::Device::RaisePause(false);
    engine::Device::RaisePause(true);
    engine::Device::RaisePause(false);
    const std::string interrupt = "core_platform/" + Record();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"app.pause.user/" + interrupt, "app.pause.user/" + interrupt,
                                                "app.resume.system/" + interrupt}));
    EXPECT_FALSE(tracking->firstAppResume());
}

// ---- The notifications the manager turns into events, row by row ----

struct HubRow {
    // Becomes part of the test's name, so it must be unique within the table and consist of
    // letters, digits or underscores.
    const char* name;
    // Gets the fixture as an argument, because the rows are built before any fixture exists and
    // can't capture one.
    std::function<void(TrackingTest&)> raise;
    std::vector<std::string> sent;  // "name/type/record"
};

// The fixture already derives from a test class, so only the parameter interface is added here
// instead of a second test base.
class HubListenerTable : public TrackingTest, public ::testing::WithParamInterface<HubRow> {};

TEST_P(HubListenerTable, SendsWhatTheTableSays) {
    // One call may raise several notifications; all events that result are compared at once. A row
    // with an empty list asserts that nothing was sent.
    GetParam().raise(*this);
    EXPECT_EQ(Sent(), GetParam().sent);
}

// The step from level 2 to the saved level 3. Each attribute rises by 4: power 44 to 48, accuracy
// 46 to 50, curve 39 to 43. The costs are those of this step.
const std::string kUpgrade =
    R"("upgrade_gold_cost":250,"upgrade_shard_cost":20,"original_level":2,"original_power":44,)"
    R"("original_accuracy":46,"original_curve":39,"upgraded_level":3,"upgraded_power":48,)"
    R"("upgraded_accuracy":50,"upgraded_curve":43)";
// The ball's step from level 1 to the saved level 2, where each attribute goes from 2 to 4.
const std::string kGearUpgrade =
    R"("upgrade_gold_cost":200,"upgrade_shard_cost":20,"original_level":1,"original_power":2,)"
    R"("original_accuracy":2,"original_curve":2,"upgraded_level":2,"upgraded_power":4,)"
    R"("upgraded_accuracy":4,"upgraded_curve":4)";

// Each row is a test with a fresh fixture, so rows may leave matches, tournaments or an altered
// session behind. The function at the end turns the row's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Rows, HubListenerTable,
    ::testing::Values(
        HubRow{"WhitelistedPanel",
               [](TrackingTest& t) { t.OpenPanel(UIPanel::CareerMenu); },
               {"CareerMenu/screen/" + Record()}},
        HubRow{"OtherPanel", [](TrackingTest& t) { t.OpenPanel(UIPanel::BottomBar); }, {}},
        HubRow{"LeagueMatchStarted",
               [](TrackingTest& t) {
                   // The score plays no part at the start of a match; the league's id is what ends
                   // up in the event's name.
                   t.Match(GameModeType::FreeKicks, "League_1", 0, 0);
                   GlobalCallbacks::OnGameStarted.NotifyAction();
               },
               {"start_match_League_1/stats/" + Record()}},
        HubRow{"TournamentMatchStarted",
               [](TrackingTest& t) {
                   // Without a league the name comes from the mode. Tournaments have a fixed
                   // lower-case name, while the intro match below uses its mode's name as it is.
                   t.Match(GameModeType::Tournament, std::nullopt, 0, 0);
                   GlobalCallbacks::OnGameStarted.NotifyAction();
               },
               {"start_match_tournament/stats/" + Record()}},
        HubRow{"IntroMatchStarted",
               [](TrackingTest& t) {
                   t.Match(GameModeType::IntroMatch, std::nullopt, 0, 0);
                   GlobalCallbacks::OnGameStarted.NotifyAction();
               },
               {"start_IntroMatch/stats/" + Record()}},
        HubRow{"LeagueWin",
               [](TrackingTest& t) {
                   t.Match(GameModeType::FreeKicks, "League_1", 3, 1);
                   GlobalCallbacks::OnGameFinished.NotifyAction();
               },
               {"won_match_League_1/stats/" + Record()}},
        HubRow{"LeagueDrawCountsAsLost",
               [](TrackingTest& t) {
                   // There are only two outcomes for a league match: anything that is not a win is
                   // sent as lost, so 2 to 2 takes the same path as a defeat.
                   t.Match(GameModeType::FreeKicks, "League_1", 2, 2);
                   GlobalCallbacks::OnGameFinished.NotifyAction();
               },
               {"lost_match_League_1/stats/" + Record()}},
        HubRow{"LeagueForfeitCountsAsLost",
               [](TrackingTest& t) {
                   // The player leads 3 to 0, yet the forfeit outweighs the score. A check of the
                   // goals alone would wrongly report a win.
                   t.Match(GameModeType::FreeKicks, "League_1", 3, 0).Forfeit();
                   GlobalCallbacks::OnGameFinished.NotifyAction();
               },
               {"lost_match_League_1/stats/" + Record()}},
        HubRow{
            "TournamentMatchEnded",
            [](TrackingTest& t) {
                // The hub and its tournament must exist before the match ends, since the names,
                // ids and match counts come from there. Only the score of 1 and the end state lose
                // come from the match, which stands at 1 to 4.
                t.InTournament();
                t.Match(GameModeType::Tournament, std::nullopt, 1, 4);
                GlobalCallbacks::OnGameFinished.NotifyAction();
            },
            {"end_tournament_match/tournament/" +
             Record(
                 R"("tournament_id":"t1","tournament_name":"Spring Cup","round_id":"t1_r1","round_name":"Qualifying",)"
                 R"("match_number":2,"round_match_count":5,"end_state":"lose","score":1,)"
                 R"("is_tournament_retry":false)")}},
        HubRow{"MinigameEndedSendsNothing",
               [](TrackingTest& t) {
                   // The player is ahead 1 to 0, so the silence comes from the mode and not from
                   // the result.
                   t.Match(GameModeType::Minigame_Power, std::nullopt, 1, 0);
                   GlobalCallbacks::OnGameFinished.NotifyAction();
               },
               {}},
        HubRow{
            "JoinedTournament",
            [](TrackingTest& t) {
                // The notification carries no arguments, so the tournament and round in the event
                // can only come from the prepared data. The match fields of the finished-match row
                // are absent here.
                t.InTournament();
                GlobalCallbacks::OnJoinedTournament.NotifyAction();
            },
            {"join_tournament/tournament/" +
             Record(
                 R"("tournament_id":"t1","tournament_name":"Spring Cup","round_id":"t1_r1","round_name":"Qualifying")")}},
        HubRow{
            "CharacterUpgraded",
            [](TrackingTest&) { GlobalCallbacks::OnCharacterUpgraded.NotifyAction("Male_Human"); },
            {"character_upgrade_action/character/" + Record(R"("character_id":"Male_Human",)" + kUpgrade)}},
        HubRow{"GearUpgraded",
               [](TrackingTest&) { GlobalCallbacks::OnGearUpgraded.NotifyAction("Ball_Comet"); },
               {"character_upgrade_action/character/" +
                Record(R"("item_id":"Ball_Comet","item_type":"ball",)" + kGearUpgrade)}},
        HubRow{"UnknownGearSendsNothing",
               [](TrackingTest&) { GlobalCallbacks::OnGearUpgraded.NotifyAction("Ball_Missing"); },
               {}},
        HubRow{
            "CareerRewardClaimed",
            [](TrackingTest&) {
                // The reward is a local passed by pointer, which works because the event is built
                // during the notification. Its 150 points are the threshold; the player's own 162
                // come from the arena profile.
                Models::CareerReward reward;
                reward.rewardId = "career_150";
                reward.points = 150;
                reward.bundleId = "Bundle_Career_Rare_Bag";
                GlobalCallbacks::OnClaimCareerReward.NotifyAction(&reward);
            },
            {"claim_career_reward/career/" +
             Record(
                 R"("reward_threshold":150,"player_career_points":162,"bundle_id":"Bundle_Career_Rare_Bag")")}},
        HubRow{
            "MessageClaimed",
            [](TrackingTest&) {
                Models::Message message;
                message.id = "m1";
                message.type = "LeaderboardReward";
                // Two attachments, but just the first is reported as the reward. The type is sent
                // in lower case.
                message.attachments = {"Bundle_Division_Top", "Bundle_Division_Rest"};
                GlobalCallbacks::OnMessageClaimed.NotifyAction(&message);
                // The same message without attachments must still be sent, with a null reward;
                // reading a first element without looking would go wrong here.
                message.attachments.clear();
                GlobalCallbacks::OnMessageClaimed.NotifyAction(&message);
            },
            {"inbox_claim_message/inbox/" +
                 Record(
                     R"("message_id":"m1","message_type":"leaderboardreward","reward":"Bundle_Division_Top")"),
             "inbox_claim_message/inbox/" +
                 Record(R"("message_id":"m1","message_type":"leaderboardreward","reward":null)")}},
        HubRow{"TutorialStepShown",
               [](TrackingTest&) {
                   // Two notifications lead to the same kind of event. This step has an entry in
                   // the id table and is sent as step_daily_challenge_play.
                   FTUEManager::ShowFtueStepEvent.NotifyAction(FtueStep::StepDailyChallengeShow);
                   FtueTextDescription withText;
                   // This step has no table entry, so its name is sent in lower case. The text
                   // itself does not appear in the event.
                   withText.step = FtueStep::StepGearEquip;
                   withText.mainText = "FTUE_GEAR";
                   FTUEManager::ShowFtueStepWithTextEvent.NotifyAction(&withText);
               },
               {"ftue_event/ftue/" +
                    Record(R"("ftue_step_id":"step_daily_challenge_play","state":"discovered")"),
                "ftue_event/ftue/" + Record(R"("ftue_step_id":"stepgearequip","state":"discovered")")}},
        HubRow{"TutorialStepCompletedGoesWithTheStatistics",
               [](TrackingTest&) { FTUEManager::StepCompletedEvent.NotifyAction(FtueStep::StepChangeName); },
               {"ftue_event/stats/" + Record(R"("ftue_step_id":"step_change_name","state":"completed")")}},
        HubRow{"InMatchTutorialStep",
               [](TrackingTest&) { FTUEManager::GameplayFtueStepEvent.NotifyAction(4); },
               {"ftue_gameplay_event/stats/" + Record(R"("step":4)")}},
        HubRow{
            "RewardsShownOnePerItem",
            [](TrackingTest& t) {
                // Two rewards give two events, and the bag named beside them is not used. A bundle
                // the config does not know is still reported, with the type rookie.
                t.tracking->OnBundleItemsReceived(
                    {{"Bundle_Career_Epic_Bag", "Bundle_Unknown"}, "Bag_Ignored", "Mission"});
            },
            {"bundle_contents_received/shop/" +
                 Record(R"("bundle_id":"Bundle_Career_Epic_Bag","bundle_type":"bag_model_epic",)"
                        R"("bundle_provenience":"mission")"),
             "bundle_contents_received/shop/" +
                 Record(
                     R"("bundle_id":"Bundle_Unknown","bundle_type":"rookie","bundle_provenience":"mission")")}},
        HubRow{"ASingleRewardOfABagIsTheBag",
               [](TrackingTest& t) {
                   // With exactly one reward the bag stands in for it: both the id and the type
                   // are the bag's, and the gold bundle is not mentioned.
                   t.tracking->OnBundleItemsReceived(
                       {{"Bundle_Reward_Gold_Small"}, "Bundle_Career_Rare_Bag", "FreeBag"});
                   // No rewards, no event. The row expects a single entry, which belongs to the
                   // call before.
                   t.tracking->OnBundleItemsReceived({{}, "Bundle_Career_Rare_Bag", "FreeBag"});
               },
               {"bundle_contents_received/shop/" +
                Record(R"("bundle_id":"Bundle_Career_Rare_Bag","bundle_type":"bag_model_rare",)"
                       R"("bundle_provenience":"freebag")")}},
        HubRow{"BagSpedUpInEachState",
               [](TrackingTest& t) {
                   // The values are the bundle, the gems paid, whether the unlock is running, the
                   // seconds left and the full unlock time. A bag not yet started reports the full
                   // 3600 s, a running one its remaining 1200 s, and a running one with 0 s left
                   // counts as ready to open.
                   t.tracking->OnBagUnlockedWithCurrency({"Bundle_Career_Common_Bag", 30, false, 0, 3600});
                   t.tracking->OnBagUnlockedWithCurrency({"Bundle_Career_Common_Bag", 12, true, 1200, 3600});
                   t.tracking->OnBagUnlockedWithCurrency({"Bundle_Career_Common_Bag", 0, true, 0, 3600});
               },
               {"bag_slot_speedup/bags/" +
                    Record(R"("bundle_id":"Bundle_Career_Common_Bag","gems_paid":30,)"
                           R"("pending_state":"not_started","pending_timer_seconds":3600)"),
                "bag_slot_speedup/bags/" +
                    Record(R"("bundle_id":"Bundle_Career_Common_Bag","gems_paid":12,)"
                           R"("pending_state":"in_progress","pending_timer_seconds":1200)"),
                "bag_slot_speedup/bags/" +
                    Record(R"("bundle_id":"Bundle_Career_Common_Bag","gems_paid":0,)"
                           R"("pending_state":"ready_to_open","pending_timer_seconds":0)")}},
        HubRow{"RewardsShownThroughTheApplicationEvent",
               [](TrackingTest&) {
                   // The same rule as for a single reward of a bag, this time through the popup's
                   // options. It checks that the list, the bag's bundle id and the provenience are
                   // carried over from there.
                   BagRewardsPopupOptions options;
                   options.multipleRewards = std::make_shared<Models::CurrencyRewards>();
                   options.multipleRewards->currencyRewards.push_back({"Bundle_Reward_Gold_Small", {}});
                   options.bagModel = std::make_shared<Models::BagModel>();
                   options.bagModel->bundleId = "Bundle_Career_Rare_Bag";
                   options.provenience = BundleProvenience::BagSlot;
                   GlobalCallbacks::OnBundleItemsReceived.NotifyAction(&options);
               },
               {"bundle_contents_received/shop/" +
                Record(R"("bundle_id":"Bundle_Career_Rare_Bag","bundle_type":"bag_model_rare",)"
                       R"("bundle_provenience":"bagslot")")}},
        HubRow{"BagSpedUpThroughTheApplicationEvent",
               [](TrackingTest&) {
                   // The manager has to derive the state from the bag's timer here, unlike the row
                   // above, which passes it in. With a timer of 1200 s the bag is in progress.
                   BagData bag;
                   bag.bagModel = std::make_shared<Models::BagModel>();
                   bag.bagModel->bundleId = "Bundle_Career_Common_Bag";
                   auto settings = std::make_shared<Models::BagUnlockSettings>();
                   settings->unlockTimeInSeconds = 3600;
                   bag.unlockSettings = settings;
                   bag.unlockCost = Models::CurrencyValue{"Currency_Gems", 12};
                   bag.timer = std::make_shared<Online::Timer>(1200);
                   GlobalCallbacks::OnBagUnlockedWithCurrency.NotifyAction(&bag);
                   // Without a timer the bag counts as not started, and the seconds now come from
                   // the unlock settings: 3600 instead of 1200.
                   bag.timer.reset();
                   GlobalCallbacks::OnBagUnlockedWithCurrency.NotifyAction(&bag);
               },
               {"bag_slot_speedup/bags/" +
                    Record(R"("bundle_id":"Bundle_Career_Common_Bag","gems_paid":12,)"
                           R"("pending_state":"in_progress","pending_timer_seconds":1200)"),
                "bag_slot_speedup/bags/" +
                    Record(R"("bundle_id":"Bundle_Career_Common_Bag","gems_paid":12,)"
                           R"("pending_state":"not_started","pending_timer_seconds":3600)")}}),
    [](const ::testing::TestParamInfo<HubRow>& info) { return std::string(info.param.name); });

// ---- The fixed tables ----

TEST(TrackedScreens, AreTheTwentySixWhitelistedPanelsByTheirMemberNames) {
    int tracked = 0;
    // Walks over the raw numbers, including those with no enumerator, so the lookup must cope with
    // any value. A panel added to the list, or dropped from it, changes the count and fails here.
    for (int id = 0; id <= 999; ++id) {
        if (const auto name = tracking_rules::TrackedScreenName(static_cast<UIPanel>(id))) ++tracked;
    }
    EXPECT_EQ(tracked, 26);
    EXPECT_EQ(tracking_rules::TrackedScreenName(UIPanel::InboxMenu2),
              std::optional<std::string_view>("InboxMenu2"));
    EXPECT_EQ(tracking_rules::TrackedScreenName(UIPanel::CharacterMenu_Gear_Popup),
              std::optional<std::string_view>("CharacterMenu_Gear_Popup"));
    // These panels exist but are not reported. The character menu is the telling one: its gear
    // popup is tracked while the menu itself is not.
    for (UIPanel untracked : {UIPanel::TopBar, UIPanel::BottomBar, UIPanel::LeaguesMenuCarousel,
                              UIPanel::EndGame, UIPanel::CharacterMenu, UIPanel::None})
        EXPECT_FALSE(tracking_rules::TrackedScreenName(untracked)) << static_cast<int>(untracked);
}

TEST(FtueStepIds, FollowTheTableAndLowerCaseTheRest) {
    // The first entries have ids of their own, which need not follow the member's name: the two
    // steps StepDailyChallengeShow and StepDailyChallengePlay share one id, and
    // StepLeagueNewObsolete loses its ending. From StepNone on, the lower-cased member name is
    // used, without underscores. A value with no member, such as 77, gives its digits.
    const std::vector<std::pair<FtueStep, std::string>> ids{
        {FtueStep::StepBagNew, "step_bag_new"},
        {FtueStep::StepCharAttributes, "step_char_attributes"},
        {FtueStep::StepBagNewGame, "step_bag_new_game"},
        {FtueStep::StepTournamentCannotJoin, "step_tournament_cannot_join"},
        {FtueStep::StepTournamentEventMenu, "step_tournament_event_menu"},
        {FtueStep::StepCareerNew, "step_career_new"},
        {FtueStep::StepLeagueNewObsolete, "step_league_new"},
        {FtueStep::StepMissionShow, "step_mission_show"},
        {FtueStep::StepLeagueShow, "step_league_show"},
        {FtueStep::StepBattlePassTicket, "step_battlepass_ticket"},
        {FtueStep::StepBattlePassClaimReward, "step_battlepass_claim_reward"},
        {FtueStep::StepDailyChallengeShow, "step_daily_challenge_play"},
        {FtueStep::StepDailyChallengeEventMenu, "step_daily_challenge_event_menu"},
        {FtueStep::StepDailyChallengeNotEnough, "step_daily_challenge_notenough"},
        {FtueStep::StepDailyChallengePlay, "step_daily_challenge_play"},
        {FtueStep::StepNone, "stepnone"},
        {FtueStep::StepGearMainMenu, "stepgearmainmenu"},
        {FtueStep::StepGearEquip, "stepgearequip"},
        {FtueStep::StepShowPlayButton, "stepshowplaybutton"},
        {FtueStep::StepInvalid, "stepinvalid"},
        {static_cast<FtueStep>(77), "77"},
    };
    for (const auto& [step, id] : ids)
        EXPECT_EQ(tracking_rules::FtueStepId(step), id) << static_cast<int>(step);
}

// ---- The shop window ----

class ShopWindowTest : public TrackingTest {
protected:
    void SetUp() override {
        TrackingTest::SetUp();
        // An item paid for with in-game currency. Its cost is a copy of the configured gem bundle,
        // which is where the expected currency_gems and 50.0 come from.
        item.id = "item_gold_pack";
        item.bundleId = "Bundle_Shop_Gold_1000";
        item.purchaseType = Models::BaseShopItemModel::PurchaseType::Ingame;
        item.inGameCostBundle = std::make_shared<Models::BundleModel>(
            online.config->bundleConfig->bundleModelsDict.at("Bundle_Cost_Gems_50"));
    }
    TrackedPurchaseOutcome Outcome(bool success) const {
        TrackedPurchaseOutcome outcome;
        // Points at the fixture's item instead of copying it, so a test may change the item
        // between two calls and the next event shows the change.
        outcome.shopItem = &item;
        outcome.shopOpenId = "open-1";
        outcome.success = success;
        return outcome;
    }
    std::string FailReason() const {
        // Looks at the latest event only, so at least one must have been sent. The field must hold
        // a string; a missing or null reason makes the conversion throw.
        const auto& event = destination->events.back();
        return event.Json()["fail_reason"].get<std::string>();
    }

    Models::BaseShopItemModel item;
};

TEST_F(ShopWindowTest, PurchasesAreReportedOnlyWhileTheShopIsOpen) {
    // Three identical purchases, before, during and after the visit. Only the middle one may
    // arrive, which shows that closing the shop ends the reporting as surely as opening it begins
    // it.
    tracking->OnShopItemPurchasedFinished(Outcome(true));
    EXPECT_TRUE(destination->events.empty());
    GlobalCallbacks::OnShopOpened.NotifyAction();
    tracking->OnShopItemPurchasedFinished(Outcome(true));
    GlobalCallbacks::OnShopClosed.NotifyAction();
    tracking->OnShopItemPurchasedFinished(Outcome(true));
    EXPECT_EQ(Sent(), std::vector<std::string>{
                          "shop_item_purchased/shop/" +
                          Record(R"("shop_open_id":"open-1","shop_item_id":"item_gold_pack",)"
                                 R"("bundle_id":"Bundle_Shop_Gold_1000","item_price_type":"currency_gems",)"
                                 R"("item_price_value":50.0)")});
}

TEST_F(ShopWindowTest, ThePriceFollowsThePurchaseType) {
    GlobalCallbacks::OnShopOpened.NotifyAction();
    using Purchase = Models::BaseShopItemModel::PurchaseType;
    // Each type takes its price from a different place: in-game purchases from the cost bundle,
    // ads from the number of ads to watch. Free items and types without a price rule both give 0.0
    // and differ only in the name.
    const std::vector<std::tuple<Purchase, std::string, double>> prices{
        {Purchase::Free, "free", 0.0},
        {Purchase::Ingame, "currency_gems", 50.0},
        {Purchase::Ads, "watch_ad", 3.0},
        {Purchase::CoinsGemsConversion, "unknown", 0.0},
    };
    // Set for the whole loop, though only the ads entry may use it. The cost bundle likewise stays
    // on the item, so the free entry shows that it is ignored there.
    item.numberOfAdsCost = 3;
    for (const auto& [type, priceType, value] : prices) {
        item.purchaseType = type;
        tracking->OnShopItemPurchasedFinished(Outcome(true));
        const auto json = destination->events.back().Json();
        EXPECT_EQ(json["item_price_type"], priceType);
        EXPECT_EQ(json["item_price_value"].get<double>(), value);
    }
}

TEST_F(ShopWindowTest, AFailureIsACancelOnlyForThePlayersCancelAndOtherwiseNamesTheFirstReasonPresent) {
    GlobalCallbacks::OnShopOpened.NotifyAction();
    TrackedPurchaseOutcome cancelled = Outcome(false);
    // It is this reason code that makes the event a cancel. Any other failure, as in the steps
    // below, is sent as shop_item_purchase_failed.
    cancelled.failureReason = TrackedPurchaseOutcome::CancelledByPlayer;
    cancelled.failureReasonName = "UserCancelled";
    tracking->OnShopItemPurchasedFinished(cancelled);
    EXPECT_EQ(destination->events.back().name, "shop_item_canceled");

    TrackedPurchaseOutcome failed = Outcome(false);
    // Three reasons are present at once and the first in line wins. The order is the store's
    // failure reason, then the result of the purchase check, then the server's error, and unknown
    // when none is left.
    failed.failureReason = 2;
    failed.failureReasonName = "ProductUnavailable";
    failed.canPurchaseResultName = "AdNotAvailable";
    failed.errorName = "ValidatePurchaseFailed";
    tracking->OnShopItemPurchasedFinished(failed);
    EXPECT_EQ(destination->events.back().name, "shop_item_purchase_failed");
    EXPECT_EQ(FailReason(), "productunavailable");

    // Only the code is removed, and failureReasonName keeps its text. The next reason is used all
    // the same, so the name counts only together with its code.
    failed.failureReason.reset();
    tracking->OnShopItemPurchasedFinished(failed);
    EXPECT_EQ(FailReason(), "adnotavailable");

    failed.canPurchaseResultName.reset();
    tracking->OnShopItemPurchasedFinished(failed);
    EXPECT_EQ(FailReason(), "validatepurchasefailed");

    failed.errorName.reset();
    tracking->OnShopItemPurchasedFinished(failed);
    EXPECT_EQ(FailReason(), "unknown");
}

// The purchase manager's outcome: a server refusal is a failure, whatever the local step said.
TEST_F(ShopWindowTest, ThePurchaseManagersOutcomeCountsARefusalAsAFailure) {
    GlobalCallbacks::OnShopOpened.NotifyAction();
    LocalPurchaseFinished purchase;
    purchase.shopItem = std::make_shared<Models::BaseShopItemModel>(item);
    purchase.success = true;
    GlobalCallbacks::OnShopItemPurchasedFinished.NotifyAction(&purchase);
    EXPECT_EQ(destination->events.back().name, "shop_item_purchased");

    // The local success stays true on purpose. The server's error alone must turn the outcome into
    // a failure and supply its reason.
    purchase.error = Online::Server::CustomResultCode::ValidatePurchaseFailed;
    GlobalCallbacks::OnShopItemPurchasedFinished.NotifyAction(&purchase);
    EXPECT_EQ(destination->events.back().name, "shop_item_purchase_failed");
    EXPECT_EQ(FailReason(), "validatepurchasefailed");

    // The error has to be cleared as well, so that the reason now expected can only come from the
    // purchase check.
    purchase.error.reset();
    purchase.success = false;
    purchase.canPurchaseResult = CanPurchaseResult::AdNotAvailable;
    GlobalCallbacks::OnShopItemPurchasedFinished.NotifyAction(&purchase);
    EXPECT_EQ(FailReason(), "adnotavailable");
    // One event for each of the three notifications, so no outcome was reported both as a success
    // and as a failure.
    EXPECT_EQ(destination->events.size(), 3u);
}

TEST_F(ShopWindowTest, EveryOutcomeOfAVisitCarriesItsIdAndThePlayersCancelIsReportedAsSuch) {
    // The visit's id is set before the shop opens, and the purchases never mention it. The manager
    // must take it from the visit when it builds each event.
    ShopVisit::Begin("visit-7");
    GlobalCallbacks::OnShopOpened.NotifyAction();
    LocalPurchaseFinished purchase;
    purchase.shopItem = std::make_shared<Models::BaseShopItemModel>(item);
    purchase.success = false;
    purchase.failureReason = PurchaseFailureReason::UserCancelled;
    GlobalCallbacks::OnShopItemPurchasedFinished.NotifyAction(&purchase);
    // Another reason on the same purchase changes the event's name from canceled to failed, and
    // the reason is sent in lower case as paymentdeclined.
    purchase.failureReason = PurchaseFailureReason::PaymentDeclined;
    GlobalCallbacks::OnShopItemPurchasedFinished.NotifyAction(&purchase);
    // Cleared before the successful outcome, so that no leftover reason takes part in it.
    purchase.failureReason.reset();
    purchase.success = true;
    GlobalCallbacks::OnShopItemPurchasedFinished.NotifyAction(&purchase);
    GlobalCallbacks::OnShopClosed.NotifyAction();
    // Ended with the same id it began with; the last line checks that no visit is current
    // afterwards.
    ShopVisit::End("visit-7");
    EXPECT_EQ(
        destination->Names(),
        (std::vector<std::string>{"shop_item_canceled", "shop_item_purchase_failed", "shop_item_purchased"}));
    // Read after the visit has ended, so the id must be stored in the records themselves and not
    // looked up later.
    for (const auto& event : destination->events) EXPECT_EQ(event.Json()["shop_open_id"], "visit-7");
    EXPECT_EQ(destination->events[1].Json()["fail_reason"], "paymentdeclined");
    EXPECT_FALSE(ShopVisit::CurrentId());
}

}  // namespace
