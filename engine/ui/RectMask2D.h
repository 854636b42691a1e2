#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector4.h"
#include "engine/ui/RaycastFilter.h"

namespace engine {

// A rectangular clip without a graphic (scroll views use it): what lies below is drawn and hit only
// inside its rectangle, shrunk by padding (left, bottom, right, top).
class RectMask2D : public Behaviour, public ICanvasRaycastFilter {
public:
    Vector4 padding() const { return padding_; }
    void SetPadding(Vector4 padding) { padding_ = padding; }

    bool IsRaycastLocationValid(Vector2 screenPoint) const override;

protected:
    void Awake() override;

private:
    Vector4 padding_;
};

}  // namespace engine
