#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// A component that can veto hits on its object and everything below it (masks do, by their rectangle).
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const = 0;
};

}  // namespace engine
