/*
 * Checks the list that separates known findings and stuck steps from new ones. A list is parsed
 * from text, findings are sorted against its lines, and the match counts left by that sorting then
 * tell which lines are stale. Stuck steps are looked up separately by route, step and the way the
 * step ended. Parse errors and stale reports name line numbers, so comment lines in the test texts
 * count too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/eye/AllowList.h"

namespace {

Finding Found(std::string screen, std::string path, FindingKind kind) {
    return {std::move(screen), std::move(path), kind, "why"};
}

const char* const kList = R"(# Known faults of today.
MainMenu/ShopMenu | MenuUI/Shop/Tile/Tag/Text | raw-text   # the tags are ids
MainMenu/ShopMenu | MenuUI/Shop/*/Value | text-fit
Game/InGame | MatchUI/PauseButton/Button | unreachable

stuck | first-launch | tutorial step 11 | waits for an action nothing offers
)";

TEST(AllowListTest, SplitsFindingsIntoAllowedAndNew) {
    std::string error;
    std::optional<AllowList> list = AllowList::Parse(kList, &error);
    ASSERT_TRUE(list.has_value()) << error;
    // Screen, path and kind must all agree for a finding to be allowed. The '*' covers
    // "Gems/Slot0", so it reaches across a slash, and one line can excuse several findings.
    const AllowList::Split split = list->Sort({
        Found("MainMenu/ShopMenu", "MenuUI/Shop/Tile/Tag/Text", FindingKind::RawText),
        Found("MainMenu/ShopMenu", "MenuUI/Shop/Tile/Tag/Text", FindingKind::TextFit),  // another kind
        Found("MainMenu/ShopMenu", "MenuUI/Shop/Gems/Slot0/Value", FindingKind::TextFit),
        Found("MainMenu/ShopMenu", "MenuUI/Shop/Gems/Slot1/Value", FindingKind::TextFit),
        Found("MainMenu/InboxMenu2", "MenuUI/Inbox/Row/Title", FindingKind::RawText),
    });
    ASSERT_EQ(split.allowed.size(), 3u);
    ASSERT_EQ(split.fresh.size(), 2u);
    EXPECT_EQ(split.fresh[0].kind, FindingKind::TextFit);
    EXPECT_EQ(split.fresh[1].screen, "MainMenu/InboxMenu2");
    EXPECT_EQ(list->entries()[1].matches, 2);
}

// A line that matches nothing any more is reported, so it can go; lines of screens the run never saw are not
// judged.
TEST(AllowListTest, ReportsLinesThatMatchNothingOnTheScreensSeen) {
    std::optional<AllowList> list = AllowList::Parse(kList, nullptr);
    ASSERT_TRUE(list.has_value());
    list->Sort({Found("MainMenu/ShopMenu", "MenuUI/Shop/Tile/Tag/Text", FindingKind::RawText)});
    // The Game/InGame line matched nothing either, but its screen is not among those seen, so it
    // is left out.
    EXPECT_EQ(list->Stale({"MainMenu/ShopMenu", "MainMenu/MainMenuBagsPanel"}),
              std::vector<std::string>{
                  "line 3: MainMenu/ShopMenu | MenuUI/Shop/*/Value | text-fit matches nothing"});
    EXPECT_TRUE(list->Stale({"MainMenu/MainMenuBagsPanel"}).empty());
}

// A stuck step excuses a route that timed out waiting there, never one that crashed there or stopped
// elsewhere.
TEST(AllowListTest, StuckStepsExcuseTimeOutsOnly) {
    std::optional<AllowList> list = AllowList::Parse(kList, nullptr);
    ASSERT_TRUE(list.has_value());
    const AllowList::StuckStep* stuck =
        list->Excuses("first-launch", "tutorial step 11", AllowList::StepEnd::TimedOut);
    ASSERT_NE(stuck, nullptr);
    EXPECT_EQ(stuck->reason, "waits for an action nothing offers");
    // The three refusals each change one argument of the accepted call, which shows that the end,
    // the step and the route are all compared.
    EXPECT_EQ(list->Excuses("first-launch", "tutorial step 11", AllowList::StepEnd::Crashed), nullptr);
    EXPECT_EQ(list->Excuses("first-launch", "tutorial step 12", AllowList::StepEnd::TimedOut), nullptr);
    EXPECT_EQ(list->Excuses("whole-game", "tutorial step 11", AllowList::StepEnd::TimedOut), nullptr);
}

TEST(AllowListTest, RefusesLinesItCannotRead) {
    struct Bad {
        const char* text;
        const char* error;
    };
    // The second row proves that comment lines are counted in the reported number, so it fits what
    // an editor shows.
    const Bad cases[] = {
        {"A | B", "line 1: want \"screen | path | kind\" or \"stuck | route | step | reason\""},
        {"# ok\nA | B | spelling", "line 2: unknown finding kind \"spelling\""},
        {" | B | raw-text", "line 1: a finding needs a screen and a path"},
        {"stuck | first-launch |  | why", "line 1: a stuck step needs a route, a step and a reason"},
    };
    for (const Bad& bad : cases) {
        std::string error;
        EXPECT_FALSE(AllowList::Parse(bad.text, &error).has_value()) << bad.text;
        EXPECT_EQ(error, bad.error) << bad.text;
    }
}

// The shipped list reads (every line of a known form and kind).
TEST(AllowListTest, TheShippedListReads) {
    std::string error;
    // The path starts at the source directory set by the build, so the test does not depend on the
    // working directory.
    const std::optional<AllowList> list =
        AllowList::Load(std::string(GAME_SOURCE_DIR) + "/tests/eye/allow-list.txt", &error);
    ASSERT_TRUE(list.has_value()) << error;
}

}  // namespace
