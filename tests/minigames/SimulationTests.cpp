/*
 * Exercises the shot practice scene: moving between kick positions, switching the wall and
 * labelling distances. HarnessWorld builds the scene with a logged-in fake session, and Started
 * steps it until the first position and its kick data exist; tests call it before touching the
 * controller. A restarted turn is recognised by a new kickEventData object, while a refused action
 * leaves the same object in place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/platform/Device.h"
#include "engine/testing/Harness.h"
#include "frame/boot/SceneTransitionManager.h"
#include "match/MatchLayers.h"
#include "match/field/GatesController.h"
#include "match/field/KickPositionController.h"
#include "match/field/WallController.h"
#include "match/model/KickEventData.h"
#include "minigames/simulation/SimulationKickController.h"
#include "scenes/match/SimulationScene.h"
#include "support/FakeOnlineSession.h"
#include "support/UiBuild.h"

namespace {

// The harness scene as the game builds it, stepped until its first position is set up.
struct HarnessWorld {
    // Screen size, layer names and login are settled before the scene is built, so its objects
    // find them ready when they are created.
    HarnessWorld() {
        engine::Device::SetScreenSize(1080, 1920);
        MatchLayers::RegisterLayerNames();
        session.LogIn();
        test_support::BuildScope scope;
        engine::GameObject::Create("Transitions")->AddComponent<SceneTransitionManager>();
        built = scenes::SimulationScene::Build();
    }
    // Templates and device settings are global and would otherwise leak into the next test. This
    // body runs before the members are destroyed.
    ~HarnessWorld() {
        engine::Templates::ClearForTesting();
        engine::Device::ResetForTesting();
    }
    HarnessWorld(const HarnessWorld&) = delete;
    HarnessWorld& operator=(const HarnessWorld&) = delete;

    SimulationKickController& Controller() const { return *built.controller; }
    const std::vector<PositionPair>& Positions() const {
        return Controller().kickPositionController->DebugPositions();
    }
    // Returns false if the position and the kick data are not both there within the limit of 300,
    // so a scene that fails to start gives a failed assertion and not an endless wait.
    bool Started() {
        return harness.StepUntil(
            [this] { return Controller().currentPositionPair.has_value() && Controller().kickEventData; },
            300);
    }

    // First member, so it is constructed before the session and the scene and outlives both.
    engine::testing::Harness harness{0.02f};
    test_support::FakeOnlineSession session;
    scenes::SimulationScene::Built built;
};

TEST(ShotHarness, StartsOnTheFirstPositionAndComesBackToItAfterAShot) {
    HarnessWorld world;
    ASSERT_TRUE(world.Started());
    ASSERT_GE(world.Positions().size(), 2u);
    EXPECT_EQ(*world.Controller().currentPositionPair, world.Positions().front());
    EXPECT_EQ(world.Controller().kickEventData->kickPosition.x,
              world.Positions().front().KickPosition()->position().x);
    // Holding the old record keeps its memory in use, so a new turn cannot get the same address
    // and the pointer comparison below is reliable.
    const auto before = world.Controller().kickEventData;
    world.Controller().OnKickComplete();
    EXPECT_NE(world.Controller().kickEventData, before) << "a new turn";
    EXPECT_EQ(*world.Controller().currentPositionPair, world.Positions().front()) << "at the same position";
    EXPECT_FALSE(world.Controller().currentPositionInfoRef->text().empty());
    EXPECT_TRUE(world.Controller().prevPositionInfoRef->text().empty()) << "nothing visited yet";
}

TEST(ShotHarness, NextWrapsToTheFirstAndPreviousWalksTheStackBack) {
    HarnessWorld world;
    ASSERT_TRUE(world.Started());
    const std::size_t count = world.Positions().size();
    // With n positions, n - 1 steps lead from the first to the last. For three positions that is
    // two steps; the third call then wraps round.
    for (std::size_t i = 1; i < count; ++i) world.Controller().ToNextPosition();
    EXPECT_EQ(*world.Controller().currentPositionPair, world.Positions().back());
    world.Controller().ToNextPosition();
    EXPECT_EQ(*world.Controller().currentPositionPair, world.Positions().front())
        << "after the last, the first";
    // Each step pushed the position it left, the wrapping one included, so n steps leave n
    // entries. Stepping back takes one off and returns to the last position.
    EXPECT_EQ(world.Controller().prevPositionsStack.size(), count);

    world.Controller().ToPrevPosition();
    EXPECT_EQ(*world.Controller().currentPositionPair, world.Positions().back());
    EXPECT_EQ(world.Controller().prevPositionsStack.size(), count - 1);
}

TEST(ShotHarness, PreviousOnAnEmptyStackDoesNothing) {
    HarnessWorld world;
    ASSERT_TRUE(world.Started());
    const auto turn = world.Controller().kickEventData;
    world.Controller().ToPrevPosition();
    // The same record as before means that no turn was started, which the unchanged position alone
    // would not show.
    EXPECT_EQ(world.Controller().kickEventData, turn) << "no restart";
    EXPECT_EQ(*world.Controller().currentPositionPair, world.Positions().front());
}

TEST(ShotHarness, TheWallSwitchRestartsThePosition) {
    HarnessWorld world;
    ASSERT_TRUE(world.Started());
    // Stops here if the scene has no wall, since the pointer is used below.
    ASSERT_NE(world.built.wall, nullptr);
    const auto turn = world.Controller().kickEventData;
    EXPECT_FALSE(turn->wallPosition.has_value());
    world.Controller().SetWall();
    // Both the wall object and the new turn's data are checked, because the kick record carries
    // its own wall position, which is present only while the wall is on.
    ASSERT_NE(world.Controller().kickEventData, turn) << "restarted";
    EXPECT_TRUE(world.built.wall->IsWallActive());
    EXPECT_TRUE(world.Controller().kickEventData->wallPosition.has_value());
    world.Controller().DisableWall();
    EXPECT_FALSE(world.built.wall->IsWallActive());
    EXPECT_FALSE(world.Controller().kickEventData->wallPosition.has_value());
}

// The distance is in metres from the goal centre, and text is the part of the label before its
// first comma.
struct LabelCase {
    const char* name;
    float distance;
    const char* text;
};

class HarnessLabels : public ::testing::TestWithParam<LabelCase> {};

// Adding 0.05 before rounding moves the switch from 12.5 down to 12.45: 12.44 becomes 12.49 and
// gives 12, while 12.46 becomes 12.51 and gives 13.
TEST_P(HarnessLabels, RoundTheDistanceWithAFiveHundredthAddedHalfToEven) {
    const LabelCase& c = GetParam();
    HarnessWorld world;
    ASSERT_TRUE(world.Started());
    const engine::Transform* centre = world.Controller().goalCenter();
    ASSERT_NE(centre, nullptr);
    test_support::BuildScope scope;
    engine::GameObject* spot = engine::GameObject::Create("Spot");
    // Placed straight along the centre's forward direction, so the distance equals the case's
    // value apart from float rounding.
    spot->transform()->SetPosition(centre->position() + centre->forward() * c.distance);
    PositionPair pair;
    pair.kickPosition = spot->transform();
    const std::string text = world.Controller().PositionText(pair);
    EXPECT_EQ(text.substr(0, text.find(',')), c.text);
    // No position gives an empty label, which is also what the previous-position text shows before
    // anything has been visited.
    EXPECT_EQ(world.Controller().PositionText(std::nullopt), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, HarnessLabels,
                         ::testing::Values(LabelCase{"JustBelowHalf", 12.44f, "d=12"},
                                           LabelCase{"JustAboveHalf", 12.46f, "d=13"},
                                           LabelCase{"OnTheSpot", 0.0f, "d=0"}),
                         [](const ::testing::TestParamInfo<LabelCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
