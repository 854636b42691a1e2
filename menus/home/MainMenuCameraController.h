#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "frame/spine/SceneSingleton.h"

// The 3D scene behind the menu panels: one view object per camera view (each holds that view's virtual
// camera), the background root the character stands on, and the bag shown by the rewards reveal. Exactly
// one view object is active at a time; every change of view brings the character's turn and the background
// back to rest. The character itself is shown, turned and reset by the character selection controller.
class MainMenuCameraController : public SceneSingleton<MainMenuCameraController> {
public:
    enum class CameraView : std::int32_t {
        NotSet = 0,
        MainMenu = 1,
        Customize = 2,
        MatchFound = 3,
        Bag = 4,
        SimpleRewardNoBag = 5,
    };

    static constexpr float bagTransitionDuration = 0.35f;
    static constexpr float bagOutAnimationDuration = 0.35f;
    static constexpr float resetDuration = 0.2f;
    static constexpr float bagShownWorldX = 0.0f;
    static constexpr float bagAwayWorldX = 7.0f;

    // Scene data.
    engine::Ref<engine::GameObject> mainMenuCameraView;
    engine::Ref<engine::GameObject> customizeCameraView;
    engine::Ref<engine::GameObject> matchFoundCameraView;
    engine::Ref<engine::GameObject> bagCameraView;
    engine::Ref<engine::GameObject> simpleRewardCameraView;
    engine::Ref<engine::Transform> bgRootContainer;
    engine::Ref<engine::Transform> bagContainer;

    CameraView currentCameraView = CameraView::NotSet;

    // The same view again does nothing; another one switches the view objects and starts the reset.
    void SetCameraView(CameraView view);
    void ResetContainer();
    // Turns the character and the background together, each about the axis in its own space.
    void RotateCharacter(engine::Vector3 axis, float angle);
    // The bag comes in from the side while the background turns away and the character hides.
    void PrepareBagOpeningAnimation();
    // The reverse; the bag is switched off and the character shown once the bag has left.
    void ResetBagOpening();
    // Spins of the background for a character-unlock presentation; the callback runs at the end.
    void DoUnlockCharacterAnimationIntro(std::function<void()> callback);
    void DoUnlockCharacterAnimationLoop(std::function<void()> callback);

protected:
    void OnAwake() override;

private:
    engine::Routine SetMainMenuViewWhenReady();
    engine::Routine SafeResetContainer();
    engine::GameObject* ViewObject(CameraView view) const;
};
