/*
 * Lets a press finish a typewriter text early. Enabling the message passes the character delay to
 * the player and makes the skip object; the start and shown handlers then switch that object on
 * and off and keep textIsBeingTyped, which decides whether a press counts. Presses come from the
 * overlay's button or from Update, and both end in OnOverlayPressed. Disabling destroys the skip
 * object, so the next enable builds another.
 */
#include "frame/ui/widgets/AnimatedMessage.h"

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "frame/helpers/SceneObjectExtensions.h"

namespace {
constexpr float kOverlayScreens = 1.1f;
}  // namespace

engine::Canvas* AnimatedMessage::canvas() {
    // The flag is set before the search, so a search that finds nothing is not repeated. The
    // parent and canvas of the first call are kept even if the element is moved later.
    if (!canvasLooked_) {
        canvasLooked_ = true;
        originalParent = transform()->parent();
        _canvas = GetComponentInParent<engine::Canvas>(true);
    }
    return _canvas.Get();
}

engine::GameObject* AnimatedMessage::skipOverlayObject() {
    if (engine::GameObject* overlay = _skipOverlayObject.Get();
        overlay != nullptr && !overlay->IsDestroying())
        return overlay;
    engine::GameObject* made = UseUpdateInsteadOfOverlayToSkipText ? MakeDummy() : MakeOverlay();
    _skipOverlayObject = made;
    return made;
}

engine::GameObject* AnimatedMessage::MakeDummy() {
    // Something for the show and hide steps to switch.
    return engine::GameObject::Create("dummy", transform());
}

engine::GameObject* AnimatedMessage::MakeOverlay() {
    engine::Canvas* root = canvas();
    if (root == nullptr) {
        engine::Log::Error(
            "AnimatedMessage: not under a canvas, so no skip overlay; the message cannot be skipped");
        // skipOverlayObject keeps this dummy, so later switches work on it and the error is not
        // logged again until a disable drops it.
        return MakeDummy();
    }
    if (!engine::Templates::IsRegistered(skipOverlayTemplate)) {
        engine::Log::Error("AnimatedMessage: the skip overlay template \"" + skipOverlayTemplate +
                           "\" is not registered; the message cannot be skipped");
        return MakeDummy();
    }
    engine::GameObject* overlay = engine::Templates::Instantiate(skipOverlayTemplate, root->transform());
    if (overlay == nullptr) return MakeDummy();
    if (auto* button = overlay->GetComponentInChildren<engine::Button>(true)) {
        // The overlay hangs under the canvas, not under this element, so a press may arrive when
        // the message is gone; the listener therefore checks a Ref instead of using this.
        engine::Ref<AnimatedMessage> self(this);
        button->onClick.AddListener([self] {
            if (AnimatedMessage* message = self.Get()) message->OnOverlayPressed();
        });
    } else {
        engine::Log::Error("AnimatedMessage: the skip overlay template \"" + skipOverlayTemplate +
                           "\" has no button");
    }
    // Last among its siblings, so it lies over them.
    overlay->transform()->SetAsLastSibling();
    StartRoutine(FitOverlay(overlay));
    return overlay;
}

engine::Routine AnimatedMessage::FitOverlay(engine::Ref<engine::GameObject> overlay) {
    co_await engine::EndOfFrame{};
    // Either object may have gone during the wait, so both are looked up again.
    engine::GameObject* target = overlay.Get();
    engine::Canvas* root = _canvas.Get();
    if (target == nullptr || root == nullptr) co_return;
    // Screen pixels divided by the scale factor give canvas units: 1920 pixels at scale 2 become
    // 1.1 * 1920 / 2 = 1056 units, which cover 2112 pixels. A factor of zero or less counts as 1,
    // which avoids a division by zero.
    const float scale = root->scaleFactor() > 0.0f ? root->scaleFactor() : 1.0f;
    engine::RectTransform* rect = engine::RectTransform::Ensure(target);
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta({kOverlayScreens * static_cast<float>(engine::Device::ScreenWidth()) / scale,
                        kOverlayScreens * static_cast<float>(engine::Device::ScreenHeight()) / scale});
    rect->SetLocalPosition(engine::Vector3::Zero());
    rect->SetLocalScale(engine::Vector3(1.0f, 1.0f, 0.0f));
}

void AnimatedMessage::OnEnable() {
    if (TypewriterPlayer* player = animatorPlayer.Get())
        player->waitForNormalChars = waitBetweenChars;
    else
        engine::Log::Error("AnimatedMessage: no typewriter player");
    SceneObjectExtensions::SetActiveFast(skipOverlayObject(), true);
}

// The overlay's parent is the canvas, so switching this element off would not take the overlay
// with it.
void AnimatedMessage::OnDisable() {
    // A fresh overlay is made on the next enable.
    if (engine::GameObject* overlay = _skipOverlayObject.Get();
        overlay != nullptr && !overlay->IsDestroying())
        engine::Destroy(overlay);
    _skipOverlayObject.Reset();
}

void AnimatedMessage::OnTypewriterStart() {
    textIsBeingTyped = true;
    // Switched off, the message has no overlay, and must not make one that its disable hook would miss.
    if (isActiveAndEnabled()) SceneObjectExtensions::SetActiveFast(skipOverlayObject(), true);
}

void AnimatedMessage::OnTextShowed() {
    if (isActiveAndEnabled()) SceneObjectExtensions::SetActiveFast(skipOverlayObject(), false);
    // Cleared outside the check, so a text that ends while the message is off does not leave
    // presses counted as skips.
    textIsBeingTyped = false;
}

void AnimatedMessage::OnOverlayPressed() {
    if (!textIsBeingTyped) return;
    if (TypewriterPlayer* player = animatorPlayer.Get()) player->SkipTypewriter();
}

void AnimatedMessage::Update() {
    if (!UseUpdateInsteadOfOverlayToSkipText) return;
    // Both may fire in one frame (the mouse also shows as the first touch); the second finds nothing to skip.
    if (engine::Input::GetMouseButtonDown(0)) OnOverlayPressed();
    if (engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began)
        OnOverlayPressed();
}
