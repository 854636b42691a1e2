/*
 * Exercises the tournament panel, its header timer, tabs and footer, against a manager filled with
 * one two-round cup. Each test places the manual clock relative to the cup's start, builds the
 * manager with or without a joined player, wires a container by hand and calls Init; the manager's
 * state then decides which footer part is shown. Counters in place of the menu's join and play
 * callbacks tell whether a press got past the ticket or gold check. The clock and the tournament
 * callback are global, so they are set and cleared around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/text/WallClock.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/TimerUtility.h"
#include "menus/tournaments/ActiveTournamentContainer.h"

namespace active_tournament_test {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::GameObject;
using EventState = TournamentManager::EventState;
using Online::Server::Models::Tournament;
using Online::Server::Models::TournamentRound;

// The start of the cup and the zero point for the tests, which express every moment as hours after
// it.
const DateTime kMonday(2029, 3, 5, 0, 0, 0, DateTimeKind::Utc);
constexpr std::int64_t kHour = 3600;

engine::Label* NewLabel(const char* name, engine::Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    engine::RectTransform::Ensure(go);
    return go->AddComponent<engine::Label>();
}

GameObject* NewObject(const char* name, engine::Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    engine::RectTransform::Ensure(go);
    return go;
}

// An action has three faces: without a price, with a gold fee, and with a ticket price. Each text
// sits inside the container of its face, so switching the container switches the text too, while
// the timer hangs on the action itself and is independent of the face.
ActiveTournamentFooterAction* NewAction(const char* name, engine::Transform* parent) {
    GameObject* go = NewObject(name, parent);
    auto* action = go->AddComponent<ActiveTournamentFooterAction>();
    action->timer = NewLabel("Timer", go->transform());
    action->noSubContainer = NewObject("NoSub", go->transform());
    action->actionTextNoSub = NewLabel("Text", action->noSubContainer.Get()->transform());
    action->withSubContainer = NewObject("WithSub", go->transform());
    action->actionTextWithSub = NewLabel("Text", action->withSubContainer.Get()->transform());
    action->feeText = NewLabel("Fee", action->withSubContainer.Get()->transform());
    action->withTicketContainer = NewObject("WithTicket", go->transform());
    action->actionTextWitTicket = NewLabel("Text", action->withTicketContainer.Get()->transform());
    action->ticketText = NewLabel("Tickets", action->withTicketContainer.Get()->transform());
    return action;
}

// A two-round cup from Monday: qualifying for a day, then the final for a day.
Tournament Cup(std::int32_t joinTicket, std::int32_t entryFee) {
    const std::int64_t start = TimerUtility::ConvertToTimestamp(kMonday);
    Tournament cup;
    cup.id = "Cup";
    // Markup in the name on purpose: the header is expected to show it as text.
    cup.name = "<i>Cup</i>";
    cup.startDate = start;
    cup.endDate = start + 48 * kHour;
    cup.joinTicket = joinTicket;
    cup.entryFee = entryFee;
    cup.rewards = {"b1", "b2"};
    for (int i = 0; i < 2; ++i) {
        TournamentRound round;
        round.id = "Cup_R" + std::to_string(i + 1);
        round.userFriendlyName = i == 0 ? "Qualifying" : "Final";
        // Rounds follow each other without a gap: hours 0 to 24 for Qualifying and 24 to 48 for
        // Final, where the cup ends as well. Hour 2 is thus in the first round, and hour 60 is 12
        // hours after the end.
        round.startDate = start + i * 24 * kHour;
        round.endDate = start + (i + 1) * 24 * kHour;
        round.matches = 3;
        cup.rounds.push_back(round);
    }
    return cup;
}

class ActiveTournamentTest : public ::testing::Test {
protected:
    // The clock member already exists when this runs, set to the start of the cup. It must be
    // installed before a manager or container asks for the time.
    void SetUp() override { engine::WallClock::Set(clock); }
    // Listeners and wall clock are global and outlive the fixture. Left in place, a later test
    // could call into containers of this one or read its clock.
    void TearDown() override {
        GlobalCallbacks::TournamentStateUpdated.UnregisterAll();
        engine::WallClock::Set(nullptr);
    }

    // The manager with the cup, the player joined (with a group in the first round) or not.
    std::shared_ptr<TournamentManager> Manager(const Tournament& cup, bool joined) {
        // A player who has not joined still gets a record, an empty one, and not a null pointer.
        auto user = std::make_shared<Online::Server::UserTournamentsInfo>();
        if (joined) {
            Online::Server::UserTournamentInfo entry;
            entry.tournament = std::make_shared<Tournament>(cup);
            for (int i = 0; i < 2; ++i) {
                Online::Server::UserTournamentRoundInfo info;
                info.round = std::make_shared<TournamentRound>(cup.rounds[static_cast<std::size_t>(i)]);
                // Having a group is what sets the first round apart, along with one match played
                // out of three. The final has neither a group nor matches yet.
                if (i == 0) info.group = std::make_shared<Online::Server::Models::TournamentRoundGroup>();
                info.matchesCount = i == 0 ? 1 : 0;
                entry.rounds.push_back(info);
            }
            user->tournaments.insert_or_assign(cup.id, entry);
        }
        auto manager = std::make_shared<TournamentManager>(nullptr, AsyncResponseHandler());
        // The cup and the player's record are put in directly, so the state can be read straight
        // away.
        manager->SetDataForTesting({cup}, user);
        return manager;
    }

    // Init takes the manager as a raw pointer, so a test has to keep its shared pointer alive as
    // long as the container is used.
    ActiveTournamentContainer* Build() {
        GameObject* root = NewObject("Container", nullptr);
        auto* container = root->AddComponent<ActiveTournamentContainer>();
        engine::Transform* r = root->transform();
        container->eventName = NewLabel("Name", r);
        container->eventTimer = NewLabel("Timer", r);
        container->roundName = NewLabel("Round", r);
        container->startsInText = NewObject("StartsIn", r);
        container->endsInText = NewObject("EndsIn", r);
        // The state containers are all direct children of the footer, because Shown looks at this
        // one level. Their names here are the strings the tests compare with.
        GameObject* footerObject = NewObject("Footer", r);
        auto* footer = footerObject->AddComponent<ActiveTournamentFooter>();
        engine::Transform* f = footerObject->transform();
        footer->joinContainer = NewAction("Join", f);
        footer->playContainer = NewAction("Play", f);
        footer->maxMatchesContainer = NewAction("Max", f);
        footer->pendingJoinContainer = NewAction("PendingJoin", f);
        footer->pendingRoundContainer = NewAction("PendingRound", f);
        footer->pendingFinishContainer = NewAction("PendingFinish", f);
        footer->missedJoinContainer = NewAction("MissedJoin", f);
        footer->nothingContainer = NewObject("Nothing", f);
        footer->finishedContainer = NewObject("Finished", f);
        footer->lostRoundContainer = NewObject("Lost", f);
        footer->levelTooLow = NewObject("Level", f);
        container->footerUI = footer;
        // These run when the container lets a press through, so an unchanged counter means the
        // press was refused.
        container->menuJoin = [this] { ++joins; };
        container->menuPlay = [this] { ++plays; };
        return container;
    }

    // The names of the footer's shown state containers.
    static std::string Shown(const ActiveTournamentContainer* container) {
        // Names are joined in child order without a separator. A result of exactly "Join"
        // therefore proves that this container is shown and that no other is; two at once would
        // give something like "JoinPlay".
        std::string shown;
        const engine::Transform* f = container->footerUI.Get()->transform();
        for (int i = 0; i < f->childCount(); ++i)
            if (f->GetChild(i)->gameObject()->activeSelf()) shown += f->GetChild(i)->gameObject()->name();
        return shown;
    }

    std::shared_ptr<engine::ManualWallClock> clock = std::make_shared<engine::ManualWallClock>(kMonday);
    engine::testing::Harness harness;
    int joins = 0;
    int plays = 0;
};

// Joinable: the ticket price in the join container, the tabs of a player without a standing.
TEST_F(ActiveTournamentTest, ACupToJoinShowsTheTicketPriceAndTheEndOfTheCup) {
    // Set before the state is asked for, since the state depends on the time: hour 2 is within the
    // first round, and the cup can still be joined.
    clock->Set(kMonday + engine::TimeSpan::FromHours(2));
    const Tournament cup = Cup(2, 20);
    auto manager = Manager(cup, false);
    ASSERT_EQ(manager->CurrentState(), EventState::StateCanJoin);
    ActiveTournamentContainer* container = Build();
    container->Init(manager.get(), cup);
    harness.StepFrames(2);
    EXPECT_EQ(Shown(container), "Join");
    const ActiveTournamentFooterAction* join = container->footerUI.Get()->joinContainer.Get();
    // The cup has both a ticket price of 2 and a fee of 20. For joining, the ticket price takes
    // precedence and the fee stays hidden.
    EXPECT_TRUE(join->withTicketContainer.Get()->activeSelf());
    EXPECT_FALSE(join->withSubContainer.Get()->activeSelf());
    EXPECT_EQ(join->ticketText.Get()->text(), "2");
    EXPECT_TRUE(container->footerUI.Get()->TimerRunning());
    // Without a standing there is no leaderboard to offer, so the rewards are the one tab and the
    // current one.
    EXPECT_FALSE(container->haveBothTabs);
    EXPECT_EQ(container->currentTab, ActiveTournamentContainer::TabType::Rewards);
    // The cup is already running, so the header counts down to its end and not to its start.
    EXPECT_TRUE(container->endsInText.Get()->activeSelf());
    EXPECT_FALSE(container->startsInText.Get()->activeSelf());
    EXPECT_TRUE(container->HeaderTimerRunning());
    // The angle brackets are escaped, so the label prints the tags instead of applying them as
    // formatting.
    EXPECT_EQ(container->eventName.Get()->text(), "&lt;i&gt;Cup&lt;/i&gt;");
    EXPECT_EQ(container->roundName.Get()->text(), "Qualifying");
    // Two tickets needed, none owned: the menu's join does not run.
    container->Join();
    EXPECT_EQ(joins, 0);
}

TEST_F(ActiveTournamentTest, InARoundThePlayTextCountsTheMatchesAndPlayChecksTheGold) {
    clock->Set(kMonday + engine::TimeSpan::FromHours(2));
    // No ticket but a fee of 20, so the play container has to show its fee face.
    const Tournament paid = Cup(0, 20);
    auto manager = Manager(paid, true);
    ASSERT_EQ(manager->CurrentState(), EventState::StateInRound);
    ActiveTournamentContainer* container = Build();
    container->Init(manager.get(), paid);
    harness.StepFrames(2);
    EXPECT_EQ(Shown(container), "Play");
    const ActiveTournamentFooterAction* play = container->footerUI.Get()->playContainer.Get();
    EXPECT_TRUE(play->withSubContainer.Get()->activeSelf());
    EXPECT_EQ(play->feeText.Get()->text(), "20");
    const ActiveTournamentFooter* footer = container->footerUI.Get();
    EXPECT_EQ(footer->look.played, 1);
    EXPECT_EQ(footer->look.allowed, 3);
    // The expected text is made from the same localized pattern with 1 and 3, so the check holds
    // for any wording of that pattern.
    EXPECT_EQ(play->actionTextWithSub.Get()->text(),
              TournamentStateLooks::PlayText(LocalizationManager::Text("EVENT_PLAY_MATCH_X_OF_Y"), 1, 3));
    // A joined player has a standing, which adds the second tab and makes the leaderboard the
    // first one shown.
    EXPECT_TRUE(container->haveBothTabs);
    EXPECT_EQ(container->currentTab, ActiveTournamentContainer::TabType::Leaderboard);
    // No gold owned: both play buttons refuse a paid match; a free one goes on.
    container->footerUI.Get()->Play();
    container->Play();
    EXPECT_EQ(plays, 0);
    // A fee of 0 passes the gold check with an empty wallet. The same container is initialized
    // again, so the new cup and manager must fully replace the paid ones; the count of 1 shows
    // that the earlier refusal does not linger.
    const Tournament free = Cup(0, 0);
    auto freeManager = Manager(free, true);
    container->Init(freeManager.get(), free);
    container->footerUI.Get()->Play();
    EXPECT_EQ(plays, 1);
    // A join priced at no ticket passes the ticket check whatever is owned.
    container->Join();
    EXPECT_EQ(joins, 1);
}

// After the cup: no timers, the final message, the standing first.
TEST_F(ActiveTournamentTest, AFinishedCupRunsNoTimers) {
    const Tournament cup = Cup(1, 20);
    auto manager = Manager(cup, true);
    clock->Set(kMonday + engine::TimeSpan::FromHours(60));
    // The cup leaves the manager's list while the player's record stays. The finished state
    // therefore has to come from that record, together with a clock at hour 60, past the end at
    // hour 48.
    manager->SetDataForTesting({}, manager->FullUserState());
    ASSERT_EQ(manager->CurrentState(), EventState::StateFinishedPlayed);
    ActiveTournamentContainer* container = Build();
    container->Init(manager.get(), cup);
    harness.StepFrames(2);
    EXPECT_EQ(Shown(container), "Finished");
    EXPECT_FALSE(container->footerUI.Get()->TimerRunning());
    EXPECT_FALSE(container->HeaderTimerRunning());
    // The timer label is blank and does not stay at a last value or show a negative time.
    EXPECT_EQ(container->eventTimer.Get()->text(), "");
    EXPECT_EQ(container->currentTab, ActiveTournamentContainer::TabType::Leaderboard);
}

// A container not shown keeps what it was given and shows nothing new.
TEST_F(ActiveTournamentTest, AnInactiveContainerOnlyKeepsTheData) {
    clock->Set(kMonday + engine::TimeSpan::FromHours(2));
    const Tournament cup = Cup(1, 20);
    auto manager = Manager(cup, false);
    ActiveTournamentContainer* container = Build();
    // Switched off before Init, with the same hour and a player who has not joined, as in the join
    // test. A different outcome can therefore come from the inactive object.
    container->gameObject()->SetActive(false);
    container->Init(manager.get(), cup);
    harness.StepFrames(2);
    // State and tournament are stored even so, ready for a later showing, while the name label
    // keeps its empty text and no timer starts.
    EXPECT_EQ(container->state, EventState::StateCanJoin);
    ASSERT_TRUE(container->tournament.has_value());
    EXPECT_EQ(container->eventName.Get()->text(), "");
    EXPECT_FALSE(container->HeaderTimerRunning());
}

}  // namespace
}  // namespace active_tournament_test
