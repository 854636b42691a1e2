/*
 * Plays one entry per enable and branches on type. Fade records the subtree's alphas and starts
 * the fade directly; the other types go through SelfScale, which picks a scaling helper and, for a
 * single axis, its pivot. A running fade_ tells OnDisable that the alphas still have to be put
 * back.
 */
#include "frame/ui/effects/SelfScaleOnEntry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "frame/coroutines/CoroutineUtils.h"

void SelfScaleOnEntry::OnEnable() {
    if (type == AnimationType::Fade) {
        // Fades like SelfFadeOnEntry: transparent at once, then in to each graphic's own alpha.
        alphas_.Take(transform());
        fade_ =
            StartRoutine(CoroutineUtils::FadeAllChildren(transform(), duration, 0.0f, 1.0f, false, delay));
        return;
    }
    StartRoutine(SelfScale());
}

void SelfScaleOnEntry::OnDisable() {
    // A fade cut short would otherwise leave the graphics half transparent for good.
    if (fade_.IsRunning()) alphas_.Restore();
}

engine::Routine SelfScaleOnEntry::SelfScale() {
    // Hidden before the delay, so the element does not show at full size while it waits.
    transform()->SetLocalScale(engine::Vector3::Zero());
    if (delay > 0.0f) co_await engine::WaitSeconds{delay};
    const engine::AnimationCurve& curve = AnimationCurveHolder::GetCurve(curveTemplate);
    // Null on a plain transform; only the single-axis cases need a rectangle, so the check is left
    // to them.
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    switch (type) {
        case AnimationType::Symmetrical: {
            engine::Routine scale = CoroutineUtils::ScaleTransform(transform(), curve, duration, 0.0f, 1.0f);
            co_await std::move(scale);
            break;
        }
        case AnimationType::LeftRight:
        case AnimationType::RightLeft: {
            // The pivot is the edge that stays put: 0 grows from the left, 1 from the right.
            const float pivotX = type == AnimationType::LeftRight ? 0.0f : 1.0f;
            engine::Routine scale = CoroutineUtils::ScaleRectOnX(
                &Required(rect, "SelfScaleOnEntry", "rectangle"), curve, pivotX, duration, 0.0f, 1.0f);
            co_await std::move(scale);
            break;
        }
        case AnimationType::BottomTop:
        case AnimationType::TopBottom: {
            // Likewise for height: 0 grows from the bottom, 1 from the top.
            const float pivotY = type == AnimationType::BottomTop ? 0.0f : 1.0f;
            engine::Routine scale = CoroutineUtils::ScaleRectOnY(
                &Required(rect, "SelfScaleOnEntry", "rectangle"), curve, pivotY, duration, 0.0f, 1.0f);
            co_await std::move(scale);
            break;
        }
        // OnEnable handles Fade without starting this routine; the case completes the switch.
        case AnimationType::Fade:
            break;
    }
}
