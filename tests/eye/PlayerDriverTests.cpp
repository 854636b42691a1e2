// The driver plays as a player does: it taps what shows and can be reached, where a finger would, and waits
// for what shows, saying what it waited for when it does not come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/eye/PlayerDriver.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "eye/EyeTestSupport.h"
#include "frame/ui/ScreenDeclarations.h"

namespace eye_test {
namespace {

using engine::Vector2;

// Where the pointer events that reach an object land, and which finger made them.
class PointerLog : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IDragHandler {
public:
    void OnPointerDown(engine::PointerEventData& data) override {
        downs.push_back(data.position);
        finger = data.pointerId;
    }
    void OnDrag(engine::PointerEventData& data) override { drags.push_back(data.position); }

    std::vector<Vector2> downs;
    std::vector<Vector2> drags;
    int finger = -99;
};

class PlayerDriverTest : public EyeTest {
protected:
    void SetUp() override {
        EyeTest::SetUp();
        driver = PlayerDriver::Create(ScreenAudit(FixtureSprites()));
        driver->defaultWait = 0.5f;
    }
    // Runs one of the driver's routines to its end (bounded).
    void Run(engine::Routine routine, int maxFrames = 600) {
        const engine::RoutineHandle handle = driver->StartRoutine(std::move(routine));
        for (int i = 0; i < maxFrames && handle.IsRunning(); ++i) harness.Step();
        ASSERT_FALSE(handle.IsRunning()) << "the step did not end within " << maxFrames << " frames";
    }

