/*
 * Switches the active view object and animates the background and the bag with tweens.
 * SetCameraView is the way in for a view change: it swaps the objects, then ResetContainer starts
 * a routine that brings character and background back to rest once the character controller
 * exists. Tweens are tied to the transform they move, which lets a later animation kill the
 * running one first. The bag methods work as a pair: PrepareBagOpeningAnimation hides the
 * character, and the completion callback in ResetBagOpening shows it again.
 */
#include "menus/home/MainMenuCameraController.h"

#include <utility>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "match/presentation/CharacterSelectionController.h"

namespace {

using engine::Vector3;

// The world X of a transform moved by a tween that owns nothing but it.
engine::Tweener<float> MoveWorldX(engine::Transform* transform, float x, float duration) {
    // The Ref is resolved on each step, so a transform destroyed during the tween is skipped. Y
    // and Z are read afresh and written back unchanged, and setting the target lets Tweens::Kill
    // on the transform find this tween.
    engine::Ref<engine::Transform> ref(transform);
    return engine::Tweens::To(
               [ref] {
                   engine::Transform* t = ref.Get();
                   return t ? t->position().x : 0.0f;
               },
               [ref](float value) {
                   if (engine::Transform* t = ref.Get()) {
                       Vector3 p = t->position();
                       p.x = value;
                       t->SetPosition(p);
                   }
               },
               x, duration)
        .SetTarget(transform);
}

}  // namespace

void MainMenuCameraController::OnAwake() {
    StartRoutine(SetMainMenuViewWhenReady());
}

engine::Routine MainMenuCameraController::SetMainMenuViewWhenReady() {
    co_await engine::WaitUntil{[] { return CharacterSelectionController::exists(); }};
    SetCameraView(CameraView::MainMenu);
}

engine::GameObject* MainMenuCameraController::ViewObject(CameraView view) const {
    switch (view) {
        case CameraView::MainMenu:
            return mainMenuCameraView.Get();
        case CameraView::Customize:
            return customizeCameraView.Get();
        case CameraView::MatchFound:
            return matchFoundCameraView.Get();
        case CameraView::Bag:
            return bagCameraView.Get();
        case CameraView::SimpleRewardNoBag:
            return simpleRewardCameraView.Get();
        case CameraView::NotSet:
            break;
    }
    return nullptr;
}

void MainMenuCameraController::SetCameraView(CameraView view) {
    if (view == currentCameraView) return;
    currentCameraView = view;
    engine::GameObject* shown = ViewObject(view);
    // Compares objects, not views, so an object shared by two views stays on when switching
    // between them. For NotSet the object to show is null and all of them go off.
    for (CameraView each : {CameraView::MainMenu, CameraView::Customize, CameraView::MatchFound,
                            CameraView::Bag, CameraView::SimpleRewardNoBag})
        if (engine::GameObject* object = ViewObject(each); object && object != shown)
            object->SetActive(false);
    if (shown) shown->SetActive(true);
    ResetContainer();
}

void MainMenuCameraController::ResetContainer() {
    // A reset asked for while inactive is dropped, not queued.
    if (isActiveAndEnabled()) StartRoutine(SafeResetContainer());
}

engine::Routine MainMenuCameraController::SafeResetContainer() {
    // The body runs before the test, so the reset waits for at least one end of frame even when
    // the controller already exists.
    do {
        co_await engine::EndOfFrame{};
    } while (!CharacterSelectionController::exists());
    if (CharacterSelectionController* character = CharacterSelectionController::instance())
        character->ResetRotationAndPosition();
    if (engine::Transform* background = bgRootContainer.Get()) {
        engine::Tweens::Kill(background);
        engine::Tweens::LocalRotate(background, Vector3::Zero(), resetDuration);
    }
}

void MainMenuCameraController::RotateCharacter(Vector3 axis, float angle) {
    if (CharacterSelectionController* character = CharacterSelectionController::instance())
        character->RotateCharacter(axis, angle);
    if (engine::Transform* background = bgRootContainer.Get()) {
        // Multiplying on the right applies the turn in the background's own space; the other order
        // would turn it about the parent's axis.
        background->SetLocalRotation(background->localRotation() *
                                     engine::Quaternion::AngleAxis(angle, axis));
    }
}

