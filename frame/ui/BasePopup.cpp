/*
 * Runs a popup from Initialize to Closed. Initialize wires the close button and, unless showing is
 * deferred, goes on to ShowAfterInitialize, which starts the overlay and show routines;
 * ShowRoutine ends in Shown and tells the queue manager. Closing goes through DisableObject, which
 * stops the show, runs the dismiss action unless an answer closed the popup, releases the input
 * block and plays the hide effects before FinishClose. The state keeps a second close from doing
 * anything, and objects are held by Ref and looked up again because they can die between frames.
 */
#include "frame/ui/BasePopup.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Device.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "frame/coroutines/AnimationCurveHolder.h"
#include "frame/coroutines/CoroutineUtils.h"
#include "frame/ui/PopupQueueManager.h"
#include "frame/ui/UIInputBlocker.h"
#include "frame/ui/UiLog.h"

int BasePopup::Screen::width() {
    return engine::Device::ScreenWidth();
}

int BasePopup::Screen::height() {
    return engine::Device::ScreenHeight();
}

engine::Graphic* BasePopup::OverlayGraphic() const {
    engine::Button* button = overlay.Get();
    if (button == nullptr) return nullptr;
    // The button's own target graphic is preferred; a Graphic on the same object is the fallback.
    if (engine::Graphic* graphic = button->targetGraphic()) return graphic;
    return button->gameObject()->GetComponent<engine::Graphic>();
}

void BasePopup::OnEnable() {
    if (skipPanelAnimation) return;
    // Collapses the body as soon as the object is enabled, so it is not seen at full size before
    // the show routine starts.
    if (engine::GameObject* body = mainPanel.Get()) {
        body->transform()->SetLocalScale(animationType == AnimationType::LeftRight
                                             ? engine::Vector3(0.0f, 1.0f, 0.0f)
                                             : engine::Vector3(0.0f, 0.0f, 0.0f));
    }
}

void BasePopup::OnDestroy() {
    ReleaseInputBlock();
}

void BasePopup::Initialize(engine::Canvas* i_activeCanvas, Callback i_dismissAction, bool onlyHide) {
    hideOnClose = onlyHide;
    activeCanvas = i_activeCanvas;
    dismissAction = std::move(i_dismissAction);
    // A reused popup may still carry true from its last answer, and its next close would then skip
    // the dismiss action.
    answered_ = false;
    state_ = State::Initialised;
    if (engine::Button* close = closeButton.Get()) {
        // The listener holds a Ref instead of a bare this, so a click that arrives after the popup
        // is gone does nothing.
        engine::Ref<BasePopup> self(this);
        close->onClick.AddListener([self] {
            if (BasePopup* popup = self.Get()) popup->DisableObject();
        });
    }
    // When showing is deferred, body and overlay stay off and the state stays Initialised until
    // ShowAfterInitialize is called.
    if (showOnInitialize_)
        ShowAfterInitialize();
    else
        HidePopup(true);
}

void BasePopup::HidePopup(bool hide) {
    if (engine::GameObject* body = mainPanel.Get()) body->SetActive(!hide);
    if (engine::Button* o = overlay.Get()) o->gameObject()->SetActive(!hide);
}

void BasePopup::ShowAfterInitialize() {
    // A popup kept for reuse was switched off when it last closed.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    HidePopup(false);
    state_ = State::Showing;
    if (!isActiveAndEnabled()) {
        engine::Log::Error("Popup '" + gameObject()->name() + "' cannot show: its object is inactive");
        // Nobody can answer a popup that never shows, so its block would hold the screen for good.
        ReleaseInputBlock();
        return;
    }
    if (!logKind_.empty()) UiLog::PopupShown(logKind_, logTitle_, logMessage_);
    StartRoutine(OverlaySetUp());
    StartRoutine(ShowRoutine());
}

void BasePopup::DescribeForLog(std::string kind, std::string_view title, std::string_view message) {
    logKind_ = std::move(kind);
    logTitle_ = UiLog::PlainText(title);
    logMessage_ = UiLog::PlainText(message);
}

void BasePopup::LogAnswer(std::string_view answer) const {
    if (!logKind_.empty()) UiLog::PopupAnswered(logKind_, logTitle_, answer);
}

