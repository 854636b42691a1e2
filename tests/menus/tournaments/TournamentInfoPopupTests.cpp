/*
 * Checks that the tournament rules popup shows the same content whether the menu opens it or the
 * match scene's container holds it. Options builds a tournament with a chosen number of rounds,
 * the popup receives it through ShowPanel or a direct Init, and one shared Check compares title,
 * description, round lines and sections. A further test takes the active tournament container from
 * its template, compares its footer and tab with the manager's state, and opens the popup from
 * there. The tests begin with ReachHome and call Settled after a change before they read the UI.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Label.h"
#include "frame/localization/LocalizationManager.h"
#include "match/ui/GameplayUIContainer.h"
#include "menus/tournaments/ActiveTournamentContainer.h"
#include "menus/tournaments/TournamentInfoPopupBehaviour.h"
#include "menus/tournaments/TournamentInfoPopupOptions.h"
#include "scenes/menus/tournaments/TournamentTemplates.h"
#include "support/MenuTestSupport.h"

namespace tournament_popup_test {
namespace {

using Online::Server::Models::Tournament;
using Online::Server::Models::TournamentRound;

// The tags in the name are there for Check, which expects them escaped. Rounds start a day apart
// and last two hours, so with three rounds the last starts 172800 seconds after the first.
// currentRound keeps its default.
std::shared_ptr<TournamentInfoPopupOptions> Options(std::size_t rounds) {
    auto options = std::make_shared<TournamentInfoPopupOptions>();
    Tournament& t = options->tournament;
    t.name = "<b>Spring</b> Cup";
    for (std::size_t i = 0; i < rounds; ++i) {
        TournamentRound round;
        round.startDate = 1867399200 + static_cast<std::int64_t>(i) * 86400;
        round.endDate = round.startDate + 7200;
        t.rounds.push_back(round);
    }
    return options;
}

// An empty slot is skipped, so a missing line makes the result shorter and fails the comparison in
// Check instead of being dereferenced here.
std::vector<std::string> LineNames(const TournamentInfoPopupBehaviour* popup) {
    std::vector<std::string> names;
    for (const auto& line : popup->roundSummaryList.Get()->rounds)
        if (const TournamentRoundSummary* l = line.Get()) names.push_back(l->name.Get()->text());
    return names;
}

// The name becomes the test's suffix, so it must be unique in the suite and use only characters
// that GoogleTest allows there.
struct PopupCase {
    std::string name;
    std::size_t rounds;
    bool sections;
};

// GoogleTest finds this by argument lookup and prints the case name on failure instead of the
// bytes of the struct.
void PrintTo(const PopupCase& c, std::ostream* os) {
    *os << c.name;
}

class TournamentInfoPopupTest : public menu_test::MenuE2E, public ::testing::WithParamInterface<PopupCase> {
protected:
    void Check(TournamentInfoPopupBehaviour* popup) {
        const PopupCase& c = GetParam();
        EXPECT_EQ(popup->title.Get()->text(), "&lt;b&gt;Spring&lt;/b&gt; Cup") << "server text is not markup";
        EXPECT_EQ(popup->descriptionTop.Get()->text(),
                  engine::Format(LocalizationManager::Text("EVENT_INFO_DESCRIPTION"),
                                 static_cast<std::int64_t>(c.rounds)));
        // Three rounds expect qualifying, qualifying, finals; a single round is the finals alone.
        // The guard is needed because back() on an empty vector is undefined.
        std::vector<std::string> expected(c.rounds, LocalizationManager::Text("TOURNAMENT_QUALIFYING"));
        if (!expected.empty()) expected.back() = LocalizationManager::Text("TOURNAMENT_FINALS");
        EXPECT_EQ(LineNames(popup), expected);
        for (const auto& section : popup->showSections) EXPECT_EQ(section.Get()->activeSelf(), c.sections);
    }
};

TEST_P(TournamentInfoPopupTest, TheMenuShowsTheRulesWithTheRoundsAndClosesOnEscape) {
    ReachHome();
    Menu()->ShowPanel(UIPanel::EventInfoPopup, Options(GetParam().rounds));
    Settled();
    ASSERT_TRUE(Menu()->IsOpen(UIPanel::EventInfoPopup));
    auto* popup = Panel<TournamentInfoPopupBehaviour>(UIPanel::EventInfoPopup);
    ASSERT_NE(popup, nullptr);
    Check(popup);
    popup->EscapeButtonAction();
    Settled();
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::EventInfoPopup));
}

// The game scene's container fills its slot with the same popup.
TEST_P(TournamentInfoPopupTest, TheMatchContainerShowsTheSamePopup) {
    ReachHome();
    engine::GameObject* canvas = engine::GameObject::Create("MatchUI");
    auto* container = canvas->AddComponent<GameplayUIContainer>();
    scenes::BuildTournamentMatchPopups(*container, canvas->transform());
    auto* popup = dynamic_cast<TournamentInfoPopupBehaviour*>(container->GetPanel(UIPanel::EventInfoPopup));
    ASSERT_NE(popup, nullptr);
    // No ShowPanel call passes the options here, so the test hands them over itself.
    popup->Init(Options(GetParam().rounds));
    Settled();
    Check(popup);
    engine::Destroy(canvas);
}

// The shipped container, against the stand-in's tournament state: one footer state shown, the tab that the
// state has, and the rules popup from its button.
class ActiveContainerTemplateTest : public menu_test::MenuE2E {};

TEST_F(ActiveContainerTemplateTest, TheShippedContainerShowsTheStateOfTheStandIn) {
    ReachHome();
    TournamentManager* manager = Host()->TournamentManager();
    // The state is read only after loading has ended; the expectations below are derived from that
    // state, whatever it is.
    ASSERT_TRUE(RunUntil([&] { return manager->IsLoaded(); }));
    engine::GameObject* go = engine::Templates::Instantiate(scenes::kActiveTournamentContainerTemplate,
                                                            Find("Panels")->transform());
    ASSERT_NE(go, nullptr);
    auto* container = go->GetComponent<ActiveTournamentContainer>();
    const Tournament* current = manager->CurrentTournament();
    container->Init(manager, current ? *current : Tournament{});
    Settled();
    // Counting active children catches both an empty footer and two states shown at once: the sum
    // must be 1, or 0 when the state is Undefined.
    int shown = 0;
    const engine::Transform* footer = container->footerUI.Get()->transform();
    for (int i = 0; i < footer->childCount(); ++i)
        shown += footer->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, manager->CurrentState() == TournamentManager::EventState::Undefined ? 0 : 1);
    EXPECT_EQ(container->currentTab, TournamentStateLooks::HasBothTabs(manager->CurrentState())
                                         ? ActiveTournamentContainer::TabType::Leaderboard
                                         : ActiveTournamentContainer::TabType::Rewards);
    container->ShowRules();
    Settled();
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::EventInfoPopup));
    engine::Destroy(go);
}

INSTANTIATE_TEST_SUITE_P(Rounds, TournamentInfoPopupTest,
                         ::testing::Values(PopupCase{"OneRound", 1, false},
                                           PopupCase{"ThreeRounds", 3, true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tournament_popup_test
