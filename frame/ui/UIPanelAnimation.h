#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "frame/coroutines/AnimationCurveHolder.h"

// One moving part of a panel: it slides, scales or fades between its resting state and an away state. The
// panel plays all its parts side by side, in one sequence, on unscaled time.
class UIPanelAnimation : public engine::Behaviour {
public:
    enum class AnimationType {
        Symmetrical = 0,  // scale
        LeftRight = 1,
        RightLeft = 2,
        BottomTop = 3,
        TopBottom = 4,
        Fade = 5,
    };

    struct Settings {
        AnimationType animationType = AnimationType::BottomTop;
        float inAnimationDuration = 0.175f;
        float outAnimationDuration = 0.125f;
        bool overrideOffScreenPositon = false;
        float offScreenPositon = 0.0f;  // canvas units
        engine::Ease animationEase = engine::Ease::OutCubic;
        bool overrideAnimationCurve = false;
        CurveTemplates animCurve = static_cast<CurveTemplates>(0);  // 0 names no curve
        float inDelay = 0.0f;
    };

    // Scene data.
    Settings settings;
    engine::Ref<engine::Transform> target;  // the own transform when absent

    // Taken when the component wakes (or first asked for a tween, whichever comes first).
    engine::Ref<engine::RectTransform> targetRT;
    engine::Vector3 startingScale = engine::Vector3::One();
    engine::Vector2 startingAnchoredPosition;
    engine::Ref<engine::CanvasGroup> canvasGroup;  // Fade only
    float startingAlpha = 1.0f;

    // From the away state to the resting state; switches the target on first. Inactive for a type outside
    // the table or a target without the rectangle a slide needs.
    engine::TweenHandle GetInAnimation();
    // From the current state to the away state; when it completes the target is switched off and put back
    // to its resting values, so the next in-animation starts from them.
    engine::TweenHandle GetOutAnimation();
    // One tween from the current state to the away state, on unscaled time.
    engine::TweenHandle InitAnimation(float duration);
    // Kills the tweens on the target without completing them.
    void KillAnimations();
    void ResetToInitialPositon();
    // Takes the resting values once. The panel calls it for its parts when it wakes, before it switches its
    // root off (parts on a switched-off root would otherwise wake only when first shown).
    void TakeStartingValues();

    AnimationType animationType() const { return settings.animationType; }

protected:
    void Awake() override;

private:
    engine::Transform* Target() const;

    bool initialised_ = false;
};