    PlayerDriver* driver = nullptr;
};

TEST_F(PlayerDriverTest, TapsTheControlShowingTheText) {
    int play = 0, shop = 0;
    Control("Play", root(), {0, 300}, {300, 120}, "PLAY", &play);
    Control("Shop", root(), {0, -300}, {300, 120}, "SHOP", &shop);
    Run(driver->Tap("SHOP"));
    EXPECT_FALSE(driver->failed()) << driver->error();
    EXPECT_EQ(shop, 1);
    EXPECT_EQ(play, 0);
    EXPECT_EQ(driver->steps(), std::vector<std::string>{"tap \"SHOP\""});
}

// A bottom bar's entry: an invisible touch area with its icon and caption drawn beside it; an icon button
// with no text at all, found by its name; and a region picking one of two controls of the same text.
TEST_F(PlayerDriverTest, FindsCaptionsBesideTouchAreasIconButtonsAndRegions) {
    int entry = 0, pause = 0, events = 0, barEvents = 0;
    engine::GameObject* shopEntry = Node("ShopEntry", root(), {-300, -900}, {200, 200});
    Box("Icon", shopEntry->transform(), {0, 30}, {90, 90}, "icon_gold_small");
    Text("Caption", shopEntry->transform(), {0, -70}, {200, 50}, "SHOP");
    engine::Image* touch = Surface("TouchArea", shopEntry->transform());
    auto* button = touch->gameObject()->AddComponent<engine::Button>();
    button->onClick.AddListener([&entry] { ++entry; });
    Control("PauseButton", root(), {400, 900}, {100, 100}, "", &pause);
    Control("EventsButton", root(), {300, 500}, {250, 100}, "EVENTS", &events);
    Control("EventsEntry", Node("BottomBar", root(), {0, -900}, {1000, 200})->transform(), {300, 0},
            {200, 200}, "EVENTS", &barEvents);

    Run(driver->Tap("SHOP"));
    Run(driver->Tap("PauseButton"));
    Run(driver->Tap("EVENTS", "BottomBar"));
    Run(driver->Tap("EVENTS"));
    EXPECT_FALSE(driver->failed()) << driver->error();
    EXPECT_EQ(entry, 1);
    EXPECT_EQ(pause, 1);
    EXPECT_EQ(barEvents, 1);
    EXPECT_EQ(events, 1) << "without a region, the one highest on the screen";
}

// The pause button under the shot's invisible input panel: a player sees it and cannot press it.
TEST_F(PlayerDriverTest, RefusesACoveredControl) {
    int pause = 0;
    Control("PauseButton", root(), {400, 900}, {100, 100}, "II", &pause);
    Surface("InputPanel", root());
    Run(driver->Tap("II"));
    EXPECT_EQ(pause, 0);
    ASSERT_TRUE(driver->failed());
    EXPECT_EQ(
        driver->error(),
        "tap \"II\": Canvas/PauseButton shows \"II\" but a tap cannot reach it: a tap at its centre lands "
        "on Canvas/InputPanel, which draws nothing (after 0.5 s)");
    // From the first failure on, the route stands still.
    int shop = 0;
    Control("Shop", root(), {0, -300}, {300, 120}, "SHOP", &shop);
    Run(driver->Tap("SHOP"));
    EXPECT_EQ(shop, 0);
    driver->ClearError();
    Run(driver->Tap("SHOP"));
    EXPECT_EQ(shop, 1);
}

// On a canvas scaled to a smaller window (the desktop's 540 x 960) the touch lands at the control's centre in
// screen pixels, through the event system, with the driver's finger.
TEST_F(PlayerDriverTest, TapsLandWhereAPlayersWould) {
    engine::Device::SetScreenSize(540, 960);
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    engine::Button* button = Control("Claim", root(), {200, -400}, {300, 120}, "CLAIM");
    auto* log = button->gameObject()->AddComponent<PointerLog>();
    driver->fingerId = 3;
    Run(driver->Tap("CLAIM"));
    ASSERT_EQ(log->downs.size(), 1u) << driver->error();
    // (540 + 200) / 2 and (960 - 400) / 2 pixels from the bottom-left corner.
    EXPECT_NEAR(log->downs[0].x, 370.0f, 0.5f);
    EXPECT_NEAR(log->downs[0].y, 280.0f, 0.5f);
    EXPECT_EQ(log->finger, 3);
}

TEST_F(PlayerDriverTest, SwipesAlongThePoints) {
    engine::Image* surface = Surface("InputPanel", root());
    auto* log = surface->gameObject()->AddComponent<PointerLog>();
    Run(driver->Swipe({{500, 300}, {500, 800}, {700, 1500}}, 4));
    ASSERT_EQ(log->downs.size(), 1u);
    EXPECT_EQ(log->downs[0], Vector2(500, 300));
    ASSERT_FALSE(log->drags.empty());
    EXPECT_EQ(log->drags.back(), Vector2(700, 1500));
    for (std::size_t i = 1; i < log->drags.size(); ++i) EXPECT_GE(log->drags[i].y, log->drags[i - 1].y);
}

TEST_F(PlayerDriverTest, WaitsForWhatShowsAndSaysWhatDidNot) {
    engine::Label* result = Text("Result", root(), {}, {600, 100}, "GOAL!");
    result->gameObject()->SetActive(false);
    Text("Score", root(), {0, 500}, {600, 100}, "1 - 0");
    const engine::RoutineHandle waiting = driver->StartRoutine(driver->WaitForText("GOAL!", 2.0f));
    harness.StepFrames(20);
    EXPECT_TRUE(waiting.IsRunning());
    result->gameObject()->SetActive(true);
    harness.StepFrames(3);
    EXPECT_FALSE(waiting.IsRunning());
    EXPECT_FALSE(driver->failed()) << driver->error();

    Run(driver->WaitForText("VICTORY", 0.5f));
    ASSERT_TRUE(driver->failed());
    EXPECT_EQ(driver->error(),
              "waited 0.5 s for the text \"VICTORY\" to show: the screen shows \"GOAL!\", \"1 - 0\"");
    EXPECT_EQ(driver->steps().back(), "wait for the text \"VICTORY\" to show");
}

TEST_F(PlayerDriverTest, WaitsForAControlAndForTheWorld) {
    MainCamera();
    engine::GameObject* home = Node("Home", root(), {}, {10, 10});
    engine::GameObject* kicker = Cube("Kicker", {0, 0, 0});
    ScreenDeclarations::MustSee(home, "kicker", kicker);
    Run(driver->WaitForWorld("kicker"));
    EXPECT_FALSE(driver->failed()) << driver->error();

    Box("Backdrop", root(), {}, {1000, 2000}, nullptr);
    Run(driver->WaitForWorld("kicker"));
    EXPECT_EQ(driver->error(),
              "waited 0.5 s for the kicker to be seen: the kicker is covered by Canvas/Backdrop");

    driver->ClearError();
    Run(driver->WaitForControl("CONTINUE"));
    EXPECT_NE(driver->error().find("waited 0.5 s for a reachable control \"CONTINUE\": no reachable control"),
              std::string::npos)
        << driver->error();
}

// After every step the audit looks at the screen and keeps what it sees, once.
TEST_F(PlayerDriverTest, AuditsTheScreenAfterEveryStep) {
    Text("Tag", root(), {0, 500}, {600, 100}, "SHOP_TAG_POPULAR");
    Control("Shop", root(), {0, -300}, {300, 120}, "SHOP");
    Run(driver->Tap("SHOP"));
    Run(driver->Tap("SHOP"));
    ASSERT_EQ(driver->findings().size(), 1u);
    EXPECT_EQ(driver->findings()[0].kind, FindingKind::RawText);
    EXPECT_EQ(driver->findings()[0].path, "Canvas/Tag");

    std::vector<std::string> hooked;
    driver->afterStep = [&hooked](const std::string& step) { hooked.push_back(step); };
    Run(driver->Tap("SHOP"));
    EXPECT_EQ(hooked, std::vector<std::string>{"tap \"SHOP\""});
}

}  // namespace
}  // namespace eye_test
