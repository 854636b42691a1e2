#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// Developer check of the goal line: while activated, it watches its own position (moved by hand or by a
// test object) and switches itself off once that point lies clearly past the goal plane, clearly inside or
// clearly outside the mouth, with a margin of twice the ball radius. It reports nothing else.
class AfterLineTriggerDebuggerEditor : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> center;
    engine::Ref<engine::Transform> topLimit;
    engine::Ref<engine::Transform> leftLimit;
    engine::Ref<engine::Transform> rightLimit;
    float ballRadius = 0.115f;
    bool activated = false;

protected:
    void Update() override;
};
