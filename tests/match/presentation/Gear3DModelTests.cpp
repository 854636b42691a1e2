/*
 * Checks the controller that puts the loadout's ball model under a container and swaps it when the
 * loadout changes. The ball builders append their address to a shared list, so the tests see every
 * ball that was placed and in which order, while Shown tells what stands there now. Loads take
 * several frames and loadingBall marks one under way, so a test steps until that flag clears
 * before it judges the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresentationTestSupport.h"
#include "engine/core/Transform.h"
#include "match/presentation/Gear3DModelController.h"

using namespace presentation_test;
using engine::GameObject;

namespace {

class Gear3DModelTest : public PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        // Only these three balls exist here, each under an address made from its id, such as
        // "m/Ball_Star". Any other id has no model of its own.
        auto items = std::make_shared<GearData>();
        for (const char* id : {"Item_Gear_Ball_Starter", "Ball_Comet", "Ball_Star"}) {
            const std::string address = std::string("m/") + id;
            items->GearItems.insert({id, {address}});
            engine::Templates::Register(address, [this, address](GameObject&) { built.push_back(address); });
            catalogue().RegisterTemplate(address, address);
        }
        gear->gearData = items;
        GameObject* holder = GameObject::Create("BallPreview");
        container = holder->transform();
        // The container is assigned while the build scope is still open. It is the controller's
        // own object, so balls become children of the holder.
        test_support::BuildScope build;
        controller = holder->AddComponent<Gear3DModelController>();
        controller->ballContainer = container;
    }

    // The balls under the container that are not on their way out.
    std::vector<std::string> Shown() const {
        // A replaced ball remains a child until its destruction is carried out, so those on their
        // way out are left out.
        std::vector<std::string> names;
        for (engine::Transform* child : container->children())
            if (!child->gameObject()->IsDestroying()) names.push_back(child->gameObject()->name());
        return names;
    }
    bool Settled() const { return !controller->loadingBall; }

    engine::Transform* container = nullptr;
    Gear3DModelController* controller = nullptr;
    std::vector<std::string> built;  // balls in the order they were placed
};

}  // namespace

TEST_F(Gear3DModelTest, ShowsTheLoadoutBallOnceTheHubHasALoadoutAndFollowsItsChanges) {
    harness.StepFrames(5);
    EXPECT_TRUE(Shown().empty()) << "no hub yet";
    meta->SetLoadout("Male_Human", "Ball_Comet");
    harness.StepFrames(5);
    EXPECT_TRUE(Shown().empty()) << "a loadout without a hub is not read";

    meta->hubExists = true;
    ASSERT_TRUE(test_support::StepUntilDone(harness, [&] { return Shown().size() == 1 && Settled(); }));
    EXPECT_EQ(Shown(), std::vector<std::string>{"m/Ball_Comet"});
    EXPECT_EQ(controller->currentBallId, "Ball_Comet");

    meta->ChangeLoadout("Male_Human", "Ball_Star");
    // Both conditions are needed: right after the change the old ball may still be there, and the
    // flag may not be set yet.
    ASSERT_TRUE(test_support::StepUntilDone(
        harness, [&] { return Settled() && Shown() == std::vector<std::string>{"m/Ball_Star"}; }));
    harness.Step();
    EXPECT_EQ(container->childCount(), 1) << "the previous ball went";
}

TEST_F(Gear3DModelTest, TheBallAlreadyShownIsNotLoadedAgain) {
    // There is no hub in this test, so the controller reads no loadout and the calls made here are
    // the only source of loads.
    controller->LoadBall3DModel("Ball_Comet");
    ASSERT_TRUE(
        test_support::StepUntilDone(harness, [&] { return controller->currentInstance && Settled(); }));
    // Comparing object ids shows that the very same instance stayed; a reloaded ball would have
    // the same name but another id.
    const engine::ObjectId shown = controller->currentInstance.Id();
    controller->LoadBall3DModel("Ball_Comet");
    EXPECT_FALSE(controller->loadingBall);
    harness.StepFrames(5);
    EXPECT_EQ(controller->currentInstance.Id(), shown);
    EXPECT_EQ(container->childCount(), 1);
}

TEST_F(Gear3DModelTest, QuickChangesLoadOneBallAtATimeAndEndOnTheLast) {
    controller->LoadBall3DModel("Ball_Comet");
    controller->LoadBall3DModel("Ball_Star");
    controller->LoadBall3DModel("Ball_Unknown");  // the starter ball stands in
    // The limit of one is checked in every frame, because two balls during a swap would be gone
    // again by the end.
    for (int frame = 0; frame < 60; ++frame) {
        EXPECT_LE(Shown().size(), 1u) << "never two balls at once";
        engine::ThreadPool::Shared().WaitIdle();
        harness.Step();
    }
    // No request is skipped: each ball is placed in turn before the next. The id kept is the one
    // asked for, Ball_Unknown, although the starter ball is what stands there.
    EXPECT_EQ(built, (std::vector<std::string>{"m/Ball_Comet", "m/Ball_Star", "m/Item_Gear_Ball_Starter"}));
    EXPECT_EQ(Shown(), std::vector<std::string>{"m/Item_Gear_Ball_Starter"});
    EXPECT_EQ(controller->currentBallId, "Ball_Unknown");
    EXPECT_FALSE(controller->loadingBall);
}

TEST_F(Gear3DModelTest, ADestroyedControllerNoLongerListensToTheLoadout) {
    meta->SetLoadout("Male_Human", "Ball_Comet");
    meta->hubExists = true;
    // The controller subscribes during a frame once the hub exists, so this step has to come
    // before the count.
    harness.Step();
    EXPECT_EQ(meta->loadoutChanged.Count(), 1u);
    // The subscription ends when the destruction is carried out in the next step. The change sent
    // afterwards would otherwise call into a controller that is gone.
    engine::Destroy(controller);
    harness.Step();
    EXPECT_EQ(meta->loadoutChanged.Count(), 0u);
    meta->ChangeLoadout("Male_Human", "Ball_Star");  // nobody there to hear it
    harness.StepFrames(3);
}
