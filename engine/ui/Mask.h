#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/RaycastFilter.h"

namespace engine {

// Clips what lies below it to its rectangle, for drawing and for the hit test: a point outside the mask
// does not hit its children. The object's own graphic gives the mask its shape; showMaskGraphic says
// whether that graphic is also drawn (it takes part in the hit test either way).
class Mask : public Behaviour, public ICanvasRaycastFilter {
public:
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool value) { showMaskGraphic_ = value; }

    bool IsRaycastLocationValid(Vector2 screenPoint) const override;

protected:
    void Awake() override;

private:
    bool showMaskGraphic_ = true;
};

}  // namespace engine
