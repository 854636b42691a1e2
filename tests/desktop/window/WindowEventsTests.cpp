#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "desktop/window/WindowTestSupport.h"
#include "engine/desktop/Picture.h"
#include "engine/text/DateTime.h"
#include "engine/text/WallClock.h"
#include "frame/ui/MainMenuTriggeredBundlePopup.h"
#include "menus/events/EventMenu.h"
#include "menus/home/MainMenuUIContainer.h"
#include "menus/tournaments/ActiveTournamentContainer.h"
#include "menus/tournaments/ActiveTournamentFooter.h"
#include "menus/tournaments/ActiveTournamentFooterAction.h"
#include "menus/tournaments/TournamentMenu.h"
#include "meta/competition/TournamentManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "online/session/AzureOnlineManager.h"
#include "standin/PlayerData.h"
#include "standin/Server.h"
#include "support/OpenPopups.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using window_test::CountWhite;
using State = TournamentManager::EventState;

// The events screen and the tournament screen of a returning player whose rating opens every event, on a
// Monday of a weekly cup, clicked through in the window.
class WindowEventsTest : public window_test::WindowGameTest {
protected:
    // Gives null while there is no host; the callers below use the result unchecked, so they may
    // run only after a successful launch.
    static TournamentManager* Tournaments() {
        const GameplayManagerHost* host = GameplayManagerHost::instance();
        return host ? host->TournamentManager() : nullptr;
    }

    // At home, with the start-of-menu screens closed and the best rating raised on both sides.
    MainMenuUIContainer* AtHomeWithRating(std::int64_t rating) {
        // The clock is replaced before Launch so that start-up already sees this date: 29 April
        // 2030 is a Monday, one hour past midnight UTC.
        engine::WallClock::Set(
            std::make_shared<engine::ManualWallClock>(DateTime(2030, 4, 29, 1, 0, 0, DateTimeKind::Utc)));
        Launch(true);
        // A fatal assertion inside Launch only leaves Launch itself, so it is looked up here; the
        // null result then stops the test at its own ASSERT_NE.
        if (HasFatalFailure() || !AtMenuSettled()) return nullptr;
        MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
        menu->ClosePanel(UIPanel::DivisionStandings);
        menu->ClosePanel(UIPanel::OptionsMenu);
        for (MainMenuTriggeredBundlePopup* offer : test_support::OpenPopups<MainMenuTriggeredBundlePopup>())
            offer->DisableObject();
        auto& arena = AzureOnlineManager::instance()->SDK()->userProfileCache()->gameProfile->arenaProfile;
        arena.careerPoints = arena.maxCareerPoints = rating;
        const std::string id = AzureOnlineManager::instance()->UserProfile()->azure_id;
        launcher->standinServer()->state().Update([&](nlohmann::json& root) {
            nlohmann::json* account = standin::PlayerData::FindAccount(root, id);
            if (account == nullptr) return;
            // The account is edited as a typed PlayerData and written back whole. A missing or
            // unreadable account leaves the server's state as it was, without a message from here.
            std::optional<standin::PlayerData> player = standin::PlayerData::Load(*account);
            if (!player) return;
            player->game().arenaProfile.careerPoints = player->game().arenaProfile.maxCareerPoints = rating;
            *account = player->Document();
        });
        // The refresh starts after both ratings are written, so it runs against the new value on
        // either side. Frames have to keep running for the task to complete.
        engine::Task<> refresh = Tournaments()->ForceRefresh();
        if (!FramesUntil([&] { return refresh.IsCompleted(); })) return nullptr;
        Frames(30);
        return menu;
    }

    // The footer's shown action group of a state container (plain, coin or ticket cost).
    static engine::GameObject* ShownGroup(ActiveTournamentFooterAction* action) {
        // The first group that is set and active in the hierarchy wins. A group switched on under
        // a hidden parent does not count, so a hidden container yields null.
        for (const auto* group :
             {&action->noSubContainer, &action->withSubContainer, &action->withTicketContainer})
            if (engine::GameObject* go = group->Get(); go && go->activeInHierarchy()) return go;
        return nullptr;
    }
};

TEST_F(WindowEventsTest, TheEventsListAndTheTournamentScreenFromJoinToPlay) {
    MainMenuUIContainer* menu = AtHomeWithRating(100);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(Tournaments()->CurrentState(), State::StateCanJoin);

    ASSERT_TRUE(ClickOn(window_test::Child("MenuUI", "Panels/BottomBar/Container/EventsEntry/TouchArea")));
    auto* events = menu->GetPanel<EventMenu>(UIPanel::EventMenu);
    ASSERT_NE(events, nullptr);
    // The panel exists before it is ready, so its registration is awaited first and the extra
    // frames let the picture settle.
    ASSERT_TRUE(FramesUntil([&] { return events->registeredForCallbacks; }));
    Frames(40);
    engine::Picture frame = front->ReadFrame();
    Keep(frame, "events.png");
    EventSubMenuButton* row = events->tournamentButton.Get();
    EXPECT_GT(CountWhite(frame, row->eventName->gameObject()), 40) << "the cup's name";
    EXPECT_GT(CountWhite(frame, row->activeTimerText->gameObject()), 40) << "its countdown";

    ASSERT_TRUE(ClickOn(row->gameObject()));
    auto* tournament = dynamic_cast<TournamentMenu*>(events->tournamentSubMenu.Get());
    ASSERT_NE(tournament, nullptr);
    // Being open is not enough: the tournament is an optional that may still be empty, and the
    // footer is looked up only once it holds a value.
    ASSERT_TRUE(FramesUntil([&] { return tournament->isOpen && tournament->tournament.has_value(); }));
    Frames(60);
    frame = front->ReadFrame();
    Keep(frame, "tournament-can-join.png");
    auto* container = tournament->activeEventContainer->GetComponentInChildren<ActiveTournamentContainer>();
    ASSERT_NE(container, nullptr);
    ActiveTournamentFooter* footer = container->footerUI.Get();
    ASSERT_NE(footer, nullptr);
    engine::GameObject* join = ShownGroup(footer->joinContainer.Get());
    // The fallback lets the test go on with the other join container, yet the check below accepts
    // only the ticket group of joinContainer.
    if (join == nullptr) join = ShownGroup(footer->ftueJoinContainer.Get());
    ASSERT_NE(join, nullptr) << "a join button";
    EXPECT_EQ(join, footer->joinContainer->withTicketContainer.Get()) << "priced in tickets";
    EXPECT_GT(CountWhite(frame, footer->joinContainer->ticketText->gameObject()), 10) << "the ticket count";

    ASSERT_TRUE(ClickOn(join));
    ASSERT_TRUE(FramesUntil([&] { return Tournaments()->CurrentState() == State::StateInRound; }));
    // The manager's state and the screen's own join routine are separate conditions; both must be
    // met before the footer is read for its play button.
    ASSERT_TRUE(FramesUntil([&] { return !tournament->IsJoinRunning(); }));
    Frames(60);
    frame = front->ReadFrame();
    Keep(frame, "tournament-in-round.png");
    engine::GameObject* play = ShownGroup(footer->playContainer.Get());
    ASSERT_NE(play, nullptr) << "a play button";

    // The rules, from the screen's question mark.
    ASSERT_TRUE(ClickOn(container->transform()->Find("RulesButton")->gameObject()));
    // The rules open as a panel of the main menu, so the menu is asked and not the tournament
    // screen.
    ASSERT_TRUE(FramesUntil([&] { return menu->IsOpen(UIPanel::EventInfoPopup); }));
    Frames(40);
    Keep(front->ReadFrame(), "tournament-rules.png");
}

}  // namespace
