/*
 * Tests the meta hub from its managers' update loop up to the whole start-up. The loop tests step
 * a bare harness with a counting manager, while the others launch the game against a test server
 * and judge order by its request log. Delaying one reply freezes the start-up at a chosen point,
 * so the state in between can be examined. The notification tests fix the clock, time zone and
 * privacy answer, fire the scheduling event and compare the resulting list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "MetaTestSupport.h"
#include "engine/testing/Harness.h"
#include "engine/text/WallClock.h"
#include "frame/services/IPrivacyGate.h"
#include "frame/spine/TimerUtility.h"
#include "match/MatchMetaLinks.h"
#include "meta/competition/TournamentManager.h"
#include "meta/economy/BagsManager.h"
#include "meta/hub/GameplayManagerComponent.h"
#include "meta/hub/LeaderboardManager.h"
#include "meta/progress/LoadoutManager.h"
#include "services/LocalNotificationsManager.h"

namespace meta_test {
namespace {

// ---- The update loop ----

class CountingManager : public GameplayManagerComponent {
public:
    // A null first argument and an empty handler are enough, since these tests run nothing but the
    // update loop.
    CountingManager() : GameplayManagerComponent(nullptr, AsyncResponseHandler()) {}
    int updates = 0;
    bool throwOnUpdate = false;

protected:
    // Counts before throwing, so a failing tick still shows up as one update.
    void OnLazyUpdate() override {
        ++updates;
        if (throwOnUpdate) throw std::runtime_error("broken tick");
    }
};

TEST(LazyUpdateTest, TicksOnceASecondUntilStoppedAndNeverAgain) {
    engine::testing::Harness harness;
    auto manager = std::make_shared<CountingManager>();
    manager->StartLazyUpdate();
    // 35 frames of 0.1 s make 3.5 s, which gives ticks near 1, 2 and 3 s. The spare half second
    // keeps rounding in the frame times from changing the count.
    harness.StepFrames(35, 0.1f);
    EXPECT_EQ(manager->updates, 3);

    // Stopped part-way through its wait: the wait ends and no tick follows.
    harness.StepFrames(3, 0.1f);
    // About 3.8 s in, during the wait for the fourth tick. The 3 s that follow would bring more
    // ticks if the stop were ignored.
    manager->StopLazyUpdate();
    harness.StepFrames(30, 0.1f);
    EXPECT_EQ(manager->updates, 3);

    // The stop is for good: a loop started again ends after its first wait.
    engine::Task<> again = manager->LazyUpdateAsync();
    harness.StepFrames(30, 0.1f);
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_EQ(manager->updates, 3);
}

TEST(LazyUpdateTest, AFailingTickEndsTheLoopAndAGoneManagerIsNeverCalled) {
    engine::testing::Harness harness;
    auto failing = std::make_shared<CountingManager>();
    failing->throwOnUpdate = true;
    engine::Task<> loop = failing->LazyUpdateAsync();
    harness.StepFrames(35, 0.1f);
    // The same 3.5 s would give three ticks in a working loop; one means the exception ended it,
    // without escaping from StepFrames.
    EXPECT_EQ(failing->updates, 1);
    EXPECT_TRUE(loop.IsCompleted());

    auto gone = std::make_shared<CountingManager>();
    engine::Task<> orphan = gone->LazyUpdateAsync();
    // Drops the last owner during the first wait. If the loop itself kept the manager alive, it
    // would go on ticking and the task would not complete.
    gone.reset();
    harness.StepFrames(15, 0.1f);
    EXPECT_TRUE(orphan.IsCompleted()) << "the loop ends instead of calling a manager that is gone";
}

// ---- Start-up ----

std::size_t IndexOf(const std::vector<standin::LoggedRequest>& log, const std::string& path) {
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].path == "/api/v1" + path) return i;
    // A path that was not requested gets the log's size, so it sorts after every real request.
    return log.size();
}

TEST_F(MetaE2E, BeforeTheProfileArrivesTheHubHasNoManagers) {
    standin::Fault held = KindFault(standin::FaultKind::Delay);
    // Long enough for the checks below to run with the login still unanswered.
    held.delaySeconds = 60;
    SetFault("/core/login", held);
    Launch();
    ASSERT_TRUE(RunUntil([] { return Host() != nullptr; }, 60));
    for (int i = 0; i < 60; ++i) Frames(1);
    EXPECT_FALSE(Host()->IsReady());
    EXPECT_FALSE(Host()->IsInitialized());
    EXPECT_EQ(Host()->LeaderboardManager(), nullptr);
    EXPECT_EQ(Host()->BagsManager(), nullptr);
    EXPECT_EQ(Host()->LoadoutManager(), nullptr);
    EXPECT_EQ(Host()->ShopManager(), nullptr);
    EXPECT_EQ(Host()->TournamentManager(), nullptr);
    EXPECT_EQ(Host()->MissionManager(), nullptr);
    EXPECT_EQ(Host()->DivisionManager(), nullptr);
    EXPECT_EQ(Host()->GlobalRankManager(), nullptr);
    // The match side can ask before the hub exists: it gets a null loadout and empty stats.
    EXPECT_EQ(MatchMetaLinks::Current().CurrentLoadout(), nullptr);
    EXPECT_TRUE(MatchMetaLinks::Current().GetTotalStats().empty());
    EXPECT_TRUE(MatchMetaLinks::Current().HubExists()) << "the host answers the match already";
    // The login reply is still held back, so the server is stopped here instead of waiting out the
    // delay.
    server->Stop();
}

TEST_F(MetaE2E, TheManagersStartInOrderAndTheStartUpGoesOnBeforeTheLastSteps) {
    Launch();
    bool shopAskedBeforeInitialized = false;
    ASSERT_TRUE(RunUntil([&] {
        // Looked at on every poll, before the result is returned, so a shop request made ahead of
        // initialization is remembered even though the wait goes on.
        if (Host() && !Host()->IsInitialized() && Hits("/game/get-shop") > 0)
            shopAskedBeforeInitialized = true;
        return Host() && Host()->IsInitialized();
    }));
    EXPECT_FALSE(shopAskedBeforeInitialized);
    EXPECT_EQ(Hits("/game/get-division-leaderboard"), 1u) << "the division step comes before";
    ASSERT_TRUE(RunUntil([&] { return AtMenu() && Hits("/game/get-shop") == 1; }));
    // Taken only after the shop request has arrived; it is the last of the four compared, so the
    // log then covers them all.
    const std::vector<standin::LoggedRequest> log = server->Requests();
    const std::size_t division = IndexOf(log, "/game/get-division-leaderboard");
    const std::size_t tournaments = IndexOf(log, "/server/get-active-tournaments");
    const std::size_t globalRank = IndexOf(log, "/game/get-global-leaderboard");
    const std::size_t shop = IndexOf(log, "/game/get-shop");
    EXPECT_LT(division, tournaments);
    EXPECT_LT(tournaments, globalRank);
    EXPECT_LT(globalRank, shop);
    // Closes the chain: with division < tournaments < global rank < shop < size, none of the four
    // can be the "not found" value.
    EXPECT_LT(shop, log.size());
    EXPECT_TRUE(Host()->LeaderboardManager()->IsInitialized());
}

TEST_F(MetaE2E, TheStartUpReachesTheMenuWhileTheTournamentsAreHeldBack) {
    standin::Fault held = KindFault(standin::FaultKind::Delay);
    held.delaySeconds = 60;
    SetFault("/server/get-active-tournaments", held);
    Launch();
    ASSERT_TRUE(RunUntilWhileHeld([&] { return AtMenu(); }));
    EXPECT_TRUE(Host()->IsInitialized());
    // More frames at the menu give the later steps time to start wrongly before their hit counts
    // are checked.
    for (int i = 0; i < 60; ++i) Frames(1);
    EXPECT_FALSE(Host()->TournamentManager()->IsLoaded());
    EXPECT_EQ(Hits("/game/get-global-leaderboard"), 0u) << "global rank waits for the tournaments";
    EXPECT_EQ(Hits("/game/get-shop"), 0u) << "and the shop after it";
    server->Stop();
}

TEST_F(MetaE2E, ASoftRebootRetiresTheHubAndBuildsAFreshOne) {
    ReachMenu();
    // Holding the old hub keeps it readable after the reboot and stops its address from being
    // reused, so the comparison with the new hub is meaningful.
    const std::shared_ptr<GameplayManager> old = Host()->GameplayManager();
    ASSERT_NE(old, nullptr);
    // Read before the reboot is requested. Without the rising count the wait could end at once,
    // because the old menu still meets the other conditions.
    const int boots = bootBuilds;
    GlobalCallbacks::OnRebootGame.NotifyAction();
    ASSERT_TRUE(
        RunUntil([&] { return bootBuilds > boots && AtMenu() && Host() && Host()->IsInitialized(); }));
    EXPECT_TRUE(old->IsDisposed());
    EXPECT_NE(Host()->GameplayManager(), old);
    EXPECT_FALSE(Host()->GameplayManager()->IsDisposed());
}

// ---- Local notifications ----

// The privacy gate with its answer chosen by the test.
class FixedPrivacyGate final : public IPrivacyGate {
public:
    explicit FixedPrivacyGate(bool done) : done_(done) {}
    bool HasCompletedPrivacyChecks() const override { return done_; }
    bool IsWaitingForPlayer() const override { return false; }
    // Unfinished checks give default-built choices, finished ones give the granted set.
    PrivacyChoices Choices() const override { return done_ ? PrivacyChoices::Granted() : PrivacyChoices{}; }

private:
    bool done_;
};

struct Entry {
    std::string title;
    std::int64_t secondsFromNow;  // for the tournament reminder: Unix seconds
    LocalNotificationsManager::NotificationGroup group;
    // Compares all three fields. The lists are compared as vectors, so the order of entries counts
    // too.
    friend bool operator==(const Entry&, const Entry&) = default;
};

// GoogleTest finds this by argument lookup and prints readable fields when the lists differ.
void PrintTo(const Entry& e, std::ostream* os) {
    *os << "{" << e.title << ", " << e.secondsFromNow << ", " << static_cast<int>(e.group) << "}";
}

struct NotificationCase {
    std::string name;
    int localHour;  // the device's local time when the notifications are about to be scheduled
    bool privacyDone;
    bool hub;                      // the login has come back, so the hub exists
    // Runs at the menu, just before scheduling, to change the state the entries are built from.
    std::function<void()> atMenu;  // may be empty
    std::vector<Entry> expected;
};

void PrintTo(const NotificationCase& c, std::ostream* os) {
    *os << c.name;
}

using Group = LocalNotificationsManager::NotificationGroup;

// 2025-02-26, in a zone two hours ahead of UTC.
constexpr std::int64_t kSameDayReminder = 1740586140;  // 2025-02-26T18:09+02:00
// One day later: 1740586140 + 86400 = 1740672540.
constexpr std::int64_t kNextDayReminder = 1740672540;  // 2025-02-27T18:09+02:00

class NotificationTest : public MetaE2E, public ::testing::WithParamInterface<NotificationCase> {
protected:
    void TearDown() override {
        MetaE2E::TearDown();
        // The offset is static and would carry over into later tests. It is reset after the base
        // teardown, so the game shuts down under the same zone it ran in.
        engine::DateTime::ResetLocalOffsetForTesting();
    }
};

TEST_P(NotificationTest, AddsTheBagAndTournamentEntriesDueAtThatHour) {
    const NotificationCase& c = GetParam();
    // Zone and clock are set before the launch, so the start-up already runs at the case's hour.
    // Local hour 17 becomes 15:00 UTC.
    engine::DateTime::SetLocalOffsetForTesting(engine::TimeSpan::FromHours(2));
    engine::WallClock::Set(std::make_shared<engine::ManualWallClock>(
        engine::DateTime(2025, 2, 26, c.localHour - 2, 0, 0, engine::DateTimeKind::Utc)));
    if (c.hub) {
        ReachMenu();
        if (c.atMenu) c.atMenu();
    } else {
        standin::Fault held = KindFault(standin::FaultKind::Delay);
        held.delaySeconds = 60;
        SetFault("/core/login", held);
        Launch();
        // With the login held, the notifications manager exists but the hub does not, which is the
        // state this branch needs.
        ASSERT_TRUE(RunUntil([] { return Host() != nullptr && LocalNotificationsManager::exists(); }, 60));
    }

    // The real gate opened during the start-up; the case decides.
    FixedPrivacyGate gate(c.privacyDone);
    // Kept so it can be put back right after the event. The replacement is a local object and must
    // not stay installed once the test returns.
    IPrivacyGate* realGate = IPrivacyGate::Instance();
    IPrivacyGate::SetInstance(&gate);
    LocalNotificationsManager::OnLocalNotificationsWillSchedule.NotifyAction();
    IPrivacyGate::SetInstance(realGate);
    const std::int64_t now = TimerUtility::CurrentTs();
    std::vector<Entry> scheduled;
    // Bag entries become seconds from now, matching values such as 1800 for half an hour. The
    // tournament reminder is tied to a time of day, so its absolute timestamp is kept.
    for (const auto& [title, entry] : LocalNotificationsManager::instance()->Scheduled())
        scheduled.push_back(
            {title, entry.group == Group::Tournaments ? entry.utcTimestamp : entry.utcTimestamp - now,
             entry.group});
    EXPECT_EQ(scheduled, c.expected);
    if (!c.hub) server->Stop();
}

// The reminder is due at 18:09 local time: at 17:00 that is still ahead, at 19:00 it has passed
// and moves to the next day. The bag offsets are equal in both cases, so the hour moves only the
// tournament entry. The last two cases expect an empty list, once for the privacy answer and once
// for the absent hub.
const NotificationCase kNotificationCases[] = {
    {"AtFiveInTheAfternoonTheReminderIsForToday",
     17,
     true,
     true,
     nullptr,
     {{"Free bag!", 5400, Group::FreeBags},
      {"Your Common is ready!", 1800, Group::FreeBags},
      {"The tournament has started!", kSameDayReminder, Group::Tournaments}}},
    {"AtSevenInTheEveningTheReminderIsForTomorrow",
     19,
     true,
     true,
     nullptr,
     {{"Free bag!", 5400, Group::FreeBags},
      {"Your Common is ready!", 1800, Group::FreeBags},
      {"The tournament has started!", kNextDayReminder, Group::Tournaments}}},
    {"AFreeBagDueNowAddsNone",
     17,
     true,
     true,
     [] { GameplayManagerHost::instance()->BagsManager()->FreeBagTimer()->SetDuration(0).Start(); },
     {{"Your Common is ready!", 1800, Group::FreeBags},
      {"The tournament has started!", kSameDayReminder, Group::Tournaments}}},
    {"NothingBeforeThePrivacyChecks", 17, false, true, nullptr, {}},
    {"NoBagsOrTournamentsWithoutTheHub", 17, true, false, nullptr, {}},
};

// The case name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Hours, NotificationTest, ::testing::ValuesIn(kNotificationCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace meta_test