engine::Routine BasePopup::OverlaySetUp() {
    // The overlay gets its listener only after this wait, so the tap that opened the popup cannot
    // also dismiss it in the same frame.
    co_await engine::EndOfFrame{};
    engine::Button* o = overlay.Get();
    if (o == nullptr) co_return;
    if (overlayDismissesPopUp) {
        engine::Ref<BasePopup> self(this);
        o->onClick.AddListener([self] {
            if (BasePopup* popup = self.Get()) popup->DisableObject();
        });
    }
    if (auto* rect = dynamic_cast<engine::RectTransform*>(o->transform())) {
        const engine::Canvas* canvas = activeCanvas.Get();
        // Dividing pixels by the canvas scale gives canvas units, and 1.1 adds a margin of a
        // tenth: 1920 pixels at scale 2 become 960, then 1056. A missing canvas or a scale of zero
        // or less counts as 1, which also avoids a division by zero.
        const float scale = canvas != nullptr && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
        rect->SetSizeDelta({static_cast<float>(Screen::width()) / scale * 1.1f,
                            static_cast<float>(Screen::height()) / scale * 1.1f});
    }
}

engine::Routine BasePopup::ScaleBody(float duration, float from, float to, bool showing) {
    engine::GameObject* body = mainPanel.Get();
    if (body == nullptr) co_return;
    const engine::AnimationCurve& curve = AnimationCurveHolder::GetCurve(
        showing ? CurveTemplates::PopupAnimation : CurveTemplates::PopupRelease);
    // A LeftRight body without a RectTransform falls through to the uniform scale below.
    if (animationType == AnimationType::LeftRight) {
        if (auto* rect = dynamic_cast<engine::RectTransform*>(body->transform())) {
            co_await CoroutineUtils::ScaleRectOnX(rect, curve, 0.0f, duration, from, to);
            co_return;
        }
    }
    co_await CoroutineUtils::ScaleTransform(body->transform(), curve, duration, from, to);
}

engine::Routine BasePopup::CloseButtonIn(float duration) {
    engine::Button* close = closeButton.Get();
    if (close == nullptr) co_return;
    co_await CoroutineUtils::ScaleTransform(close->transform(),
                                            AnimationCurveHolder::GetCurve(CurveTemplates::PopupAnimation),
                                            duration, 0.0f, 1.0f);
}

engine::Routine BasePopup::ShowEffects() {
    // With the default 0.3 seconds and a close button, the overlay fade starts at 0, while button
    // and body both start at 0.15; the button is done near 0.3 and the body near 0.45. Without a
    // close button the body starts at once.
    const float t = showAnimationTime;
    if (!skipOverlayFade)
        if (engine::Graphic* graphic = OverlayGraphic())
            StartRoutine(CoroutineUtils::FadeInGraphic(graphic, t));

    engine::RoutineHandle closeScale;
    if (!skipPanelAnimation && closeButton) {
        // The close button comes in over the second half of the show, after the body has started.
        co_await engine::WaitSeconds{t / 2.0f};
        closeScale = StartRoutine(CloseButtonIn(t / 2.0f));
    }
    if (!skipPanelAnimation)
        co_await ScaleBody(t, 0.0f, 1.0f, true);
    else
        co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    // The handle is empty when no close button was animated, and then there is nothing to wait
    // for.
    if (closeScale) co_await closeScale;
}

engine::Routine BasePopup::ShowRoutine() {
    if (!skipPanelAnimation) {
        // The button's own scaling starts only after a wait, so it has to be collapsed here first.
        if (engine::Button* close = closeButton.Get())
            close->transform()->SetLocalScale(engine::Vector3::Zero());
        if (engine::GameObject* body = mainPanel.Get())
            body->transform()->SetLocalScale(engine::Vector3::Zero());
    }
    co_await ShowEffects();
    // A popup that left Showing while the effects ran must not be marked Shown or reported as
    // opened.
    if (state_ != State::Showing) co_return;
    state_ = State::Shown;
    OnShowAnimationFinished();
    if (PopupQueueManager* queue = PopupQueueManager::instance()) queue->PopupOpened(this);
}

void BasePopup::CloseFromAnswer() {
    // Must be set before DisableObject, which reads it to skip the dismiss action and the
    // dismissal log line.
    answered_ = true;
    DisableObject();
}

void BasePopup::DisableObject() {
    if (state_ == State::Closing || state_ == State::Closed) return;
    // Set before the dismiss action runs, so an action that calls DisableObject again returns at
    // the check above.
    state_ = State::Closing;
    // The show effects and delayed buttons have no business going on during the hide.
    StopAllRoutines();
    // Initialize and OverlaySetUp add their listeners again on reuse; without this removal each
    // show would add one more.
    if (engine::Button* close = closeButton.Get()) close->onClick.RemoveAllListeners();
    if (engine::Button* o = overlay.Get()) o->onClick.RemoveAllListeners();
    if (!answered_) {
        if (!logKind_.empty()) UiLog::PopupDismissed(logKind_, logTitle_);
        // The member is emptied before the call, so the action cannot run a second time.
        Callback dismiss = std::exchange(dismissAction, nullptr);
        if (dismiss) dismiss();
        // The action may have destroyed this popup, and its members must not be touched after
        // that. OnDestroy releases the input block in that case.
        if (!engine::IsAlive(this)) return;
    }
    CleanUp();
    ReleaseInputBlock();
    // The hide effects are routines on this object, so an inactive popup skips them and finishes
    // closing within this call.
    if (isActiveAndEnabled())
        StartRoutine(HideRoutine());
    else
        FinishClose();
}

