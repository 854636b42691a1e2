#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"

// Sideways drags over the menu character spin it (and the background behind it); the spin goes on after
// the finger stops and falls linearly to rest. The spin is in degrees per frame, so how fast it turns
// depends on the frame rate.
class SwipeController : public engine::Behaviour,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    float swipeRotationSpeed = 1.0f;
    float rotationLimit = 90.0f;     // degrees per frame
    float accelerationSpeed = 1.0f;  // degrees per frame per second
    float screenHeightMultiplier = 1.0f;
    float currentRotation = 0.0f;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void SwipeRotation(float delta);

protected:
    void Start() override;
    void Update() override;
};
