/*
 * Runs the home screen's camera controller inside the launched menu and checks what a change of
 * view, a bag opening and an unlock spin leave behind. Each test reaches the menu first, calls the
 * controller directly, then advances frames or seconds before it reads transforms and active
 * flags. Character and background turn together but come back at different speeds, so each is
 * measured as an angle from its own rest.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "match/presentation/CharacterSelectionController.h"
#include "menus/home/MainMenuCameraController.h"
#include "support/MenuTestSupport.h"

namespace menu_test {
namespace {

using engine::Quaternion;
using engine::Vector3;
using View = MainMenuCameraController::CameraView;

class MenuCameraTest : public MenuE2E {
public:
    void SetUp() override {
        // Set ahead of the base SetUp, so that the base already runs with the flag off.
        withPlainScreens = false;
        MenuE2E::SetUp();
    }

    static MainMenuCameraController* Camera() { return MainMenuCameraController::instance(); }
    static engine::Transform* Character() {
        return CharacterSelectionController::instance()->characterContainer->transform();
    }
    static engine::Transform* Background() { return Camera()->bgRootContainer.Get(); }
    // The character's rest: facing the camera, half a turn about up.
    static const Quaternion& Rest() {
        static const Quaternion rest = Quaternion::AngleAxis(180.0f, Vector3::Up());
        return rest;
    }
    // Counts how many of the five view objects are active. A count of 1 next to a check of one
    // named view proves that the other four are off.
    static int ActiveViews() {
        int active = 0;
        for (const auto* view :
             {&Camera()->mainMenuCameraView, &Camera()->customizeCameraView, &Camera()->matchFoundCameraView,
              &Camera()->bagCameraView, &Camera()->simpleRewardCameraView})
            active += (*view)->activeSelf() ? 1 : 0;
        return active;
    }
};

TEST_F(MenuCameraTest, TheMenuViewIsTakenOnceTheCharacterIsThereAndTheSameViewTwiceIsOneChange) {
    ReachTheMenu();
    EXPECT_EQ(Camera()->currentCameraView, View::MainMenu);
    EXPECT_TRUE(Camera()->mainMenuCameraView->activeSelf());
    EXPECT_EQ(ActiveViews(), 1);

    Camera()->SetCameraView(View::Customize);
    Settled();
    EXPECT_TRUE(Camera()->customizeCameraView->activeSelf());
    EXPECT_EQ(ActiveViews(), 1);
    // The background rests at identity, so its angle from identity is the turn itself: 40 degrees
    // here. Angle gives no direction, only the size.
    Camera()->RotateCharacter(Vector3::Up(), 40.0f);
    const Quaternion turned = Character()->localRotation();
    EXPECT_NEAR(Quaternion::Angle(Background()->localRotation(), Quaternion::Identity()), 40.0f, 0.1f)
        << "the background turns with the character";
    // Asking for the current view again must keep the turn. A second reset would leave the
    // character 40 degrees from `turned` and the background at 0.
    Camera()->SetCameraView(View::Customize);
    Settled();
    EXPECT_NEAR(Quaternion::Angle(Character()->localRotation(), turned), 0.0f, 0.01f) << "no second reset";
    EXPECT_NEAR(Quaternion::Angle(Background()->localRotation(), Quaternion::Identity()), 40.0f, 0.1f);
}

TEST_F(MenuCameraTest, AChangeOfViewBringsTheCharacterAndTheBackgroundBackWithinAFifthOfASecond) {
    ReachTheMenu();
    Camera()->SetCameraView(View::Customize);
    Settled();
    Camera()->RotateCharacter(Vector3::Up(), 60.0f);
    Camera()->SetCameraView(View::MainMenu);
    Run();
    EXPECT_NEAR(Quaternion::Angle(Character()->localRotation(), Rest()), 0.0f, 0.01f)
        << "the character is put back at the end of the frame";
    // The bounds are wide on purpose: they prove the background is under way without fixing its
    // easing. The next 0.12 s make 0.22 s in all, just past the fifth of a second.
    RunSeconds(0.1f);
    const float halfway = Quaternion::Angle(Background()->localRotation(), Quaternion::Identity());
    EXPECT_GT(halfway, 1.0f);
    EXPECT_LT(halfway, 60.0f);
    RunSeconds(0.12f);
    EXPECT_NEAR(Quaternion::Angle(Background()->localRotation(), Quaternion::Identity()), 0.0f, 0.01f);
}

TEST_F(MenuCameraTest, TheBagComesInAndGoesAwayAndTheCharacterIsShownAgain) {
    // The menu shows the character once the character-select tutorial step is done.
    EditFixture([](nlohmann::json& game) { game["fp"]["cs"].push_back(12); });
    // The fixture is edited before the launch, since the menu decides from it whether to show the
    // character.
    ReachTheMenu();
    engine::Transform* bag = Camera()->bagContainer.Get();
    ASSERT_FALSE(bag->gameObject()->activeSelf());
    ASSERT_TRUE(Character()->gameObject()->activeSelf());
    Camera()->PrepareBagOpeningAnimation();
    EXPECT_TRUE(bag->gameObject()->activeSelf());
    RunSeconds(0.4f);
    EXPECT_NEAR(bag->position().x, MainMenuCameraController::bagShownWorldX, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(Background()->localRotation(), Quaternion::Identity()), 90.0f, 0.1f);
    EXPECT_FALSE(Character()->gameObject()->activeSelf());

    Camera()->ResetBagOpening();
    // Sampled twice: 0.2 s after the reset the bag is still active, at 0.4 s it is off and parked
    // at its away position.
    RunSeconds(0.2f);
    EXPECT_TRUE(bag->gameObject()->activeSelf()) << "still on its way out";
    RunSeconds(0.2f);
    EXPECT_FALSE(bag->gameObject()->activeSelf());
    EXPECT_NEAR(bag->position().x, MainMenuCameraController::bagAwayWorldX, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(Background()->localRotation(), Quaternion::Identity()), 0.0f, 0.01f);
    Settled(2);
    EXPECT_TRUE(Character()->gameObject()->activeSelf());
}

TEST_F(MenuCameraTest, TheUnlockSpinsCallBackWhenDone) {
    ReachTheMenu();
    int intro = 0;
    int loop = 0;
    Camera()->DoUnlockCharacterAnimationIntro([&] { ++intro; });
    // The two samples bracket the length of the spin: no callback at 2.6 s, one by 2.8 s. The loop
    // below is bracketed between 0.9 s and 1.1 s in the same way.
    RunSeconds(2.6f);
    EXPECT_EQ(intro, 0);
    RunSeconds(0.2f);
    EXPECT_EQ(intro, 1);
    Camera()->DoUnlockCharacterAnimationLoop([&] { ++loop; });
    RunSeconds(0.9f);
    EXPECT_EQ(loop, 0);
    RunSeconds(0.2f);
    EXPECT_EQ(loop, 1);
    EXPECT_EQ(intro, 1);
}

}  // namespace
}  // namespace menu_test