engine::Routine BasePopup::HideEffects() {
    const float h = hideAnimationTime;
    engine::Graphic* graphic = skipOverlayFade ? nullptr : OverlayGraphic();
    engine::Color overlayColor;
    engine::RoutineHandle fade;
    if (graphic != nullptr) {
        // Read before the fade starts, because the fade changes the colour that is put back at the
        // end.
        overlayColor = graphic->color();
        fade = StartRoutine(CoroutineUtils::FadeOutGraphic(graphic, h));
    }
    engine::RoutineHandle closeScale;
    if (!skipPanelAnimation) {
        if (engine::Button* close = closeButton.Get())
            closeScale = StartRoutine(CoroutineUtils::ScaleTransform(
                close->transform(), AnimationCurveHolder::GetCurve(CurveTemplates::PopupRelease), h, 1.0f,
                0.0f));
        co_await ScaleBody(h, 1.0f, 0.0f, false);
    }
    // Fade and close button run alongside the body's scaling, so these waits mostly pick up what
    // is left: with the default 0.15 seconds the hide takes about that long, not three times as
    // much. Each missing effect costs one frame instead.
    if (closeScale)
        co_await closeScale;
    else
        co_await engine::NextFrame{};
    if (fade)
        co_await fade;
    else
        co_await engine::NextFrame{};
    // A popup kept for reuse fades in again from its own colour.
    if (graphic != nullptr && engine::IsAlive(graphic)) graphic->SetColor(overlayColor);
}

engine::Routine BasePopup::HideRoutine() {
    co_await HideEffects();
    FinishClose();
}

void BasePopup::FinishClose() {
    // Set before the queue manager is told, so code that it runs already sees this popup as
    // Closed.
    state_ = State::Closed;
    // Taken before the calls below, so that if one of them leads to the popup's destruction,
    // hideOnClose is not read from a dead object.
    engine::Ref<BasePopup> self(this);
    gameObject()->SetActive(false);
    if (PopupQueueManager* queue = PopupQueueManager::instance()) queue->PopupClosed(this);
    if (BasePopup* popup = self.Get(); popup && !popup->hideOnClose) engine::Destroy(popup->gameObject());
}

void BasePopup::DelayEnableButton(engine::Button* button) {
    if (button == nullptr) return;
    button->SetInteractable(false);
    if (!isActiveAndEnabled()) return;
    // With the default times the button comes back after 0.3 + 0.5 = 0.8 seconds. Closing the
    // popup stops this routine, so a button still locked by then stays locked during the hide.
    StartRoutine(DelayedEnable(engine::Ref<engine::Button>(button), showAnimationTime + delayButtonTime));
}

// The Ref is taken by value and so lives in the coroutine; the button may be destroyed during the
// wait.
engine::Routine BasePopup::DelayedEnable(engine::Ref<engine::Button> button, float seconds) {
    co_await engine::WaitSeconds{seconds};
    if (engine::Button* b = button.Get()) b->SetInteractable(true);
}

void BasePopup::HoldInputBlock(UIInputBlocker* blocker, const engine::Component* source) {
    if (blocker == nullptr || source == nullptr) return;
    // The new block is taken before the old one is released, so input does not open for a moment
    // when both use the same blocker.
    blocker->BlockInput(source);
    ReleaseInputBlock();  // never two counts for one popup
    heldBlocker_ = blocker;
    heldSource_ = const_cast<engine::Component*>(source);
    holdsBlock_ = true;
}

void BasePopup::ReleaseInputBlock() {
    if (!holdsBlock_) return;
    // Flag and handles are cleared before UnblockInput is called, so a nested or later call finds
    // nothing to release and the block is given back once.
    holdsBlock_ = false;
    UIInputBlocker* blocker = heldBlocker_.Get();
    engine::Component* source = heldSource_.Get();
    heldBlocker_.Reset();
    heldSource_.Reset();
    if (blocker != nullptr && source != nullptr) blocker->UnblockInput(source);
}

bool BasePopup::HoldsInputBlock() const {
    return holdsBlock_;
}
