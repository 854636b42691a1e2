/*
 * Builds the tweens that carry a panel part between its resting values and an away state.
 * InitAnimation makes one tween towards the away state; GetOutAnimation plays it forwards and
 * GetInAnimation plays it backwards. They rely on TakeStartingValues, which records the resting
 * values once and must run before anything moves the target.
 */
#include "frame/ui/UIPanelAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "frame/ui/BaseUIContainer.h"

using engine::TweenHandle;

void UIPanelAnimation::Awake() {
    TakeStartingValues();
}

engine::Transform* UIPanelAnimation::Target() const {
    if (engine::Transform* t = target.Get()) return t;
    return transform();
}

void UIPanelAnimation::TakeStartingValues() {
    // A second capture in the middle of an animation would store a half-moved position or scale as
    // the resting one.
    if (initialised_) return;
    initialised_ = true;
    engine::Transform* t = Target();
    target = t;
    targetRT = dynamic_cast<engine::RectTransform*>(t);
    startingScale = t->localScale();
    if (engine::RectTransform* rt = targetRT.Get()) startingAnchoredPosition = rt->anchoredPosition();
    // The canvas group is looked up only for Fade. For other types it stays as it was, and the
    // kill and reset steps skip it when absent.
    if (settings.animationType == AnimationType::Fade) {
        canvasGroup = t->gameObject()->GetComponent<engine::CanvasGroup>();
        if (engine::CanvasGroup* group = canvasGroup.Get())
            startingAlpha = group->alpha();
        else
            settings.animationType = AnimationType::Symmetrical;  // nothing to fade: scale instead
    }
}

TweenHandle UIPanelAnimation::InitAnimation(float duration) {
    TakeStartingValues();
    engine::Transform* t = Target();

    float width = 0.0f;
    float height = 0.0f;
    // The override gives one distance for both axes; otherwise the canvas size is used, or the
    // screen size when there is no container. On a canvas 1080 wide, LeftRight has its away state
    // at x = -1080 and RightLeft at x = 1080, both keeping the current y.
    if (settings.overrideOffScreenPositon) {
        width = height = settings.offScreenPositon;
    } else if (BaseUIContainer* container = BaseUIContainer::instance()) {
        width = static_cast<float>(container->CanvasWidth());
        height = static_cast<float>(container->CanvasHeight());
    } else {
        width = static_cast<float>(engine::Device::ScreenWidth());
        height = static_cast<float>(engine::Device::ScreenHeight());
    }

    TweenHandle tween;
    engine::RectTransform* rt = targetRT.Get();
    const bool slides = settings.animationType == AnimationType::LeftRight ||
                        settings.animationType == AnimationType::RightLeft ||
                        settings.animationType == AnimationType::BottomTop ||
                        settings.animationType == AnimationType::TopBottom;
    // The handle returned here is empty, which is why both callers test IsActive before they touch
    // the tween.
    if (slides && rt == nullptr) {
        engine::Log::Warning("UIPanelAnimation on '" + gameObject()->name() +
                             "' slides a target without a rectangle");
        return tween;
    }
    switch (settings.animationType) {
        case AnimationType::Symmetrical:
            tween = engine::Tweens::Scale(t, engine::Vector3::Zero(), duration);
            break;
        case AnimationType::LeftRight:
            tween = engine::UiTweens::AnchorPos(rt, {-width, rt->anchoredPosition().y}, duration);
            break;
        case AnimationType::RightLeft:
            tween = engine::UiTweens::AnchorPos(rt, {width, rt->anchoredPosition().y}, duration);
            break;
        case AnimationType::BottomTop:
            tween = engine::UiTweens::AnchorPos(rt, {rt->anchoredPosition().x, -height}, duration);
            break;
        case AnimationType::TopBottom:
            tween = engine::UiTweens::AnchorPos(rt, {rt->anchoredPosition().x, height}, duration);
            break;
        case AnimationType::Fade:
            // A Fade without a canvas group does not get here from set-up, since
            // TakeStartingValues has turned it into Symmetrical.
            tween = engine::UiTweens::Fade(canvasGroup.Get(), 0.0f, duration);
            break;
        default:
            return tween;
    }
    tween.SetUpdate(true);
    // The named curve is used only when a curve holder exists; otherwise the plain ease applies.
    if (settings.overrideAnimationCurve && AnimationCurveHolder::exists())
        tween.SetEase(AnimationCurveHolder::GetCurve(settings.animCurve));
    else
        tween.SetEase(settings.animationEase);
    return tween;
}

TweenHandle UIPanelAnimation::GetInAnimation() {
    TakeStartingValues();
    engine::GameObject* object = Target()->gameObject();
    if (!object->activeSelf()) object->SetActive(true);
    TweenHandle tween = InitAnimation(settings.inAnimationDuration);
    if (!tween.IsActive()) return tween;
    // Played backwards, the tween begins at the away state and ends on the values the target had
    // when it was built. The target must therefore be at rest at this call: one left at half scale
    // would only grow back to half.
    tween.PlayBackwards();
    if (settings.inDelay > 0.0f) tween.SetDelay(settings.inDelay);
    return tween;
}

TweenHandle UIPanelAnimation::GetOutAnimation() {
    TweenHandle tween = InitAnimation(settings.outAnimationDuration);
    if (!tween.IsActive()) return tween;
    engine::Ref<UIPanelAnimation> self(this);
    // The target is switched off before its values are reset, so it is not seen jumping back to
    // its resting place. The component is looked up again because it may be destroyed before the
    // tween ends.
    tween.OnComplete([self] {
        UIPanelAnimation* animation = self.Get();
        if (animation == nullptr) return;
        animation->Target()->gameObject()->SetActive(false);
        animation->ResetToInitialPositon();
    });
    return tween;
}

// Fade tweens belong to the canvas group and the others to the transform, so both are killed. A
// killed out-animation does not run its completion: the target stays active where it stopped until
// ResetToInitialPositon is called.
void UIPanelAnimation::KillAnimations() {
    engine::Transform* t = Target();
    engine::Tweens::Kill(t);
    if (engine::CanvasGroup* group = canvasGroup.Get()) engine::Tweens::Kill(group);
}

// Restores scale, position and alpha alike, whichever of them the animation type moves.
void UIPanelAnimation::ResetToInitialPositon() {
    TakeStartingValues();
    engine::Transform* t = Target();
    t->SetLocalScale(startingScale);
    if (engine::RectTransform* rt = targetRT.Get()) rt->SetAnchoredPosition(startingAnchoredPosition);
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(startingAlpha);
}
