#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"

// Presses a button in: the target shrinks while the button is held and springs back on release.
class ButtonScaleAnimations : public engine::Behaviour,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler {
public:
    static constexpr float scaleDown = 0.9f;

    engine::Ref<engine::Transform> target;  // the own transform when absent
    engine::Ref<engine::Button> myButton;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};
