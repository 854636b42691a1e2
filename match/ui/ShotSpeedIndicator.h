#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

// The shot-speed widget of the HUD. It is told each shot's power but shows nothing: it rests hidden off
// screen.
class ShotSpeedIndicator : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::RectTransform> container;
    float offScreenPosition = 0.0f;  // the anchored x where it rests
    engine::Ref<engine::Label> speedLabel;

    void ShowSpeed(float speed) { (void)speed; }
    void ResetPosition();

protected:
    void Awake() override { ResetPosition(); }
    void OnDestroy() override;
};
