#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"
#include "engine/render/StrokeStyle.h"

namespace engine {

// A polyline through points (world space, or the object's local space when useWorldSpace is off), coloured
// along its length by a gradient and as wide as widthCurve(t) x widthMultiplier at fraction t of the way.
// State only: a drawing backend reads it.
class LineRenderer : public Renderer, public StrokeStyle {
public:
    LineRenderer() = default;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at the origin; negative counts become 0.
    void SetPositionCount(int count);
    // An index outside 0..positionCount()-1 is logged and ignored (GetPosition then gives the origin).
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    const std::vector<Vector3>& GetPositions() const { return positions_; }

    bool useWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }

private:
    std::vector<Vector3> positions_;
    bool useWorldSpace_ = true;
};

}  // namespace engine
