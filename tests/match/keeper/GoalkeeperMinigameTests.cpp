#include <gtest/gtest.h>

#include <string>

#include "KeeperTestSupport.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "match/keeper/FindGoalkeeperMinigame.h"
#include "match/keeper/GoalkeeperMinigame.h"

using namespace keeper_test;

namespace {

// A 1000 x 2000 screen with an unscaled canvas, so the widget at anchored (0, 0) is tapped at the screen's
// centre. The minigame runs 1 s after a preview of 0.125 s on 1/64 s frames: the preview ends with frame 9,
// the first phase with frame 16, the second with frame 33.
class GoalkeeperMinigameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Device::SetScreenSize(1000, 2000);
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::GraphicRaycaster>();
        minigame = GoalKeeperBuilder::BuildMinigame(GoalKeeperBuilder::MinigameData{}, canvas->transform());
        hint = canvas->GetComponentInChildren<FindGoalkeeperMinigame>(true);
    }
    void TearDown() override { engine::Device::ResetForTesting(); }

    void Start(engine::Vector2 at = {}, float canvasScale = 1.0f) {
        engine::RectTransform::Ensure(minigame->gameObject())->SetAnchoredPosition(at);
        minigame->gameObject()->SetActive(true);
        minigame->StartMinigame(1.0f, 0.125f, canvasScale);
    }
    // A tap whose release comes in frame `frame` after the start.
    void TapReleasedInFrame(int frame) {
        harness.StepFrames(frame - 2 - framesDone);
        input.Tap({500.0f, 1000.0f});
        framesDone = frame;
    }
    std::string Rating() const { return minigame->goalkeeperSkillTextRef->text(); }

    engine::testing::Harness harness{kFrame};
    engine::testing::InputScript input{harness};
    EventLog events;
    GoalkeeperMinigame* minigame = nullptr;
    FindGoalkeeperMinigame* hint = nullptr;
    int framesDone = 0;
};

TEST_F(GoalkeeperMinigameTest, TheTapsTimingBecomesTheSkillAndItsRating) {
    struct Case {
        const char* name;
        int frame;
        float low, high;  // the skill lies strictly between them, or is exactly low when they are equal
        const char* key;
    };
    const Case cases[] = {
        {"during the preview", 4, 1.0f, 1.0f, GoalkeeperMinigame::AmazingKey},
        {"during the first phase", 12, 1.0f, 1.0f, GoalkeeperMinigame::AmazingKey},
        {"first frame of the second phase", 17, 0.9f, 0.92f, GoalkeeperMinigame::AmazingKey},
        {"first frame of the third phase", 34, 0.65f, 0.67f, GoalkeeperMinigame::GreatKey},
        {"late in the third phase", 70, 0.0f, 0.65f, GoalkeeperMinigame::GoodKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.skills.clear();
        events.minigameEnds = 0;
        framesDone = 0;
        Start();
        TapReleasedInFrame(c.frame);
        ASSERT_EQ(events.skills.size(), 1u);
        if (c.low == c.high) {
            EXPECT_EQ(events.skills[0], c.low);
        } else {
            EXPECT_GT(events.skills[0], c.low);
            EXPECT_LT(events.skills[0], c.high);
        }
        EXPECT_EQ(events.minigameEnds, 1);
        EXPECT_NE(Rating().find(c.key), std::string::npos) << Rating();
        // The rating shows for a second, then the widget goes.
        harness.StepFrames(70);
        EXPECT_FALSE(minigame->gameObject()->activeSelf());
    }
}

TEST_F(GoalkeeperMinigameTest, WithoutATapTheMinigameEndsOnceAndGivesNoSkill) {
    Start({120.0f, -300.0f});
    ASSERT_EQ(events.starts.size(), 1u);
    EXPECT_EQ(events.starts[0], engine::Vector2(120.0f, -300.0f));
    EXPECT_TRUE(hint->handMoveBehaviour->activeSelf());
    EXPECT_EQ(engine::RectTransform::Ensure(hint->gameObject())->anchoredPosition(),
              engine::Vector2(120.0f, -300.0f));
    harness.StepFrames(150);
    EXPECT_EQ(events.minigameEnds, 1);
    EXPECT_TRUE(events.skills.empty());
    EXPECT_FALSE(minigame->gameObject()->activeSelf());
    EXPECT_FALSE(hint->handMoveBehaviour->activeSelf());
    EXPECT_EQ(minigame->elapsedTime, 1.0f);
}

TEST_F(GoalkeeperMinigameTest, ASecondTapDoesNothing) {
    Start();
    TapReleasedInFrame(12);
    TapReleasedInFrame(20);
    EXPECT_EQ(events.skills.size(), 1u);
    EXPECT_EQ(events.minigameEnds, 1);
}

TEST_F(GoalkeeperMinigameTest, AWidgetAtTheScreensEdgeKeepsItsRatingOnScreen) {
    // The rating is 420 wide; the screen half is 500 units on an unscaled canvas, 250 at scale 2.
    struct Case {
        const char* name;
        float x, scale, labelX;
    };
    const Case cases[] = {{"in the middle", 0.0f, 1.0f, 0.0f},
                          {"at the right edge", 480.0f, 1.0f, 290.0f - 480.0f},
                          {"at the left edge", -450.0f, 1.0f, -290.0f + 450.0f},
                          {"at the right edge of a scaled canvas", 200.0f, 2.0f, 40.0f - 200.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start({c.x, 0.0f}, c.scale);
        const auto* label = engine::RectTransform::Ensure(minigame->goalkeeperSkillTextRef->gameObject());
        EXPECT_FLOAT_EQ(label->anchoredPosition().x, c.labelX);
    }
}

}  // namespace
