/*
 * Launches the game, opens the leaderboard and follows it through the player's row, a separator,
 * the pinned row, the global ranking and the period's result popup. The steps share one running
 * game, so each starts from the scroll position and open panel the last one left. After each
 * change some frames are run before a new picture is read, and the pixel counts are made on that
 * picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "desktop/window/WindowTestSupport.h"
#include "engine/desktop/Picture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "menus/home/MainMenuUIContainer.h"
#include "menus/leaderboards/DivisionPopups.h"
#include "menus/leaderboards/LeaderboardMenu.h"
#include "meta/competition/DivisionManager.h"
#include "meta/hub/GameplayManagerHost.h"

namespace {

using window_test::CountColour;
using window_test::CountWhite;
using window_test::Rgb;
using window_test::ToRgb;

class WindowBoardTest : public window_test::WindowGameTest {
protected:
    // Scrolls the list so that the row is in the middle of the view.
    void Centre(LeaderboardUI* board, engine::GameObject* row) {
        // Vertical scroll position is 1 at the top and 0 at the bottom. With a content of 2000, a
        // view of 800 and a row 1000 below the top, it is 1 - (1000 - 400) / 1200 = 0.5.
        engine::RectTransform* list = board->listContainer.Get();
        const float content = list->rect().height;
        const float view =
            engine::RectTransform::Ensure(board->scrollList.Get()->gameObject())->rect().height;
        // Positions in the list fall below zero going down, so the sign is turned to get a
        // distance from the top.
        const float fromTop = -engine::RectTransform::Ensure(row)->anchoredPosition().y;
        // The lower limit of 1 avoids dividing by zero when the content is no taller than the
        // view.
        const float position = 1.0f - (fromTop - view / 2.0f) / std::max(1.0f, content - view);
        // Rows near an end cannot be centred. In the example above, a row 100 below the top gives
        // 1.25, which is held at 1.
        board->scrollList.Get()->SetVerticalNormalizedPosition(std::clamp(position, 0.0f, 1.0f));
        Frames(5);
    }
};

TEST_F(WindowBoardTest, TheLeaderboardShowsTheDivisionAndTheGlobalRanking) {
    Launch(true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(FramesUntil([&] { return launcher->reachedMenu() && launcher->framesAtMenu() >= 60; }));
    MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
    ASSERT_NE(menu, nullptr);
    // The division data must have arrived before the board is opened, because the board is checked
    // for the player's row in it.
    ASSERT_TRUE(FramesUntil([] { return GameplayManagerHost::instance()->DivisionManager()->IsLoaded(); }));
    ASSERT_TRUE(ClickOn(window_test::Child("MenuUI", "Panels/BelowTopBar/Container/Right/RankingButton")));
    auto* board = menu->GetPanel<LeaderboardMenu>(UIPanel::LeaderboardMenu);
    ASSERT_NE(board, nullptr);
    DivisionLeaderboardUI* division = board->divisionMenuTab.Get()->leaderboardUi.Get();
    // An open panel may still be building its rows, and the searches through the list below need
    // it complete.
    ASSERT_TRUE(
        FramesUntil([&] { return menu->IsOpen(UIPanel::LeaderboardMenu) && !division->IsBuilding(); }));
    Frames(40);
    engine::Picture frame = front->ReadFrame();
    Keep(frame, "leaderboard-division.png");
    // Only with the player in the list is there a row to look for, so this comes before the row
    // pointers are used.
    ASSERT_TRUE(division->localPlayerIsInLeaderboard);
    // The player's own row, or the pinned copy when the row opens just out of view.
    engine::GameObject* pinnedHolder = division->playerRowOverListRT.Get()->gameObject();
    LeaderboardRowUI* own = pinnedHolder->activeSelf()
                                ? pinnedHolder->GetComponentInChildren<LeaderboardRowUI>()
                                : division->playerRowInList.Get();
    ASSERT_NE(own, nullptr);
    engine::GameObject* mine = own->score.Get()->gameObject();
    EXPECT_GT(CountWhite(frame, mine), 40) << "the glyphs of the player's score";

    // A separator row in view, in its colour.
    engine::GameObject* separator = nullptr;
    // Separators are recognised by what they lack: they are children of the list without a row
    // component. The first one found is enough.
    for (int i = 0; i < division->listContainer.Get()->childCount() && !separator; ++i) {
        engine::GameObject* go = division->listContainer.Get()->GetChild(i)->gameObject();
        if (go->GetComponent<LeaderboardRowUI>() == nullptr) separator = go;
    }
    ASSERT_NE(separator, nullptr);
    // Only what is on screen has pixels to count, so the separator is brought into view before the
    // next frame is read.
    Centre(division, separator);
    frame = front->ReadFrame();
    Keep(frame, "leaderboard-separator.png");
    EXPECT_GT(CountColour(frame, separator, separator->GetComponent<engine::Image>()->color()), 3000);

    // The player's row scrolled away: the pinned row at the limit, in the pinned colour.
    const int rows = division->LiveRowCount();
    // The player's row is found by comparing objects, which gives its place in the list whatever
    // its rank is.
    int index = 0;
    for (int i = 0; i < rows; ++i)
        if (division->listContainer.Get()->GetChild(i)->gameObject() ==
            division->playerRowInList.Get()->gameObject())
            index = i;
    // Scrolls to the end farther from the player's row, so that it leaves the view and the pinned
    // copy has to appear. With 50 rows and the player at index 10, that is the bottom, 0.
    division->scrollList.Get()->SetVerticalNormalizedPosition(index < rows / 2 ? 0.0f : 1.0f);
    Frames(5);
    engine::GameObject* pinned = division->playerRowOverListRT.Get()->gameObject();
    ASSERT_TRUE(pinned->activeSelf());
    engine::GameObject* pinnedRow = pinned->transform()->GetChild(0)->gameObject();
    frame = front->ReadFrame();
    Keep(frame, "leaderboard-pinned.png");
    EXPECT_GT(CountColour(frame, pinnedRow, pinnedRow->GetComponent<engine::Image>()->color()), 3000);

    board->SwitchToGlobalRanks();
    GlobalLeaderboardUI* global = board->globalRankMenuTab.Get()->leaderboardUi.Get();
    // The list may still be moving after it is built, so both must have ended before the picture
    // is taken.
    ASSERT_TRUE(FramesUntil([&] { return !global->IsBuilding() && !global->IsGliding(); }));
    Frames(20);
    frame = front->ReadFrame();
    Keep(frame, "leaderboard-global.png");
    EXPECT_GT(global->LiveRowCount(), 10);

    // The period's result popup over the menu.
    board->OnCloseButtonClick();
    Frames(30);
    menu->ShowPanel(UIPanel::DivisionResult);
    Frames(40);
    frame = front->ReadFrame();
    Keep(frame, "division-result.png");
    auto* result = menu->GetPanel<DivisionResultPopup>(UIPanel::DivisionResult);
    ASSERT_NE(result, nullptr);
    // The popup has two views and shows one of them. A player who stayed or was demoted gets the
    // second.
    engine::GameObject* view = result->promoted ? result->promotedContainer.Get()->gameObject()
                                                : result->notPromotedContainer.Get()->gameObject();
    ASSERT_TRUE(view->activeInHierarchy());
    // The headline of the view shown (promoted, stayed or demoted) is drawn in bright glyphs.
    engine::GameObject* headline = nullptr;
    // The headlines are alternatives under one parent, so the first child switched on is taken as
    // the one shown.
    for (int i = 0; i < view->transform()->childCount() && !headline; ++i)
        if (view->transform()->GetChild(i)->gameObject()->activeSelf())
            headline = view->transform()->GetChild(i)->gameObject();
    ASSERT_NE(headline, nullptr);
    const int bright = window_test::CountPixels(frame, headline, [](Rgb p) {
        // The strongest channel is tested, so a headline of any hue counts: (40, 200, 60) passes
        // as well as white, while a dark background does not.
        return std::max({p.r, p.g, p.b}) >= 150;
    });
    EXPECT_GT(bright, 40) << "the headline's glyphs";
}

}  // namespace
