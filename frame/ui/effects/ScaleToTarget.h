#pragma once

#include "engine/core/Routine.h"
#include "frame/sound/SoundType.h"
#include "frame/ui/effects/UiEffect.h"

// At start the element shrinks to nothing, waits _delayForScale seconds of game time, then scales up to
// _targetScale on SlightBounce over _durationForScale (unscaled), with an optional sound as it begins.
class ScaleToTarget : public UiEffect {
public:
    // Scene data.
    float _targetScale = 1.0f;
    float _durationForScale = 2.0f;
    float _delayForScale = 0.0f;
    SoundType withSound = SoundType::Invalid;

    // The sound plays at full volume: its loudness has nothing to do with the delay.
    static constexpr float kSoundVolume = 1.0f;

protected:
    void Start() override;

private:
    engine::Routine ScaleIn();
};