void MainMenuCameraController::PrepareBagOpeningAnimation() {
    if (CharacterSelectionController* character = CharacterSelectionController::instance())
        character->ShowCharacter(false);
    if (engine::Transform* background = bgRootContainer.Get()) {
        engine::Tweens::Kill(background);
        // A relative turn: from a Y angle of 30 it ends at -60. ResetBagOpening turns to absolute
        // zero and so needs no record of the starting angle.
        engine::Tweens::LocalRotate(background, {0.0f, -90.0f, 0.0f}, bagTransitionDuration).SetRelative();
    }
    if (engine::Transform* bag = bagContainer.Get()) {
        bag->gameObject()->SetActive(true);
        engine::Tweens::Kill(bag);
        MoveWorldX(bag, bagShownWorldX, bagTransitionDuration);
    }
}

void MainMenuCameraController::ResetBagOpening() {
    if (engine::Transform* background = bgRootContainer.Get()) {
        // The turn away may still be running; two tweens on one rotation would fight.
        engine::Tweens::Kill(background);
        engine::Tweens::LocalRotate(background, Vector3::Zero(), bagOutAnimationDuration);
    }
    engine::Transform* bag = bagContainer.Get();
    if (bag == nullptr) return;
    engine::Tweens::Kill(bag);
    engine::Ref<engine::GameObject> bagObject(bag->gameObject());
    // The bag is switched off on completion, because doing it earlier would cut its slide short.
    // The callback holds a Ref, so it copes with a bag destroyed in the meantime.
    MoveWorldX(bag, bagAwayWorldX, bagOutAnimationDuration).OnComplete([bagObject] {
        if (engine::GameObject* object = bagObject.Get()) object->SetActive(false);
        if (CharacterSelectionController* character = CharacterSelectionController::instance())
            character->ShowCharacter(true);
    });
}

void MainMenuCameraController::DoUnlockCharacterAnimationIntro(std::function<void()> callback) {
    engine::Transform* background = bgRootContainer.Get();
    if (background == nullptr) {
        // With nothing to spin the callback runs at once, so a caller that continues from it is
        // not left waiting.
        if (callback) callback();
        return;
    }
    engine::Tweens::Kill(background);
    Vector3 euler = background->localEulerAngles();
    // 1800 is five full turns, so this adds the shortest signed way to the front: 270 gets +90 and
    // becomes 360, while 30 gets -30 and becomes 0.
    euler.y += engine::Mathf::DeltaAngle(euler.y, 1800.0f);
    engine::Tweens::LocalRotate(background, euler, 0.2f);
    engine::Sequence spin = engine::Tweens::CreateSequence();
    // Three full turns in 2.5 seconds, followed by a zero turn that only holds for 0.2, so the
    // callback comes after 2.7 seconds.
    spin.Insert(0.0f, engine::Tweens::LocalRotate(background, {0.0f, 1080.0f, 0.0f}, 2.5f).SetRelative());
    spin.Insert(2.5f, engine::Tweens::LocalRotate(background, Vector3::Zero(), 0.2f).SetRelative());
    spin.SetEase(engine::Ease::InExpo).SetTarget(background).OnComplete(std::move(callback));
}

void MainMenuCameraController::DoUnlockCharacterAnimationLoop(std::function<void()> callback) {
    engine::Transform* background = bgRootContainer.Get();
    if (background == nullptr) {
        if (callback) callback();
        return;
    }
    engine::Sequence spin = engine::Tweens::CreateSequence();
    // Plays a single one-second turn; to keep spinning, the caller has to call again, for instance
    // from the callback. A full turn ends at the angle where it began, so repeated calls do not
    // drift.
    spin.Append(engine::Tweens::LocalRotate(background, {0.0f, 360.0f, 0.0f}, 1.0f).SetRelative());
    spin.SetEase(engine::Ease::Linear).SetTarget(background).OnComplete(std::move(callback));
}
