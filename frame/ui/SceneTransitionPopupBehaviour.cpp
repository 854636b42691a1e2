/*
 * Fades and scales a full-screen curtain in and out with one tween sequence at a time, held in
 * animSequence. Show queues its callback and starts the way in, whose completion stamps
 * timeFinishedShowing and runs the queued callbacks; Hide uses that stamp to delay the way out.
 * isShowing flips at the start of each direction, not at its end, so a call in the middle of an
 * animation is judged by where the curtain is heading. Progress updates reach the label and slider
 * through GlobalCallbacks once RegisterCallbacks has run.
 */
#include "frame/ui/SceneTransitionPopupBehaviour.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "frame/spine/GlobalCallbacks.h"

namespace {

void SetAlpha(engine::Graphic* graphic, float alpha) {
    if (graphic == nullptr) return;
    engine::Color c = graphic->color();
    c.a = alpha;
    graphic->SetColor(c);
}

// Changes only a to z; other bytes, such as those of multi-byte UTF-8 letters, stay as they are.
std::string UpperInvariant(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

void SceneTransitionPopupBehaviour::Awake() {
    SetAlpha(background.Get(), 0.0f);
    if (engine::Image* l = logo.Get()) l->transform()->SetLocalScale(engine::Vector3::Zero());
    if (engine::Label* text = loadingText.Get()) {
        SetAlpha(text, 0.0f);
        text->SetText("");
    }
    if (engine::Slider* s = slider.Get()) s->gameObject()->SetActive(false);
    isShowing = false;
}

void SceneTransitionPopupBehaviour::OnDestroy() {
    // Neither the tween nor the global callback may go on pointing at a destroyed curtain.
    animSequence.Kill();
    GlobalCallbacks::OnLoadingProgressUpdated
        .Unregister<&SceneTransitionPopupBehaviour::OnLoadingProgressUpdated>(this);
}

void SceneTransitionPopupBehaviour::Show(Callback callback, bool showProgressBar) {
    if (isShowing) {
        if (callback) callback();
        return;
    }
    // A way out that is still running must stop here, or its completion would switch the container
    // off under the new show.
    animSequence.Kill();
    isShowing = true;
    if (callback) pendingShowCallbacks_.push_back(std::move(callback));
    if (!showProgressBar)
        if (engine::Label* text = loadingText.Get()) text->SetText("");
    if (engine::GameObject* c = container.Get()) c->SetActive(true);

    const float d = animationDuration;
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    sequence.SetUpdate(true).SetTarget(this);
    // With a duration of 0.15 the background fades in during the first 0.0375 seconds, then logo
    // and text take the remaining 0.1125.
    if (engine::Image* b = background.Get()) sequence.Insert(0.0f, engine::UiTweens::Fade(b, 1.0f, d / 4.0f));
    if (engine::Image* l = logo.Get())
        sequence.Insert(d / 4.0f, engine::Tweens::Scale(l->transform(), 1.0f, 3.0f * d / 4.0f));
    if (engine::Label* text = loadingText.Get())
        sequence.Insert(d / 4.0f, engine::UiTweens::Fade(text, 1.0f, 3.0f * d / 4.0f));
    // The curtain may be gone by the time the sequence completes, so the lambda holds a Ref and
    // checks it.
    engine::Ref<SceneTransitionPopupBehaviour> self(this);
    sequence.OnComplete([self, showProgressBar] {
        SceneTransitionPopupBehaviour* curtain = self.Get();
        if (curtain == nullptr) return;
        if (engine::Slider* s = curtain->slider.Get(); s && showProgressBar) s->gameObject()->SetActive(true);
        curtain->timeFinishedShowing = engine::Time::time();
        curtain->animSequence = engine::Sequence();
        // The list is emptied before the callbacks run, so one that calls Hide or Show does not
        // meet the same callbacks again.
        std::vector<Callback> callbacks = std::exchange(curtain->pendingShowCallbacks_, {});
        for (Callback& callback : callbacks) callback();
    });
    animSequence = sequence;
}

void SceneTransitionPopupBehaviour::Hide() {
    if (!isShowing) return;
    if (engine::Slider* s = slider.Get()) s->gameObject()->SetActive(false);
    animSequence.Kill();
    isShowing = false;
    std::vector<Callback> interrupted = std::exchange(pendingShowCallbacks_, {});

    const float d = animationDuration;
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    sequence.SetUpdate(true).SetTarget(this);
    // Zero means the curtain never got fully in, so there is no minimum time to honour. Otherwise
    // only the rest is waited: fully in at 10.00 and hidden at 10.05, with a minimum of 0.15,
    // gives a delay of 0.10.
    if (timeFinishedShowing != 0.0f) {
        const float onScreen = engine::Time::time() - timeFinishedShowing;
        if (onScreen < minimumTimeOnScreen) sequence.SetDelay(minimumTimeOnScreen - onScreen);
    }
    timeFinishedShowing = 0.0f;
    if (engine::Image* l = logo.Get()) {
        sequence.Insert(
            0.0f, engine::Tweens::Scale(l->transform(), 0.0f, 3.0f * d / 4.0f).SetEase(engine::Ease::InBack));
        sequence.Insert(0.0f, engine::UiTweens::Fade(l, 0.0f, 3.0f * d / 4.0f));
    }
    if (engine::Label* text = loadingText.Get())
        sequence.Insert(0.0f, engine::UiTweens::Fade(text, 0.0f, 3.0f * d / 4.0f));
    // The background starts to fade halfway, at 0.075 of 0.15 seconds, and is the last to go, so
    // it still covers the scene while logo and text leave.
    if (engine::Image* b = background.Get())
        sequence.Insert(d / 2.0f, engine::UiTweens::Fade(b, 0.0f, d / 2.0f));
    engine::Ref<SceneTransitionPopupBehaviour> self(this);
    sequence.OnComplete([self] {
        SceneTransitionPopupBehaviour* curtain = self.Get();
        if (curtain == nullptr) return;
        if (engine::GameObject* c = curtain->container.Get()) c->SetActive(false);
        // The way out fades the logo as well as shrinking it, but Show only scales it up; without
        // this reset it would come back transparent.
        SetAlpha(curtain->logo.Get(), 1.0f);
        if (engine::Label* text = curtain->loadingText.Get()) text->SetText("");
        if (engine::Slider* s = curtain->slider.Get()) s->SetValueWithoutNotify(0.0f);
        curtain->animSequence = engine::Sequence();
    });
    animSequence = sequence;

    // Run last, when the state and the new sequence are in place, so a callback may call Show
    // again and have it take over cleanly.
    for (Callback& callback : interrupted) callback();
}

void SceneTransitionPopupBehaviour::RegisterCallbacks() {
    // Registering again after a reboot dropped every listener; never twice while the first still stands.
    GlobalCallbacks::OnLoadingProgressUpdated
        .Unregister<&SceneTransitionPopupBehaviour::OnLoadingProgressUpdated>(this);
    GlobalCallbacks::OnLoadingProgressUpdated
        .Register<&SceneTransitionPopupBehaviour::OnLoadingProgressUpdated>(this);
}

void SceneTransitionPopupBehaviour::OnLoadingProgressUpdated(std::string message, float progress) {
    // An empty message keeps the text on screen and moves only the slider.
    if (!message.empty())
        if (engine::Label* text = loadingText.Get()) text->SetText(UpperInvariant(std::move(message)));
    if (engine::Slider* s = slider.Get()) s->SetValueWithoutNotify(progress);
}
