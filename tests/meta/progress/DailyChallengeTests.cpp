#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "frame/spine/GlobalCallbacks.h"
#include "meta/progress/DailyChallengesManager.h"
#include "meta/progress/MissionManager.h"
#include "online/session/AzureOnlineManager.h"
#include "support/EconomyTestSupport.h"

namespace economy_test {
namespace {

using DailyChallenges::DcPlayState;
using DailyChallenges::PaymentType;
using Online::Server::Models::ChallengePlays;
using Online::Server::Models::GameModeType;
using Online::Server::Models::MinigameTier;

// The fixture's challenges at 12:01 on a Wednesday: accuracy (daily, open), power (every 6 hours for 2, open
// until 14:00) and curve (weekly, open). Tier 1 allows one free play, two with an ad and three for 10 gems
// each, and gives 100 gold for a win. The returning player holds 85 gems and enough career points.
class DailyChallengeTest : public EconomyE2E {
public:
    static DailyChallengesManager* Daily() { return DailyChallengesManager::instance(); }

protected:
    // The case's own edit runs after the career points are set to 100, so it can override them, as
    // the case with 59 points does. The final wait tests the pointer first because the manager may
    // not exist yet.
    void Ready(const std::function<void(nlohmann::json& game)>& fixture = nullptr) {
        // A minute into the power challenge's 12:00 window (on the hour the client takes the one before).
        clock->Advance(engine::TimeSpan::FromMinutes(1.0));
        EditFixture([&](nlohmann::json& game) {
            game["ap"]["mcp"] = 100;
            if (fixture) fixture(game);
        });
        ReachMenu();
        ASSERT_TRUE(RunUntil([] { return Daily() && Daily()->IsLoaded; }));
    }
    // The event is static and its callback captures this fixture, so it has to be dropped before
    // the fixture goes away.
    void TearDown() override {
        GlobalCallbacks::OnCurrencyPurchaseFinished.UnregisterAll();
        EconomyE2E::TearDown();
    }

    // An empty challenge skips the selection and leaves none chosen. A failed selection is
    // recorded as a test failure, but the start is still attempted.
    bool Start(const std::string& challenge, GameModeType mode, PaymentType payment, MinigameTier tier) {
        if (!challenge.empty()) {
            EXPECT_TRUE(Daily()->SetCurrentChallengeById(challenge));
        }
        return Await(Daily()->StartMinigameAsync(mode, payment, tier));
    }
    bool StartFree() {
        return Start("DC_Accuracy", GameModeType::Minigame_Targets, PaymentType::Free, MinigameTier::Tier1);
    }
    // Runs the client until the callback comes. A null reply is a valid outcome, both when no play
    // runs and when the reply was lost, so the separate flag tells "answered with null" from
    // "never answered". The accuracy score is 7 for a win and 2 for a loss, which lets a test
    // recognise in the request body which end was sent.
    std::shared_ptr<DailyChallengesManager::EndMinigameResponse> End(bool win) {
        EndMinigameOptions options;
        options.Win = win;
        options.ScoreAccuracy = win ? 7 : 2;
        bool called = false;
        std::shared_ptr<DailyChallengesManager::EndMinigameResponse> reply;
        Daily()->EndMinigame(options, [&](std::shared_ptr<DailyChallengesManager::EndMinigameResponse> r) {
            called = true;
            reply = std::move(r);
        });
        EXPECT_TRUE(RunUntil([&] { return called; }));
        return reply;
    }
    // Reads the server's counts, not the client's copy. A challenge that was never played has no
    // entry and gives zeros. The result is returned by value because the player data it comes from
    // is local.
    ChallengePlays StandinPlays(const std::string& challenge) {
        const standin::PlayerData player = StandinPlayer();
        const auto& plays = player.game().dailyChallengesProfile.Plays;
        auto found = plays.find(challenge);
        return found == plays.end() ? ChallengePlays{} : found->second;
    }
    // Adds up the amounts by currency over all pending items, so the result does not depend on how
    // a reward is split: 60 and 40 gold would read as 100.
    static std::map<std::string, std::int32_t> Pending() {
        std::map<std::string, std::int32_t> pending;
        for (const auto& item : Daily()->PendingRewards)
            for (const CurrencyValue& value : item.currencyValues) pending[value.id] += value.value;
        return pending;
    }
    // Counts from the moment of registration, so call it right before the step whose events
    // matter.
    int CountPurchaseFinished() {
        GlobalCallbacks::OnCurrencyPurchaseFinished.Register(
            EmptyVoidDelegate::Callback::Keyed(&purchaseFinished, [this] { ++purchaseFinished; }));
        return purchaseFinished;
    }

