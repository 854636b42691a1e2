/*
 * Plays a single entry: scale zero, an optional wait, then a scaling routine and a sound side by
 * side.
 */
#include "frame/ui/effects/ScaleToTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "frame/coroutines/AnimationCurveHolder.h"
#include "frame/coroutines/CoroutineUtils.h"
#include "frame/sound/SoundManager.h"

void ScaleToTarget::Start() {
    StartRoutine(ScaleIn());
}

engine::Routine ScaleToTarget::ScaleIn() {
    // Set before the wait, so the element does not show at its scene size during the delay.
    transform()->SetLocalScale(engine::Vector3::Zero());
    if (_delayForScale > 0.0f) co_await engine::WaitSeconds{_delayForScale};
    // Started rather than awaited, so the sound below comes as the scaling begins, not after it.
    StartRoutine(CoroutineUtils::ScaleTransform(transform(),
                                                AnimationCurveHolder::GetCurve(CurveTemplates::SlightBounce),
                                                _durationForScale, 0.0f, _targetScale));
    if (withSound != SoundType::Invalid) {
        if (SoundManager* sounds = SoundManager::instance()) sounds->PlaySound(withSound, kSoundVolume);
    }
}
