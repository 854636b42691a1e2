#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/text/DateTime.h"
#include "frame/boot/SceneTransitionManager.h"
#include "menus/dailychallenges/DailyChallengesMenu.h"
#include "menus/events/EventMenu.h"
#include "meta/progress/DailyChallengesManager.h"
#include "meta/progress/FTUEManager.h"
#include "support/MenuTestSupport.h"

namespace daily_challenges_menu_test {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::GameObject;
using Online::Server::Models::FtueStep;

// A Wednesday of the fixture's schedules: accuracy runs all day; power and (once edited) curve run from
// 12:00 to 14:00 every six hours.
DateTime WednesdayAt(int hours, int minutes) {
    return DateTime(2025, 2, 26, hours, minutes, 0, DateTimeKind::Utc);
}

struct ListCase {
    std::string name;
    DateTime at;
    bool twoCurvesOnPowersWindow;  // curve runs when power does, and a second curve challenge exists
    std::optional<std::string> challengeId;  // opened through the daily-challenge intent
    std::vector<std::string> list;           // the shown children in order: separators and challenge ids
    std::optional<std::string> opened;       // the challenge of the single-challenge screen, when open
    std::int64_t rating = 100;               // the daily challenges need 60
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kActive = "<active>";
const std::string kUpcoming = "<upcoming>";

class DailyChallengesListTest : public menu_test::MenuE2E, public ::testing::WithParamInterface<ListCase> {
public:
    void SetUp() override {
        MenuE2E::SetUp();
        withPlainScreens = false;
    }

    void Boot(const ListCase& c) {
        DriveClock(c.at);
        EditFixture([rating = c.rating](nlohmann::json& game) { game["ap"]["mcp"] = rating; });
        if (c.twoCurvesOnPowersWindow)
            EditConfig([](nlohmann::json& config) {
                nlohmann::json& challenges = config["dc"]["dc"];
                challenges["DC_Curve"]["rdid"] = challenges["DC_Power"]["rdid"];
                nlohmann::json second = challenges["DC_Curve"];
                second["id"] = "DC_Curve_B";
                challenges["DC_Curve_B"] = second;
            });
        ReachHome();
        ASSERT_TRUE(RunUntil([] { return Daily() && Daily()->IsLoaded; }));
    }

    void EditConfig(const std::function<void(nlohmann::json&)>& change) {
        const std::string path = folder / "content/fixtures/config.json";
        std::ifstream in(path);
        nlohmann::json config = nlohmann::json::parse(in);
        in.close();
        change(config);
        std::ofstream(path) << config.dump();
    }

    static DailyChallengesManager* Daily() { return DailyChallengesManager::instance(); }
    static EventMenu* Events() { return Menu()->GetPanel<EventMenu>(UIPanel::EventMenu); }
    static DailyChallengesMenu* List() {
        return dynamic_cast<DailyChallengesMenu*>(Events()->dailyChallengesSubMenu.Get());
    }

    // The list as the player sees it, top to bottom.
    static std::vector<std::string> Shown() {
        std::vector<std::string> shown;
        engine::Transform* list = List()->listContainer.Get();
        for (int i = 0; i < list->childCount(); ++i) {
            GameObject* child = list->GetChild(i)->gameObject();
            if (!child->activeSelf()) continue;
            if (child == List()->listSeparatorActive.Get())
                shown.push_back(kActive);
            else if (child == List()->listSeparatorUpcoming.Get())
                shown.push_back(kUpcoming);
            else if (auto* row = child->GetComponent<EventSubMenuButton>())
                shown.push_back(row->ChallengeId.value_or("<no id>"));
        }
        return shown;
    }
};

TEST_P(DailyChallengesListTest, RunningThenOneUpcomingRowPerTypeAndTheIdToOpen) {
    const ListCase& c = GetParam();
    Boot(c);
    if (c.challengeId) {
        SceneTransitionManager::instance()->SetTargetIntent(
            IntentActions::Open, IntentTargets::DailyChallengeSingle, {{"challenge_id", *c.challengeId}});
        Menu()->ShowIntentTarget();
    } else {
        Menu()->ShowPanel(UIPanel::EventMenu);
    }
    ASSERT_TRUE(RunUntil([] { return Events()->registeredForCallbacks; }));
    Settled(5);
    if (!c.challengeId) Events()->dailyChallengesButton->OnClick();
    Settled();

    const bool rated = c.rating >= 60;
    EXPECT_EQ(List()->isOpen, rated) << "the daily row opens the list, with the rating";
    EXPECT_EQ(Shown(), c.list);
    std::size_t rows = 0;
    for (const std::string& shown : c.list) rows += shown != kActive && shown != kUpcoming;
    EXPECT_EQ(List()->challengeButtons.size(), rows);
    EXPECT_EQ(Menu()->IsOpen(UIPanel::DailyChallengeSingle), c.opened.has_value());
    if (c.opened) {
        ASSERT_NE(Daily()->CurrentChallenge, nullptr);
        EXPECT_EQ(Daily()->CurrentChallenge->model->id, *c.opened);
        EXPECT_FALSE(List()->ChallengeIdToOpen.has_value()) << "used once";
    } else {
        EXPECT_EQ(List()->ChallengeIdToOpen, c.challengeId) << "an id without a row stays set";
    }
    // The tutorial pointer is on the first row only, while its step is not completed.
    const bool pointer = !FTUEManager::instance()->IsStepCompleted(FtueStep::StepDailyChallengeSingle);
    for (std::size_t i = 0; i < List()->challengeButtons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(List()->challengeButtons[i]->ftue->activeSelf(), pointer && i == 0);
    }

    if (!rated) return;

    // Built again from nothing: the same list, and nothing opened twice.
    Menu()->ClosePanel(UIPanel::DailyChallengeSingle);
    Settled();
    List()->InitSubMenu();
    Settled();
    EXPECT_EQ(Shown(), c.list);
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::DailyChallengeSingle));
}

// In the manager's order: the fixture's own, or alphabetical once the test has written the file again.
const std::vector<std::string> kAllRunning{kActive, "DC_Accuracy", "DC_Power", "DC_Curve"};
const std::vector<std::string> kAccuracyOnly{kActive, "DC_Accuracy", kUpcoming, "DC_Curve", "DC_Power"};

INSTANTIATE_TEST_SUITE_P(
    Lists, DailyChallengesListTest,
    ::testing::Values(
        ListCase{"AllThreeRunningNoUpcomingSection", WednesdayAt(12, 1), false, std::nullopt, kAllRunning,
                 std::nullopt},
        ListCase{"AccuracyRunningTwoCurvesAndPowerUpcoming", WednesdayAt(15, 0), true, std::nullopt,
                 kAccuracyOnly, std::nullopt},
        ListCase{"AKnownIdOpensItsChallenge", WednesdayAt(12, 1), false, "DC_Power", kAllRunning, "DC_Power"},
        ListCase{"AnUnknownIdOpensOnlyTheList", WednesdayAt(12, 1), false, "DC_Nope", kAllRunning,
                 std::nullopt},
        // The second curve challenge has no row: its type already has one.
        ListCase{"AnIdWithoutARowOpensOnlyTheList", WednesdayAt(15, 0), true, "DC_Curve_B", kAccuracyOnly,
                 std::nullopt},
        // Below the rating the list gets the id but neither it nor the challenge opens.
        ListCase{"BelowTheRatingTheIdWaits", WednesdayAt(12, 1), false, "DC_Power", {}, std::nullopt, 59}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace daily_challenges_menu_test
