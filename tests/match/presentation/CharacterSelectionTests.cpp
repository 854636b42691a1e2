/*
 * Builds the home menu's character stage and checks which model stands on it, whether it is
 * visible, and what the versus models and cameras do. Menu requests return at once and their
 * models arrive in a later frame, so a test steps the harness until MenuSettled holds, or runs a
 * fixed number of frames through Settle to prove that nothing else turns up. Versus loads hand
 * back a task, which AwaitSkin finishes. Requests can overtake one another, and several tests
 * start a second one while the first is still under way. The helpers read the selection pointer,
 * so a stage or the menu scene has to be built before they are used.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PresentationTestSupport.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "match/MatchLayers.h"
#include "match/presentation/AnimHashes.h"
#include "match/presentation/CharacterSelectionController.h"
#include "scenes/kit/ModelTemplates.h"
#include "scenes/menus/home/CharacterStage.h"
#include "scenes/menus/home/MenuScene.h"

using namespace presentation_test;
using engine::GameObject;
using engine::Ref;

namespace {

// The shipped characters and stand-in models, plus "Plain", whose menu model has no ball beside it; a
// signed-in player whose loadout holds Fox_Hybrid.
class CharacterSelectionTest : public PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        MatchLayers::RegisterLayerNames();
        std::string error;
        // A copy of the shipped data, so the extra character can be inserted before the set is
        // handed over as shared data.
        auto data = std::make_shared<CharacterData>(*CharacterData::LoadShipped(error));
        CharacterDataEntry plain;
        plain.previewPrefabsDict = {{"main", "m/Plain"}};
        data->Characters.insert({"Plain", plain});
        characters->characterData = data;
        gear->gearData = std::make_shared<GearData>(*GearData::LoadShipped(error));
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against
        // half a set of models.
        ASSERT_TRUE(scenes::RegisterModelTemplates(catalogue()));
        // The skin controller sits on a child named Model and nothing stands next to it. The
        // versus test relies on this when it expects the placed root to have exactly one child.
        engine::Templates::Register("m/Plain", [](GameObject& root) {
            GameObject::Create("Model", root.transform())->AddComponent<CharatcerSkinController>();
        });
        catalogue().RegisterTemplate("m/Plain", "m/Plain");

        session.profile = match_test::LocalProfile();
        IOnlineSession::SetInstance(&session);
        // The loadout is in place before any stage is built, so a stage that loads its main
        // character finds Fox_Hybrid to show.
        meta->hubExists = true;
        meta->SetLoadout("Fox_Hybrid", "Ball_Comet");
    }

    // With false no menu character is loaded at the start, which leaves the menu root empty for
    // tests that only look at visibility or at versus models. Each call overwrites selection, so a
    // test that builds several stages has to destroy the old one first.
    CharacterSelectionController* BuildStage(bool loadMainCharacter = true) {
        {
            test_support::BuildScope build;
            scenes::BuildCharacterStage(loadMainCharacter);
        }
        selection = CharacterSelectionController::instance();
        return selection;
    }

    // The menu characters that stay (not on their way out).
    std::vector<GameObject*> MenuCharacters() const {
        std::vector<GameObject*> shown;
        // A destroyed object stays among the children until a later frame removes it. Without this
        // filter a swap would briefly count as two characters.
        for (engine::Transform* child : selection->characterRoot->transform()->children())
            if (!child->gameObject()->IsDestroying()) shown.push_back(child->gameObject());
        return shown;
    }
    // The id alone proves nothing, because it is set when a load is asked for and stays set even
    // if no model ever arrives. The character must exist as well, and the count of one rules out a
    // predecessor that was never removed.
    bool MenuSettled(const std::string& id) const {
        return selection->CurrentCharacter() != nullptr && selection->currentCharacterId == id &&
               MenuCharacters().size() == 1;
    }
    bool Visible() const { return selection->characterContainer->activeSelf(); }
    // Waiting for the thread pool before each step means that background work is finished when the
    // frame runs. The outcome then depends on the number of frames and not on how fast the machine
    // is.
    void Settle(int frames = 30) {
        for (int i = 0; i < frames; ++i) {
            engine::ThreadPool::Shared().WaitIdle();
            harness.Step();
        }
    }
    Ref<CharatcerSkinController> AwaitSkin(const engine::Task<Ref<CharatcerSkinController>>& task) {
        return Await(task);
    }

    // Registered by address as the global session in SetUp, so it is a member and lives as long as
    // the test body.
    match_test::FakeSession session;
    CharacterSelectionController* selection = nullptr;
};

}  // namespace

TEST_F(CharacterSelectionTest, TheMenuCharacterShowsTheLoadoutsCharacterFacingTheCamera) {
    BuildStage();
    ASSERT_TRUE(test_support::StepUntilDone(harness, [&] { return MenuSettled("Fox_Hybrid"); }));
    EXPECT_TRUE(Visible());
    // A placed model is named after the address it was loaded from, so the name proves both the
    // character and the skin.
    EXPECT_EQ(MenuCharacters()[0]->name(), "models/characters/Fox_Hybrid/main/preview");
    const engine::Transform* container = selection->characterContainer->transform();
    EXPECT_NEAR(container->eulerAngles().y, 180.0f, 1e-3f) << "turned to face the camera when it came";

    // The turn is added to the current heading: 180 + 30 = 210. The later check for 180 therefore
    // shows that hiding and showing again drops the player's turn.
    selection->RotateCharacter(engine::Vector3::Up(), 30.0f);
    EXPECT_NEAR(container->eulerAngles().y, 210.0f, 1e-3f);
    selection->ShowCharacter(false);
    harness.Step();
    EXPECT_FALSE(Visible());
    selection->ShowCharacter(true);
    harness.Step();
    EXPECT_TRUE(Visible());
    EXPECT_NEAR(container->eulerAngles().y, 180.0f, 1e-3f) << "back facing the camera after a hide";
}

TEST_F(CharacterSelectionTest, BeforeTheCharacterSelectStepTheCharacterStaysHiddenThenExactlyOneShows) {
    // The step completes before the default character came back, and after it stands there hidden.
    for (const int framesBeforeStep : {0, 30}) {
        SCOPED_TRACE(framesBeforeStep);
        meta->tutorialExists = true;
        // An existing tutorial with no completed steps is the state before the character-select
        // step. Clearing is needed on the second pass, since the first one completed that step.
        meta->completed.clear();
        BuildStage();
        Settle(framesBeforeStep);
        selection->ShowCharacter(true);
        selection->ShowCharacter(false);
        EXPECT_EQ(selection->requestShowCharInUI, 0) << "requests before the step are ignored";
        EXPECT_FALSE(Visible());

        meta->CompleteStep(FtueStep::StepCharSelect);
        Settle();
        EXPECT_TRUE(Visible());
        ASSERT_EQ(MenuCharacters().size(), 1u) << "one menu character, not two";
        EXPECT_EQ(selection->currentCharacterId, "Fox_Hybrid");
        // The whole stage goes from its root upwards, and the step carries the destruction out, so
        // the next pass starts with a fresh controller and an empty request count.
        engine::Destroy(selection->gameObject()->transform()->root()->gameObject());
        harness.Step();
    }
}

TEST_F(CharacterSelectionTest, ShowAndHideRequestsBalanceWithAShowNeverCountingTwice) {
    // '+' a show, '-' a hide, 'S' the character-select step completing (the rows with it start with the
    // tutorial at that step).
    struct Case {
        const char* name;
        const char* requests;
        bool visible;
    };
    // Each hide needs a show of its own, while a show with no hide open is dropped. In "--+" one
    // hide is still open, so the character is hidden; in "+++-" the three shows leave nothing in
    // reserve and the single hide wins. In "-S+-" the first hide is ignored, the step shows the
    // character, the show adds nothing and the last hide takes effect.
    const Case cases[] = {
        {"shown at start", "", true},
        {"one hide", "-", false},
        {"a hide and its show", "-+", true},
        {"two hides and one show", "--+", false},
        {"two hides and two shows", "--++", true},
        {"shows never stack", "+++-", false},
        {"a hide ignored before the step, its show after", "-S+-", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only rows containing 'S' get a tutorial; in the others requests count from the start.
        meta->tutorialExists = std::string(c.requests).find('S') != std::string::npos;
        meta->completed.clear();
        // No model is needed here, because Visible looks at the container and not at what stands
        // in it.
        BuildStage(false);
        for (const char* r = c.requests; *r; ++r) {
            if (*r == 'S') meta->CompleteStep(FtueStep::StepCharSelect);
            if (*r == '+' || *r == '-') selection->ShowCharacter(*r == '+');
        }
        harness.Step();
        EXPECT_EQ(Visible(), c.visible);
        engine::Destroy(selection->gameObject()->transform()->root()->gameObject());
        harness.Step();
    }
}

TEST_F(CharacterSelectionTest, ReplacingWithTheShownIdKeepsItAnotherIdSwapsIt) {
    BuildStage();
    ASSERT_TRUE(test_support::StepUntilDone(harness, [&] { return MenuSettled("Fox_Hybrid"); }));
    // Held as a reference to the object itself, so the test can tell a kept character from a
    // reloaded one with the same id, and can later see that it was destroyed.
    const Ref<CharatcerSkinController> shown = selection->currentCharacter;
    selection->ReplaceCharacter("Fox_Hybrid");
    Settle(5);
    EXPECT_EQ(selection->currentCharacter, shown);
    EXPECT_EQ(MenuCharacters().size(), 1u);

    // The loadout changes while another replace is still on its way: the last one asked for stands.
    meta->ChangeLoadout("Knight_Human", "Ball_Comet");
    // Both replaces are issued in the same frame, so Male_Human cannot have been placed before
    // Knight_Human is asked for. The extra frames after settling would expose a late Male_Human as
    // a second character.
    selection->ReplaceCharacter("Male_Human");
    selection->ReplaceCharacter(selection->CurrentSelectedCharacter());
    ASSERT_TRUE(test_support::StepUntilDone(harness, [&] { return MenuSettled("Knight_Human"); }));
    Settle(5);
    EXPECT_EQ(MenuCharacters().size(), 1u);
    EXPECT_EQ(MenuCharacters()[0]->name(), "models/characters/Knight_Human/main/preview");
    EXPECT_FALSE(shown) << "the old character went";
}

TEST_F(CharacterSelectionTest, VersusCharactersArePlacedOnTheirLayerWithoutTheBallAndTheirCameraOn) {
    BuildStage(false);
    GameObject* leftCamera = selection->matchLeftCharacterCamera.Get();
    GameObject* rightCamera = selection->matchRightCharacterCamera.Get();
    EXPECT_FALSE(leftCamera->activeSelf());
    EXPECT_FALSE(rightCamera->activeSelf());

    const Ref<CharatcerSkinController> left = AwaitSkin(selection->LoadLeftMatchPlayer("Fox_Hybrid", "main"));
    ASSERT_TRUE(left);
    // The task yields the skin controller on the Model child, so its parent is the root of the
    // placed model.
    GameObject* model = left->transform()->parent()->gameObject();
    EXPECT_EQ(model->transform()->parent(), selection->matchLeftCharacterRoot->transform());
    const int layer = engine::LayerMask::NameToLayer("LoadingCharacters");
    // An unknown layer name gives a negative index. Stopping here keeps the walk below from
    // comparing layers with a meaningless number.
    ASSERT_GE(layer, 0);
    // A layer belongs to a single object and is not inherited, so every descendant is visited. The
    // vector serves as a stack, which avoids recursion.
    std::vector<GameObject*> pending{model};
    while (!pending.empty()) {
        GameObject* next = pending.back();
        pending.pop_back();
        EXPECT_EQ(next->layer(), layer) << next->name();
        for (engine::Transform* child : next->transform()->children()) pending.push_back(child->gameObject());
    }
    EXPECT_FALSE(model->transform()->Find("BallPreview")->gameObject()->activeSelf());
    EXPECT_TRUE(leftCamera->activeSelf());
    // Each side switches on its own camera only; the right one waits for the right side's load.
    EXPECT_FALSE(rightCamera->activeSelf());
    EXPECT_TRUE(leftCamera->GetComponent<engine::Camera>()->Sees(*model));

    // A skin the menu models lack shows "main"; a model without a ball is placed as it is.
    const Ref<CharatcerSkinController> right =
        AwaitSkin(selection->LoadRightMatchPlayer("Knight_Human", "opponent_alt_skin"));
    ASSERT_TRUE(right);
    EXPECT_EQ(right->transform()->parent()->gameObject()->name(),
              "models/characters/Knight_Human/main/preview");
    EXPECT_TRUE(rightCamera->activeSelf());
    const Ref<CharatcerSkinController> plain = AwaitSkin(selection->LoadRightMatchPlayer("Plain", "main"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->transform()->parent()->childCount(), 1);

    // The animator gets the screens' parameters.
    right->SetAnimationVariant(AnimHashes::LoadingVariant, 1);
    EXPECT_EQ(right->CharacterAnimator()->GetInteger(AnimHashes::LoadingVariant), 1);
}

TEST_F(CharacterSelectionTest, AVersusLoadWithoutAModelYieldsNone) {
    BuildStage(false);
    // Swapped after the stage was built, which works because the data is read when the load is
    // made.
    characters->characterData = std::make_shared<CharacterData>();  // nothing to fall back on
    EXPECT_FALSE(AwaitSkin(selection->LoadLeftMatchPlayer("Fox_Hybrid", "main")));
    EXPECT_FALSE(selection->matchLeftCharacterCamera->activeSelf());
    // The camera object is itself a child of the root, so an empty side still counts one child.
    EXPECT_EQ(selection->matchLeftCharacterRoot->transform()->childCount(), 1) << "only its camera";
}

TEST_F(CharacterSelectionTest, TheLoadingCamerasComeOnAndRenderOnce) {
    BuildStage(false);
    // No frame is stepped between this call and the checks, so the single render happens inside
    // the call.
    selection->ActivateLoadingMatchCameras();
    for (GameObject* camera :
         {selection->matchLeftCharacterCamera.Get(), selection->matchRightCharacterCamera.Get()}) {
        EXPECT_TRUE(camera->activeSelf());
        EXPECT_EQ(camera->GetComponent<engine::Camera>()->renderCount(), 1);
    }
    EXPECT_TRUE(selection->loadingLightsContainer->activeSelf());
}

TEST_F(CharacterSelectionTest, ResettingTheSearchBringsTheMenuCharacterBackAndKeepsOnlyTheCameras) {
    BuildStage();
    ASSERT_TRUE(test_support::StepUntilDone(harness, [&] { return MenuSettled("Fox_Hybrid"); }));
    // The menu character is removed first, as a match search does, so its return at the end can
    // only come from the reset.
    selection->DestroyCharacter();
    selection->ActivateLoadingMatchCameras();
    ASSERT_TRUE(AwaitSkin(selection->LoadLeftMatchPlayer("Fox_Hybrid", "main")));
    ASSERT_TRUE(AwaitSkin(selection->LoadRightMatchPlayer("Male_Human", "main")));
    // One more versus load is still on its way when the search fails.
    engine::Task<Ref<CharatcerSkinController>> late = selection->LoadRightMatchPlayer("Female_Human", "main");

    selection->ResetFindingMatch();
    EXPECT_FALSE(AwaitSkin(late)) << "a load that ends after the reset places nothing";
    // Removed models leave their roots during this step; only then does the child count fall to
    // the camera alone.
    harness.Step();
    for (const auto& [root, camera] :
         {std::pair{selection->matchLeftCharacterRoot, selection->matchLeftCharacterCamera},
          std::pair{selection->matchRightCharacterRoot, selection->matchRightCharacterCamera}}) {
        ASSERT_EQ(root->transform()->childCount(), 1);
        EXPECT_EQ(root->transform()->GetChild(0)->gameObject(), camera.Get()) << "the camera object stays";
        EXPECT_FALSE(camera->activeSelf());
    }
    EXPECT_FALSE(selection->loadingLightsContainer->activeSelf());
    ASSERT_TRUE(test_support::StepUntilDone(harness, [&] { return MenuSettled("Fox_Hybrid"); }));
}

TEST_F(CharacterSelectionTest, AMenuLoadOvertakenByARemovalOrWhoseRootWentPlacesNothing) {
    BuildStage(false);
    selection->LoadCharacter("Male_Human");
    // The removal comes before the load has finished, so there is no model to destroy yet and the
    // pending load has to be dropped instead.
    selection->DestroyCharacter();
    Settle();
    EXPECT_TRUE(MenuCharacters().empty());
    EXPECT_EQ(selection->CurrentCharacter(), nullptr);

    selection->LoadCharacter("Male_Human");
    // Destroyed at once and not at the end of a frame, so the root is certainly gone when the load
    // arrives. MenuCharacters reads this root and cannot be used from here on.
    engine::DestroyImmediate(selection->characterRoot.Get());
    Settle();
    EXPECT_EQ(selection->CurrentCharacter(), nullptr);
    EXPECT_EQ(selection->currentCharacterId, "Male_Human") << "a later replace with this id loads again";
}

TEST_F(CharacterSelectionTest, TheMenuSceneShowsTheLoadoutsCharacterWithItsBallTurnsItAndSwapsIt) {
    scenes::RegisterMenuScene();
    harness.LoadScene(scenes::kMenuScene);
    selection = CharacterSelectionController::instance();
    ASSERT_NE(selection, nullptr);
    ASSERT_TRUE(test_support::StepUntilDone(harness, [&] { return MenuSettled("Fox_Hybrid"); }));
    GameObject* shown = MenuCharacters()[0];
    // The ball is loaded separately from the character and may come some frames later, so it has a
    // wait of its own.
    ASSERT_TRUE(test_support::StepUntilDone(
        harness, [&] { return shown->transform()->Find("BallPreview")->childCount() == 1; }));
    EXPECT_EQ(shown->transform()->Find("BallPreview")->GetChild(0)->gameObject()->name(),
              "models/gear/Ball_Comet");

    // Compared with the measured heading, so the check holds whatever direction the scene starts
    // with.
    const float before = selection->characterContainer->transform()->eulerAngles().y;
    selection->RotateCharacter(engine::Vector3::Up(), -45.0f);
    EXPECT_NEAR(selection->characterContainer->transform()->eulerAngles().y, before - 45.0f, 1e-3f);

    // The character menus answer a loadout change with a replace.
    meta->ChangeLoadout("Female_Human", "Ball_Comet");
    selection->ReplaceCharacter(selection->CurrentSelectedCharacter());
    ASSERT_TRUE(test_support::StepUntilDone(harness, [&] { return MenuSettled("Female_Human"); }));
    EXPECT_EQ(MenuCharacters()[0]->name(), "models/characters/Female_Human/main/preview");
}
