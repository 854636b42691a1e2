#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

// Keeps a UI element over another one (a highlight over the control it points at): every frame it takes
// the other's world position, rotation and scale.
class MatchOtherRectTransformPositionAndScale : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::RectTransform> otherRectTransform;

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Ref<engine::RectTransform> rectTransform_;
};