    // Its address also serves as the key of the registered callback.
    int purchaseFinished = 0;
};

TEST_F(DailyChallengeTest, TheChallengesWithAScheduleAreListedInConfigurationOrder) {
    EditConfig([](nlohmann::json& config) {
        // A copy of a working challenge whose only real difference is a schedule id that is not
        // configured, so its absence from the list can only come from that.
        nlohmann::json lost = config["dc"]["dc"]["DC_Accuracy"];
        lost["id"] = "DC_Lost";
        lost["rdid"] = "Repeat_Never_Configured";
        config["dc"]["dc"]["DC_Lost"] = lost;
    });
    Ready();
    std::vector<std::string> ids;
    for (const auto& challenge : Daily()->Challenges) ids.push_back(challenge->model->id);
    // The edited file lists its keys in alphabetical order.
    EXPECT_EQ(ids, (std::vector<std::string>{"DC_Accuracy", "DC_Curve", "DC_Power"}));
    EXPECT_EQ(Daily()->GetActiveChallenges().size(), 3u);
    EXPECT_TRUE(Daily()->AreChallengesActive());
    // All three are open at 12:01, and the first in the list is taken.
    EXPECT_EQ(Daily()->GetChallengeForMoment(TimerUtility::CurrentTime())->model->id, "DC_Accuracy");
    EXPECT_FALSE(Daily()->SetCurrentChallengeById("DC_Lost"));
    // A refused selection leaves the current challenge unset.
    EXPECT_EQ(Daily()->CurrentChallenge, nullptr);

    // Past the power window: two are open.
    clock->Advance(engine::TimeSpan::FromHours(3.0));
    // Three hours after 12:01 it is 15:01, past the power challenge's end at 14:00.
    EXPECT_EQ(Daily()->GetActiveChallenges().size(), 2u);
}

// One attempt to start a play and what it should leave behind. The defaults describe a start that
// reaches the server and is refused: one request, no play counted, no gems spent. A case names
// only what differs.
struct StartCase {
    std::string name;
    std::function<void(nlohmann::json& game)> fixture = {};
    std::string challenge = {};  // empty: none chosen
    GameModeType mode = GameModeType::Minigame_Targets;
    PaymentType payment = PaymentType::Free;
    MinigameTier tier = MinigameTier::Tier1;
    double hoursLater = 0;  // the clock moves on after the challenges were built
    bool started = false;
    // A refusal by the server still counts as one request; 0 means the client refused without
    // asking.
    std::size_t startsSent = 1;
    std::size_t endsSent = 0;  // a stale play ended first
    // The stand-in's counts of the challenge afterwards: free, rewarded ad, gems.
    std::array<std::int32_t, 3> counts = {0, 0, 0};
    std::int32_t gemsSpent = 0;
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class DailyStartTest : public DailyChallengeTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(DailyStartTest, StartsAsTheServerCountsAllow) {
    const StartCase& c = GetParam();
    Ready(c.fixture);
    // Recording starts after the menu is reached, so only requests caused by the start itself are
    // counted.
    ObserveBodies();
    const auto analytics = RecordAnalytics();
    const std::int32_t gems = StandinAmount("Currency_Gems");
    // The move comes after the client built its challenges, so it still lists a challenge whose
    // window has closed meanwhile. Selecting it works, and the start is sent and then refused.
    if (c.hoursLater > 0) clock->Advance(engine::TimeSpan::FromHours(c.hoursLater));

    EXPECT_EQ(Start(c.challenge, c.mode, c.payment, c.tier), c.started);
    EXPECT_EQ(Bodies("/game/start-minigame").size(), c.startsSent);
    const std::vector<nlohmann::json> ends = Bodies("/game/end-minigame");
    ASSERT_EQ(ends.size(), c.endsSent);
    // The play left over from before is closed with a loss and a score of zero, so it cannot earn
    // anything.
    for (const nlohmann::json& end : ends) {
        EXPECT_EQ(end["w"], false) << "a stale play counts as lost";
        EXPECT_EQ(end["sa"], 0);
    }
    // With no challenge chosen, the accuracy counts are checked instead and must still be zero.
    const std::string challenge = c.challenge.empty() ? "DC_Accuracy" : c.challenge;
    const ChallengePlays plays = StandinPlays(challenge);
    // One comparison of all three counts also catches a play booked under the wrong kind of
    // payment.
    EXPECT_EQ((std::array<std::int32_t, 3>{plays.FreeCount, plays.RewardedAdCount, plays.GemCount}),
              c.counts);
    EXPECT_EQ(StandinAmount("Currency_Gems"), gems - c.gemsSpent);
    ExpectWalletsAgree();
    // A refused start must not leave the client believing that a play is running.
    EXPECT_EQ(CachedGame().dailyChallengesProfile.GameInProgress(), c.started);
    EXPECT_EQ(analytics->Count("minigame_start"), c.started ? 1 : 0);
    if (c.started) {
        EXPECT_EQ(Daily()->CurrentPaymentType, c.payment);
        EXPECT_EQ(Daily()->CurrentTier, c.tier);
    }
    EXPECT_EQ(SpinnerRequests(), 0);
}

// Leaves the profile as if an accuracy play on tier 1 had never been ended. The play counts are
// not touched, so the free play is still available once the stale one is closed.
void Playing(nlohmann::json& game) {
    game["dcp"]["ps"] = "Playing";
    game["dcp"]["ccid"] = "DC_Accuracy";
    game["dcp"]["cgt"] = "Minigame_Targets";
    game["dcp"]["ct"] = "Tier1";
}

// Each refusal fails for one reason. The free limit is reached with a count already at 1, which
// stays 1. Five gems do not cover the 10 of tier 1, while the tier 2 case pays 20. The closed
// window is tried at 15:01 against an end at 14:00. The case without a challenge is the only one
// that sends no start. The stale play costs one extra end request, and then the new play alone is
// counted, giving one free play.
INSTANTIATE_TEST_SUITE_P(
    Payments, DailyStartTest,
    ::testing::Values(
        StartCase{.name = "Free", .challenge = "DC_Accuracy", .started = true, .counts = {1, 0, 0}},
        StartCase{.name = "RewardedAd",
                  .challenge = "DC_Accuracy",
                  .payment = PaymentType::RewardedAd,
                  .started = true,
                  .counts = {0, 1, 0}},
        StartCase{.name = "Gems",
                  .challenge = "DC_Accuracy",
                  .payment = PaymentType::Gems,
                  .tier = MinigameTier::Tier2,
                  .started = true,
                  .counts = {0, 0, 1},
                  .gemsSpent = 20},
        StartCase{.name = "FreeLimitReached",
                  .fixture = [](nlohmann::json& game) { game["dcp"]["p"]["DC_Accuracy"]["fc"] = 1; },
                  .challenge = "DC_Accuracy",
                  .counts = {1, 0, 0}},
        StartCase{.name = "NotEnoughGems",
                  .fixture = [](nlohmann::json& game) { game["i"]["c_d"]["Currency_Gems"]["v"] = 5; },
                  .challenge = "DC_Accuracy",
                  .payment = PaymentType::Gems},
        StartCase{.name = "WindowClosed",
                  .challenge = "DC_Power",
                  .mode = GameModeType::Minigame_Power,
                  .hoursLater = 3},
        StartCase{.name = "CareerPointsTooLow",
                  .fixture = [](nlohmann::json& game) { game["ap"]["mcp"] = 59; },
                  .challenge = "DC_Accuracy"},
        StartCase{.name = "NoChallengeChosen", .startsSent = 0},
        StartCase{.name = "AStalePlayIsEndedFirst",
                  .fixture = Playing,
                  .challenge = "DC_Accuracy",
                  .started = true,
                  .endsSent = 1,
                  .counts = {1, 0, 0}}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

TEST_F(DailyChallengeTest, AWinsRewardsWaitForTheScreenAndAreShownOnce) {
    Ready();
    const std::int32_t gold = StandinAmount("Currency_Gold");
    ASSERT_TRUE(StartFree());
    const auto reply = End(true);
    ASSERT_TRUE(reply);
    ASSERT_TRUE(reply->Rewards);
    EXPECT_EQ(Pending(), (std::map<std::string, std::int32_t>{{"Currency_Gold", 100}}));
    // The server grants the gold when the play ends; the pending list only holds what the screen
    // has yet to show.
    EXPECT_EQ(StandinAmount("Currency_Gold"), gold + 100);
    ExpectWalletsAgree();
    EXPECT_EQ(CachedGame().dailyChallengesProfile.PlayState, DcPlayState::EndedWin);
    EXPECT_EQ(StandinPlays("DC_Accuracy").WinCount, 1);
    EXPECT_EQ(Daily()->PlayCount, 1);
    // The win counts for the missions too; their mirror follows the end's profile.
    const standin::PlayerData player = StandinPlayer();
    const auto& missions = player.game().missionsProfile.activeMissionsList;
    const auto& mirror = Host()->MissionManager()->ActiveMissions();
    // Equal sizes are required first because the loop indexes both lists together.
    ASSERT_EQ(mirror.size(), missions.size());
    for (std::size_t i = 0; i < mirror.size(); ++i) EXPECT_TRUE(mirror[i].Equals(&missions[i]));

    CountPurchaseFinished();
    // The first call raises the event and empties the list, so the second finds nothing to show
    // and stays silent.
    Daily()->ShowPendingCurrencyRewards();
    Daily()->ShowPendingCurrencyRewards();
    EXPECT_EQ(purchaseFinished, 1);
    EXPECT_TRUE(Daily()->PendingRewards.empty());

    // No play runs now: no request, a null reply.
    ObserveBodies();
    EXPECT_EQ(End(true), nullptr);
    EXPECT_TRUE(Bodies("/game/end-minigame").empty());

    // A loss answers without rewards and clears older pending ones.
    ASSERT_TRUE(
        Start("DC_Accuracy", GameModeType::Minigame_Targets, PaymentType::RewardedAd, MinigameTier::Tier1));
    // These two plays are paid with ads because the single free play is used up. Tier 1 allows two
    // of them, so a third would be refused.
    ASSERT_TRUE(End(true));
    // The rewards of this win are left unshown on purpose, so that the loss below has something to
    // clear.
    ASSERT_FALSE(Daily()->PendingRewards.empty());
    ASSERT_TRUE(
        Start("DC_Accuracy", GameModeType::Minigame_Targets, PaymentType::RewardedAd, MinigameTier::Tier1));
    ASSERT_TRUE(End(false));
    EXPECT_TRUE(Daily()->PendingRewards.empty());
}

TEST_F(DailyChallengeTest, ShardRewardsStayPending) {
    // Only the item's id changes, so the bundle still grants 100, now of a shard instead of gold.
    // The edit has to come before Ready for the client to load it.
    EditConfig([](nlohmann::json& config) {
        config["bc"]["bmd"]["Bundle_DailyChallenge_Tier1"]["i"][0]["id"] = "Currency_Shard_Knight_Human";
    });
    Ready();
    ASSERT_TRUE(StartFree());
    ASSERT_TRUE(End(true));
    ASSERT_EQ(Pending(), (std::map<std::string, std::int32_t>{{"Currency_Shard_Knight_Human", 100}}));
    CountPurchaseFinished();
    Daily()->ShowPendingCurrencyRewards();
    // Showing skips the shards: no event is raised and the entry is still there afterwards.
    EXPECT_EQ(purchaseFinished, 0);
    EXPECT_EQ(Pending().size(), 1u);
}

TEST_F(DailyChallengeTest, AnEndWhoseReplyWasLostIsSentAgainAsTheSameRequest) {
    Ready();
    ASSERT_TRUE(StartFree());
    ObserveBodies();
    const std::int32_t gold = StandinAmount("Currency_Gold");
    // The server handles the request in full and only its answer is lost, so the play is over
    // there while the client cannot know it.
    SetFault("/game/end-minigame", KindFault(standin::FaultKind::DropReply, 0));
    EXPECT_EQ(End(true), nullptr);
    // The client keeps the unanswered end, which is what lets the next call repeat it instead of
    // making a new one.
    EXPECT_TRUE(Daily()->HasUnansweredEnd());
    EXPECT_EQ(StandinAmount("Currency_Gold"), gold + 100) << "the server ended the play";
    ClearFault("/game/end-minigame");

    // The end screen's retry.
    const auto reply = End(true);
    ASSERT_TRUE(reply);
    EXPECT_FALSE(Daily()->HasUnansweredEnd());
    EXPECT_EQ(Pending(), (std::map<std::string, std::int32_t>{{"Currency_Gold", 100}}));
    EXPECT_EQ(StandinAmount("Currency_Gold"), gold + 100) << "granted once";
    ExpectWalletsAgree();
    const std::vector<nlohmann::json> sent = Bodies("/game/end-minigame");
    // The number is left open because the client may repeat the request by itself within one call;
    // what matters is that there were at least two.
    ASSERT_GE(sent.size(), 2u);
    // The shared request id marks all of them as one end, so the gold is granted a single time.
    for (const nlohmann::json& body : sent) EXPECT_EQ(body["rqid"], sent.front()["rqid"]);
    EXPECT_EQ(CachedGame().dailyChallengesProfile.PlayState, DcPlayState::EndedWin);
}

// Each score of the end screen's options travels in its own field of the end request.
TEST_F(DailyChallengeTest, TheEndCarriesEachScoreInItsOwnField) {
    Ready();
    ASSERT_TRUE(StartFree());
    ObserveBodies();
    // The options are filled here, not through the End helper, which sets only the accuracy score.
    EndMinigameOptions options;
    options.ScoreAccuracy = 3;
    options.ScoreCurve = 5;
    options.ScorePower = 2.5f;
    bool called = false;
    Daily()->EndMinigame(
        options, [&](std::shared_ptr<DailyChallengesManager::EndMinigameResponse>) { called = true; });
    ASSERT_TRUE(RunUntil([&] { return called; }));
    const std::vector<nlohmann::json> sent = Bodies("/game/end-minigame");
    ASSERT_FALSE(sent.empty());
    // The three scores differ from each other, so swapped fields would show. The value 2.5 is
    // exact in binary, so the float compares equal after its trip through JSON.
    EXPECT_EQ(sent.front()["sa"], 3);
    EXPECT_EQ(sent.front()["sc"], 5);
    EXPECT_EQ(sent.front()["sp"], 2.5);
}

// An end whose reply was lost is kept to be sent again for that play only: once another reply has shown the
// play ended, a new play's end is its own request with its own result.
TEST_F(DailyChallengeTest, AKeptEndOfAnOlderPlayIsNeverSentForANewOne) {
    Ready();
    ASSERT_TRUE(StartFree());
    SetFault("/game/end-minigame", KindFault(standin::FaultKind::DropReply, 0));
    EXPECT_EQ(End(true), nullptr);
    ClearFault("/game/end-minigame");
    ASSERT_TRUE(Daily()->HasUnansweredEnd());
    // Fetching the profile is the other reply that tells the client the play is over, without the
    // lost end being answered.
    ASSERT_TRUE(Await(AzureOnlineManager::instance()->SDK()->GetProfile()).payload);
    ASSERT_FALSE(CachedGame().dailyChallengesProfile.GameInProgress()) << "the profile shows the play ended";

    // Recording starts after the lost end, so a single body is expected below: that of the new
    // play.
    ObserveBodies();
    ASSERT_TRUE(
        Start("DC_Accuracy", GameModeType::Minigame_Targets, PaymentType::RewardedAd, MinigameTier::Tier1));
    ASSERT_TRUE(End(false));
    const std::vector<nlohmann::json> sent = Bodies("/game/end-minigame");
    ASSERT_EQ(sent.size(), 1u);
    // The kept end would have carried a win and a score of 7; a loss with 2 proves that the new
    // play's own end was sent.
    EXPECT_EQ(sent[0]["w"], false);
    EXPECT_EQ(sent[0]["sa"], 2);
    EXPECT_EQ(StandinPlayer().game().dailyChallengesProfile.PlayState, DcPlayState::EndedLose);
    EXPECT_EQ(StandinPlays("DC_Accuracy").WinCount, 1) << "the first play's win, counted once";
}

TEST_F(DailyChallengeTest, AnExpiredWindowMovesOnWithItsCountsAtZero) {
    Ready();
    ASSERT_TRUE(StartFree());
    ASSERT_TRUE(End(false));
    EXPECT_EQ(Daily()->GetPlays("DC_Accuracy").FreeCount, 1);
    EXPECT_FALSE(StartFree()) << "the free play is used";

    // The clock goes from 12:01 to 00:31 of the next day, beyond the end of the daily window in
    // which the free play was used.
    clock->Advance(engine::TimeSpan::FromHours(12.5));
    const auto accuracy = Daily()->GetChallenge("DC_Accuracy");
    // Expiry alone changes nothing: the challenge keeps its old window until the check below moves
    // it on. The same object is inspected before and after, so the renewal happens in place.
    EXPECT_TRUE(accuracy->recurrentData->IsCurrentInstanceExpired());
    Daily()->CheckExpiredChallenges();
    EXPECT_FALSE(accuracy->recurrentData->IsCurrentInstanceExpired());
    // The new window begins at its scheduled time, 12 hours after kStart, and not at the moment of
    // the check, about half an hour later.
    EXPECT_EQ(accuracy->recurrentData->currentStartTime, TimerUtility::ConvertToDateTime(kStart + 12 * 3600));
    const ChallengePlays plays = Daily()->GetPlays("DC_Accuracy");
    // The count was 1 in the old window.
    EXPECT_EQ(plays.FreeCount, 0);
    EXPECT_EQ(plays.WinCount, 0);
    EXPECT_TRUE(StartFree()) << "the server starts the new window afresh too";
}

}  // namespace
}  // namespace economy_test
