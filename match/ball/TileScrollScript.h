#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"

// Moves a UI rectangle up and down between two heights, turning at each.
class TileScrollScript : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> image;
    float speedY = 10.0f;
    float minY = -100.0f;
    float maxY = 100.0f;
    int direction = 1;  // 1 up, -1 down
    engine::Vector3 currentPosition;

protected:
    void OnEnable() override;
    void Update() override;
};
