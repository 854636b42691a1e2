/*
 * Runs the launched game in a real window and compares the pixels of drawn frames with the objects
 * and data that should have produced them, from the splash and its terms box to the main menu.
 * Each test calls Launch first and stops if that failed, then pumps frames until the state it
 * needs is reached. ScreenRect turns an object into a pixel rectangle, and PixelAt or CountText
 * reads the frame inside it. Two tests send real mouse or key input, and another resizes the
 * window. Picture rows count upwards, so a larger y is nearer the top of the window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "desktop/window/WindowTestSupport.h"
#include "engine/core/Event.h"
#include "engine/core/SceneManager.h"
#include "engine/desktop/Picture.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/BackAction.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/currency/CurrencyHolder.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/hub/LeaderboardManager.h"
#include "scenes/boot/TosContainer.h"
#include "scenes/menus/home/MenuTemplates.h"
#include "standin/PlayerData.h"
#include "standin/Server.h"
#include "support/LeagueMatches.h"

namespace {

using engine::GameObject;
using window_test::Child;
using window_test::Near;
using window_test::PixelAt;
using window_test::Rgb;
using window_test::ScreenRect;
using window_test::ToRgb;

// Colours the boot and menu scenes are built with.
constexpr engine::Color kSplashBackdrop{0.05f, 0.2f, 0.1f, 1.0f};
constexpr engine::Color kBar{0.1f, 0.1f, 0.1f, 1.0f};
constexpr engine::Color kFill{0.3f, 0.8f, 0.35f, 1.0f};

// Near-white pixels (glyphs) and pixels of the background colour inside a screen rectangle.
struct TextCount {
    int glyph = 0;
    int background = 0;
    int other = 0;
};

// The range takes in only whole pixels: a rectangle from x 10.2 to 20.7 is read from column 11 to
// 19. The near-white test comes before the background test, so a background with all three
// channels at 200 or more would be counted as glyphs.
TextCount CountText(const engine::Picture& frame, const engine::Rect& r, engine::Color background) {
    TextCount count;
    const Rgb back = ToRgb(background);
    for (int y = static_cast<int>(std::ceil(r.yMin())); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(std::ceil(r.xMin())); x < static_cast<int>(r.xMax()); ++x) {
            const Rgb p = PixelAt(frame, x, y);
            if (p.r >= 200 && p.g >= 200 && p.b >= 200)
                ++count.glyph;
            else if (Near(p, back))
                ++count.background;
            else
                ++count.other;  // glyph edges
        }
    return count;
}

class WindowBootTest : public window_test::WindowGameTest {
protected:
    // Gives back the result of FramesUntil, so callers must assert it. The default of 45 frames
    // serves the tests that go on to read the menu's pixels at once; the others pass 2.
    bool AtMenuSettled(int frames = 45) {
        return FramesUntil([&] { return launcher->reachedMenu() && launcher->framesAtMenu() >= frames; });
    }
};

TEST_F(WindowBootTest, MidSplashFrameShowsTheFillUpToItsAmountAndTheTitle) {
    Launch(true);
    // A fatal assertion inside a helper returns only from that helper, so the test has to stop
    // itself here.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(engine::Device::ScreenWidth(), front->window().drawableWidth());
    EXPECT_NE(engine::Device::GraphicsDeviceName(), "Null Device");

    // Long frames move the bar on quickly. The splash fills after each frame is drawn, so a frame shows the
    // amount the bar had before it. Frames where something lies over the splash (the spinner of a slow
    // sign-in, the curtain) are passed over: the backdrop's corner tells.
    GameObject* fill = nullptr;
    // Stays negative until a usable frame is found; that ends the loop and is what the assertion
    // after it tests.
    float shown = -1.0f;
    engine::Picture frame;
    for (int i = 0; i < 200 && shown < 0.0f; ++i) {
        fill = Child("Splash", "LoadingContainer/ProgressBar/Fill");
        // A missing or inactive bar gives -1, which the 0.2 threshold below rejects along with a
        // bar that is still too short to judge.
        const float before =
            fill && fill->activeInHierarchy() ? fill->GetComponent<engine::Image>()->fillAmount() : -1.0f;
        Frame(0.25f);
        // Looked up again because the frame just run may have removed the splash, and the old
        // pointer must not be used then.
        fill = Child("Splash", "LoadingContainer/ProgressBar/Fill");
        if (before < 0.2f || !fill || !fill->activeInHierarchy()) continue;
        frame = front->ReadFrame();
        if (Near(PixelAt(frame, 5, frame.height - 5), ToRgb(kSplashBackdrop))) shown = before;
    }
    ASSERT_GE(shown, 0.2f) << "the splash never showed its bar a fifth full";

    const engine::Rect bar = ScreenRect(fill);
    const int y = static_cast<int>(bar.center().y);
    // With the bar starting at x 100, 400 wide and shown at 0.25, the edge is at 200: column 150
    // must have the fill colour and column 250 the bar colour.
    const float edge = bar.xMin() + shown * bar.width;
    int checked = 0;
    for (int x = static_cast<int>(bar.xMin()) + 2; x < static_cast<int>(bar.xMax()) - 2; ++x) {
        // The centre of column x is at x + 0.5. With the edge at 200, columns 198 to 201 are
        // skipped.
        if (std::fabs(static_cast<float>(x) + 0.5f - edge) < 2.0f) continue;  // the edge pixel is blended
        const Rgb expected = ToRgb(static_cast<float>(x) + 0.5f < edge ? kFill : kBar);
        const Rgb p = PixelAt(frame, x, y);
        EXPECT_TRUE(Near(p, expected)) << "x " << x << " of " << bar.xMin() << ".." << bar.xMax()
                                       << " (fill to " << edge << "): " << p.r << "," << p.g << "," << p.b;
        ++checked;
        // One wrong column is enough; without this a misplaced edge would print a message for
        // column after column.
        if (HasFailure()) break;
    }
    // Makes sure the loop compared a useful number of columns, since a very narrow bar would pass
    // it without checking anything.
    EXPECT_GT(checked, 100);

    // Uses the same picture as the bar, so the title is judged in a frame already known to have
    // nothing over its backdrop.
    const TextCount title = CountText(frame, ScreenRect(Child("Splash", "Title")), kSplashBackdrop);
    EXPECT_GT(title.glyph, 400) << "no glyphs in the title's rectangle";
    EXPECT_GT(title.background, title.glyph) << "the title's rectangle is not on the backdrop";
}

// The stand-in's copy of the signed-in player's wallet: currency id -> amount.
std::map<std::string, std::int32_t> StandinWallet(standin::Server& server) {
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const std::string account =
        online && online->UserProfile() ? online->UserProfile()->azure_id : std::string();
    // The map is filled inside the callback and returned by value. An account that is not found or
    // does not load leaves it empty, which the calling test treats as a failure.
    return server.state().Update([&](nlohmann::json& root) {
        std::map<std::string, std::int32_t> wallet;
        nlohmann::json* found = standin::PlayerData::FindAccount(root, account);
        std::optional<standin::PlayerData> player = found ? standin::PlayerData::Load(*found) : std::nullopt;
        if (player)
            for (const auto& [id, value] : player->game().inventoryProfile.currenciesDict)
                wallet[id] = value.value;
        return wallet;
    });
}

TEST_F(WindowBootTest, TheCountersDrawTheStandinsWallet) {
    Launch(true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtMenuSettled());
    ASSERT_NE(launcher->standinServer(), nullptr);
    const std::map<std::string, std::int32_t> wallet = StandinWallet(*launcher->standinServer());
    ASSERT_FALSE(wallet.empty());
    const std::string path = folder / "menu.png";
    // The pixel checks below read the picture decoded from this file, so saving and loading must
    // keep both its size and its colours.
    ASSERT_TRUE(engine::Pictures::WritePng(path, front->ReadFrame()));
    const auto bytes = engine::Files::ReadAllBytes(path);
    ASSERT_TRUE(bytes.has_value());
    const auto shot = engine::Pictures::Decode(*bytes);
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->width, front->window().drawableWidth());

    for (const char* counter : {"Coins", "Gems", "Tickets"}) {
        GameObject* pill = Child("MenuUI", (std::string("Panels/TopBar/Container/") + counter).c_str());
        ASSERT_NE(pill, nullptr) << counter;
        auto* holder = pill->GetComponent<CurrencyHolder>();
        // The currency comes from the counter itself. It must be in the wallet before the at()
        // below, which throws for an unknown key.
        ASSERT_TRUE(wallet.contains(holder->currencyId)) << holder->currencyId;
        EXPECT_EQ(holder->valueLabel->text(), std::to_string(wallet.at(holder->currencyId))) << counter;
        const engine::Color pillColor = pill->GetComponent<engine::Image>()->color();
        // The pill's own image colour is the expected background, so a label drawn beside its pill
        // fails even when its glyphs are visible.
        const TextCount inside = CountText(*shot, ScreenRect(holder->valueLabel->gameObject()), pillColor);
        EXPECT_GT(inside.glyph, 20) << counter << ": no glyphs where its amount is";
        EXPECT_GT(inside.background, inside.glyph) << counter << ": the amount is not on its pill";
    }
}

TEST_F(WindowBootTest, TheBarsAreDrawnInTheirColoursAlongTheirEdges) {
    Launch(true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtMenuSettled());
    const engine::Picture frame = front->ReadFrame();
    struct Edge {
        const char* path;
        bool top;
    };
    for (const Edge edge :
         {Edge{"Panels/TopBar/Container", true}, Edge{"Panels/BottomBar/Container", false}}) {
        GameObject* bar = Child("MenuUI", edge.path);
        ASSERT_NE(bar, nullptr) << edge.path;
        const Rgb colour = ToRgb(bar->GetComponent<engine::Image>()->color());
        const engine::Rect r = ScreenRect(bar);
        EXPECT_GT(r.height, 50.0f) << edge.path;
        // A row of pixels just inside the screen's edge, clear of every button on the bar.
        const int y = edge.top ? static_cast<int>(r.yMax()) - 4 : static_cast<int>(r.yMin()) + 3;
        int checked = 0;
        // For a bar from 0 to 540 this visits columns 1 to 538, which is 538 columns, the frame
        // width less 2. A bar that stops short of either side gives a smaller count and fails
        // below.
        for (int x = static_cast<int>(std::ceil(r.xMin())) + 1; x < static_cast<int>(r.xMax()) - 1;
             ++x, ++checked) {
            const Rgb p = PixelAt(frame, x, y);
            ASSERT_TRUE(Near(p, colour))
                << edge.path << " at " << x << "," << y << ": " << p.r << "," << p.g << "," << p.b;
        }
        EXPECT_EQ(checked, frame.width - 2) << "the bar spans the window";
        // Between the bars, above the bag row and below the side buttons: the backdrop.
        EXPECT_TRUE(
            Near(PixelAt(frame, frame.width / 2, frame.height / 2 + 50), ToRgb(scenes::kMenuBackdropColor)));
    }
}

TEST_F(WindowBootTest, AfterALeagueWinTheLastGameCardShowsItsPointsAtOneSecond) {
    Launch(true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtMenuSettled(2));
    // A lambda rather than a stored pointer, because the menu is built anew after the match and
    // the label has to be found again.
    const auto line = [] { return Child("MenuUI", "LastGameResult/Card/LeaguePoints/Value"); };
    ASSERT_NE(line(), nullptr);
    const engine::Rect where = ScreenRect(line());
    // Taken before the match, so that glyphs found later can only have come with the card.
    EXPECT_EQ(CountText(front->ReadFrame(), where, scenes::kMenuBackdropColor).glyph, 0) << "no card yet";

    ASSERT_TRUE(test_support::PlayLeagueMatch(
        [this](const std::function<bool()>& done) { return FramesUntil(done); }, "GGGMM", "GMMMM"));
    // Follows the old menu container. Waiting just for an instance could be satisfied by the old
    // one, so the wait below asks for the old one to be gone and a new one to be there.
    const engine::Ref<engine::Object> before(BaseUIContainer::instance());
    SceneTransitionManager::instance()->ActivateMenuScene();
    ASSERT_TRUE(FramesUntil([&] { return !before && BaseUIContainer::instance() != nullptr; }));
    // The menu is built in the frame just run: one second of frames on.
    for (int i = 0; i < 30; ++i) Frame();
    Frame();  // the frame of the second is drawn and can be read
    const engine::Picture frame = front->ReadFrame();
    const auto* label = line()->GetComponent<engine::Label>();
    // The expected points are read from the recorded match result, so the test holds whatever
    // amount the win gives.
    const std::int64_t won =
        GameplayManagerHost::instance()->LeaderboardManager()->lastMatchResult()->leaguePoints;
    EXPECT_EQ(label->text(), "+" + std::to_string(won));
    const TextCount inside = CountText(frame, ScreenRect(line()), scenes::kMenuBackdropColor);
    EXPECT_GT(inside.glyph, 150) << "the league points are not drawn";
}

TEST_F(WindowBootTest, ResizingChangesTheScreenSizeAndTheCanvas) {
    Launch(true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtMenuSettled(2));
    // Counted before the resize, so that the wait below needs a new window event and cannot be met
    // by an earlier one.
    const int resizes = front->eventsSeen(SDL_WINDOWEVENT);
    SDL_SetWindowSize(front->window().sdl(), 720, 640);
    ASSERT_TRUE(PumpUntilSeen(SDL_WINDOWEVENT, resizes + 1));
    ASSERT_TRUE(FramesUntil([] { return engine::Device::ScreenWidth() == 720; }, 60));
    Frame();
    EXPECT_EQ(engine::Device::ScreenWidth(), front->window().drawableWidth());
    EXPECT_EQ(engine::Device::ScreenHeight(), 640);
    // The canvas keeps the whole 1080 x 1920 layout in view: the height decides here.
    auto* canvas = GameObject::Find("MenuUI")->GetComponent<engine::Canvas>();
    // 640 / 1920 is one third, so the canvas is 720 * 3 = 2160 units wide and 1920 high. Scaling
    // by width instead would give 720 / 1080, two thirds, and only 960 units of height, which
    // would cut the layout.
    const float factor = 640.0f / 1920.0f;
    EXPECT_NEAR(canvas->scaleFactor(), factor, 1e-4f);
    const engine::Rect rect = canvas->rectTransform()->rect();
    EXPECT_NEAR(rect.width, 720.0f / factor, 0.5f);
    EXPECT_NEAR(rect.height, 1920.0f, 0.5f);
    // And the frame is drawn at the new size.
    EXPECT_EQ(front->ReadFrame().width, 720);
}

TEST_F(WindowBootTest, RealMouseClickOnAcceptAcceptsTheTerms) {
    Launch(false);
    ASSERT_FALSE(HasFatalFailure());
    TosContainer* terms = nullptr;
    // The splash is looked up on each pass, as it may not exist yet in the first frames, and the
    // box must be shown as well as present.
    ASSERT_TRUE(FramesUntil([&] {
        GameObject* splash = GameObject::Find("Splash");
        terms = splash ? splash->GetComponent<TosContainer>() : nullptr;
        return terms && terms->IsShown();
    }));
    Frame();  // the box is laid out and drawn where the click goes
    // Nothing may be stored before the click, or the check after it would prove nothing.
    EXPECT_FALSE(engine::Preferences::HasKey("TOS"));
    ASSERT_TRUE(ClickOn(Child("Splash", "TermsBox/Accept"))) << "the click never reached the window";
    EXPECT_TRUE(FramesUntil([&] { return engine::Preferences::GetInt("TOS", 0) == 1; }, 30));
    // Asked before the wait for the menu, because the box belongs to the splash.
    EXPECT_FALSE(terms->IsShown());
    EXPECT_TRUE(FramesUntil([&] { return launcher->reachedMenu(); })) << "the game did not go on to the menu";
}

TEST_F(WindowBootTest, EscapeRaisesTheBackActionOnce) {
    Launch(true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(AtMenuSettled(2));
    int backs = 0;
    const auto token = engine::BackAction::OnBack().Subscribe([&] { ++backs; });
    const std::string window = std::to_string(front->window().nativeWindowId());
    const int ups = front->eventsSeen(SDL_KEYUP);
    // The pointer is first moved into the window, then Escape is pressed and released; a result
    // other than 0 means the command failed.
    ASSERT_EQ(Xdotool("mousemove --sync --window " + window + " 20 20 key --delay 50 Escape"), 0);
    ASSERT_TRUE(PumpUntilSeen(SDL_KEYUP, ups + 1)) << "the key never reached the window";
    // Extra frames after the release give a second back action time to show up in the count.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(backs, 1);
    // The handler refers to the local counter, so the subscription must end before the counter
    // goes out of scope.
    engine::BackAction::OnBack().Unsubscribe(token);
}

}  // namespace
