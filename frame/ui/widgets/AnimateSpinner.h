#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"

// A busy indicator: turns its spinner about z at spinnerSpeed degrees per second of game time, each turn
// eased out-cubic and continuing from where the last one ended, for as long as it is enabled.
class AnimateSpinner : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Transform> spinner;
    float spinnerSpeed = 250.0f;  // degrees per second; not positive: the spinner stands still

    // Starts the endless turn of `target` at `degreesPerSecond` with `ease`, from no rotation and unit
    // scale, replacing any tween it had; shared with the sprite loader's spinner.
    static void Spin(engine::Transform* target, float degreesPerSecond, engine::Ease ease);

protected:
    void OnEnable() override;
};
