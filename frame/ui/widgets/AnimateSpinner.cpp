/*
 * Keeps a transform turning from the moment it is enabled, by one relative tween repeated without
 * end.
 */
#include "frame/ui/widgets/AnimateSpinner.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tweens.h"

void AnimateSpinner::Spin(engine::Transform* target, float degreesPerSecond, engine::Ease ease) {
    // Ends the tween of an earlier call and resets the pose, so repeated enabling neither stacks
    // turns nor starts from a half-turned angle.
    engine::Tweens::Kill(target);
    target->SetLocalRotation(engine::Quaternion::Identity());
    target->SetLocalScale(engine::Vector3::One());
    // A turn without a positive length would loop without end inside one frame.
    if (!(degreesPerSecond > 0.0f) || !std::isfinite(degreesPerSecond)) {
        engine::Log::Warning("AnimateSpinner: a speed of " + std::to_string(degreesPerSecond) +
                             " degrees per second cannot turn; the spinner stands still");
        return;
    }
    // The duration is that of one full turn: 90 degrees per second gives 360 / 90 = 4 seconds.
    engine::Tweens::LocalRotate(target, engine::Vector3(0.0f, 0.0f, -360.0f), 360.0f / degreesPerSecond)
        .SetRelative()
        .SetEase(ease)
        .SetLoops(-1, engine::LoopType::Incremental);
}

void AnimateSpinner::OnEnable() {
    engine::Transform* target = spinner.Get();
    if (target == nullptr) {
        engine::Log::Error("AnimateSpinner: no spinner");
        return;
    }
    Spin(target, spinnerSpeed, engine::Ease::OutCubic);
}
