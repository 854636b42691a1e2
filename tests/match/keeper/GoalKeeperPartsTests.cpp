/*
 * Covers the pieces around the keeper's decision: the choice of his model, his sounds and
 * animation events, the preview with its buttons, the components each model must carry, and the
 * marks that undo the goal's scale. Most tests set something off and then step frames, because
 * models load and animation clips raise their events over time. Checks made before any frame is
 * stepped tell an immediate effect from one that arrives with a clip.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "KeeperTestSupport.h"
#include "engine/audio/AudioLog.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "match/keeper/GateReferenceScale.h"
#include "match/keeper/GoalKeeperActionsPreviewList.h"
#include "match/presentation/AnimHashes.h"
#include "match/presentation/IntroController.h"
#include "match/shot/GameplayCheats.h"
#include "match/sound/InGameSoundManager.h"
#include "scenes/kit/SceneBuildHelpers.h"
#include "support/SoundsOn.h"

using namespace keeper_test;

namespace {

TEST_F(KeeperTest, TheKeeperIdIsTheDevelopersPickElseTheDefault) {
    EXPECT_EQ(GoalKeeperController::GetGoalkeeperID(), "Gladiator");
    // The pick is static and outlives the test, which is why it is set back to 0 at the end;
    // otherwise later tests would build the picked keeper instead of the default.
    GameplayCheats::GoalKeeper::SelectedGoalkeeper = 3;
    EXPECT_EQ(GoalKeeperController::GetGoalkeeperID(), "Human");
    GameplayCheats::GoalKeeper::SelectedGoalkeeper = 0;
}

// A dive with its grunt: the keeper's sound and the dive clip's long-jump event reach the sound manager; the
// intro clip's laugh reaches the intro.
TEST_F(KeeperTest, TheKeepersSoundsAndAnimationEventsReachTheSoundManagerAndTheIntro) {
    auto table = std::make_shared<SoundsConfig>();
    table->list = {test_support::SoundsOn::Entry(SoundType::Goalkeeper_Grunt, "grunt")};
    table->OnEnable();
    test_support::SoundsOn soundsOn(table);
    engine::GameObject::Create("Sounds")->AddComponent<InGameSoundManager>();
    // The sound manager gets two frames to start, and the log is cleared afterwards so that the
    // counts below begin at zero.
    harness.StepFrames(2);
    engine::AudioLog::Current().Clear();
    auto* intro = engine::GameObject::Create("Intro")->AddComponent<IntroController>();
    GoalKeeperBuilder::Data data;
    data.reactions = {Reach("Dive", {0.0f, 1.0f, 0.3f}, 1.0f, 0.5f, false, 0.0f)};
    // Makes the reaction itself grunt as it starts, apart from the grunt that the dive clip's
    // event asks for.
    data.reactions[0].reaction.playGruntSound = true;
    MakeKeeper(data);
    keeper->OnGoalkeeperMinigameTriggered(1.0f);
    auto kick = Kick(Line({0, 1, 5}, {0, 1, 30}, 0.5f));
    ASSERT_TRUE(keeper->StartGoalKeeperReactionAndWillHeSaveIt(kick));
    // No frame has passed since the reaction started, so this first grunt cannot come from the
    // animation.
    EXPECT_EQ(engine::AudioLog::Current().CountClip("grunt"), 1u);
    // Enough frames for the dive clip to reach its long-jump event, which adds the second grunt.
    harness.StepFrames(20);
    EXPECT_EQ(engine::AudioLog::Current().CountClip("grunt"), 2u) << "the dive's long jump grunts too";
    GameplayCallbacks::OnPredictionReached.NotifyAction(kick);
    // The dive is ended and a new turn set up before the intro is triggered, so the intro clip
    // starts from a settled keeper. The laugh sits inside that clip, hence the 80 frames.
    SetUpTurn(kKeeperSpot);
    KeeperAnimator()->SetTrigger(AnimHashes::GoalKeeperIntro);
    harness.StepFrames(80);
    EXPECT_EQ(intro->goalkeeperLaughRequests, 1);
}

TEST_F(KeeperTest, ThePreviewLoadsItsKeeperAndPlaysHisMovesFromButtons) {
    GoalKeeperActionsPreview* preview =
        GoalKeeperBuilder::BuildPreview(ShippedData(), GoalKeeperVariant::Samurai);
    // The preview loads its keeper over several frames, and everything below goes through that
    // keeper, so the test waits here and stops if he does not arrive.
    ASSERT_TRUE(test_support::StepUntilDone(harness, [preview] { return preview->GoalKeeperLoaded(); }));
    engine::Animator& animator = *preview->CurrentKeeper()->AnimatorReactions.Get();
    // Counts how often a trigger was set, not whether it is still pending, so a move that fires
    // twice would show up as 2.
    const auto count = [&animator](const char* name) {
        return animator.TriggerCount(engine::Animator::StringToHash(name));
    };
    preview->MoveRight();
    EXPECT_EQ(count(GoalKeeperController::ReadyName), 1);
    EXPECT_EQ(count(GoalKeeperController::SideStepRightName), 1);
    // Puts the keeper somewhere else first; at the origin already, he could not show that the
    // reset moves him back.
    preview->CurrentKeeper()->transform()->SetLocalPosition({2.0f, 0.0f, 0.0f});
    preview->ResetGK();
    EXPECT_EQ(preview->CurrentKeeper()->transform()->localPosition(), Vector3());
    EXPECT_NEAR(preview->CurrentKeeper()->transform()->localEulerAngles().y, 180.0f, 1e-3f);

    // A button per reaction, named after its reach centre, plays it at normal speed.
    engine::Templates::Register("PreviewButton", [](engine::GameObject& root) {
        engine::RectTransform::Ensure(&root);
        root.AddComponent<engine::Button>();
        scenes::build::AddLabel(root.transform(), "Caption", "", {100.0f, 40.0f}, {});
    });
    auto* list = engine::GameObject::Create("List")->AddComponent<GoalKeeperActionsPreviewList>();
    list->buttonPrefab = "PreviewButton";
    list->buttonContainer = list->transform();
    // Nothing here hands the preview to the list. The step gives the list the chance to find it in
    // the scene by itself.
    harness.Step();
    ASSERT_EQ(list->keeperActionsPreview.Get(), preview);
    const GoalKeeperReaction& dive = *preview->allReactions.back();
    engine::Button* button = list->SpawnButton(dive);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->gameObject()->name(), dive.PointRelativeToKeeper->gameObject()->name() + " Button");
    // Invoking the click event directly runs the handler without any pointer input. The integer
    // parameter selects the animation, so it must equal the success value of this very reaction.
    button->onClick.Invoke();
    EXPECT_EQ(animator.GetInteger(GoalKeeperController::ReactionName), dive.Success.AnimationParamValue);
    EXPECT_FLOAT_EQ(animator.speed(), 1.0f);
}

// Every keeper model carries what the brain drives: its components on the root with the animator, the IK
// updater beside it (hands on, feet off) and the two catch points, and an animator with the keeper's moves.
TEST_F(KeeperTest, EveryKeeperModelCarriesTheKeepersComponents) {
    for (const auto& [id, entry] : characters->characterData->Goalkeepers) {
        SCOPED_TRACE(id);
        engine::GameObject* model = engine::Templates::Instantiate(entry.GoalkeeperRef());
        ASSERT_NE(model, nullptr);
        const GoalKeeperComponents* components = model->GetComponent<GoalKeeperComponents>();
        // These checks end the test rather than go on, because the pointers are dereferenced
        // further down. A model that lacks a part therefore also leaves the models after it
        // unchecked.
        ASSERT_NE(components, nullptr);
        const engine::Animator* animator = components->AnimatorReactions.Get();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(components->IKUpdater.Get(), nullptr);
        EXPECT_EQ(components->IKUpdater->gameObject(), animator->gameObject());
        EXPECT_TRUE(components->IKUpdater->rightHand.UpdateGoal);
        EXPECT_FALSE(components->IKUpdater->leftFoot.UpdateGoal);
        EXPECT_TRUE(animator->runtimeAnimatorController()->ikPass());
        // Parameters are looked up by hash, and a hash says nothing to a reader, so the name is
        // added to the failure message.
        for (const char* name :
             {GoalKeeperController::IdleName, GoalKeeperController::ReadyName,
              GoalKeeperController::ReactionName, GoalKeeperController::SideStepLeftName,
              GoalKeeperController::SideStepRightName, GoalKeeperController::SideStepActiveName})
            EXPECT_TRUE(animator->HasParameter(engine::Animator::StringToHash(name))) << name;
        ASSERT_NE(components->CatchParentRight.Get(), nullptr);
        ASSERT_NE(components->CatchParentLeft.Get(), nullptr);
        EXPECT_TRUE(components->CatchParentRight->IsChildOf(model->transform()));
        // Removed at once so that each model is examined alone and they do not pile up in the
        // scene.
        engine::DestroyImmediate(model);
    }
}

// Each component cancels the parent's scale along one axis and leaves the others alone. Under a
// goal 1.5 wide the x mark needs a local scale of 1 / 1.5, which brings its world scale back to 1,
// while its y stays at the goal's 1.25. A goal scale of 0 has no inverse: whatever the local
// value, the world scale remains 0, and the second row expects just that.
TEST(GateReferenceScaleTest, AScaleKeeperStaysAtWorldScaleOneAlongItsAxis) {
    engine::testing::Harness harness;
    struct Case {
        const char* name;
        Vector3 goalScale;
        Vector3 expectedWorld;
    };
    const Case cases[] = {{"a wider and taller goal", {1.5f, 1.25f, 1.0f}, {1.0f, 1.25f, 1.0f}},
                          {"a goal scaled to nothing along x", {0.0f, 2.0f, 1.0f}, {0.0f, 2.0f, 1.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* goal = engine::GameObject::Create("Goal");
        goal->transform()->SetLocalScale(c.goalScale);
        engine::GameObject* mark = engine::GameObject::Create("Mark", goal->transform());
        mark->AddComponent<GateReferenceScaleX>();
        // Read without stepping a frame, so the scale has to be in place as soon as the component
        // has been added.
        EXPECT_NEAR(mark->transform()->lossyScale().x, c.expectedWorld.x, 1e-5f);
        EXPECT_NEAR(mark->transform()->lossyScale().y, c.expectedWorld.y, 1e-5f);
        engine::GameObject* high = engine::GameObject::Create("High", goal->transform());
        high->AddComponent<GateReferenceScaleY>();
        // Both rows have a y scale other than 0, so the y mark can reach 1 in each of them, and
        // its x keeps the goal's scale.
        EXPECT_NEAR(high->transform()->lossyScale().y, 1.0f, 1e-5f);
        EXPECT_NEAR(high->transform()->lossyScale().x, c.goalScale.x, 1e-5f);
    }
}

}  // namespace
