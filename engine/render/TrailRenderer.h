#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"
#include "engine/render/StrokeStyle.h"

namespace engine {

// The streak an object leaves behind: while emitting, each frame that the object has moved at least
// minVertexDistance from the newest point adds its world position; points older than `time` seconds of
// game time drop off. Coloured by a gradient and as wide as widthCurve(t) x widthMultiplier along the
// trail, t = 0 at the object. State only: a drawing backend reads it.
class TrailRenderer : public Renderer, public StrokeStyle {
public:
    TrailRenderer() = default;

    float time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds > 0.0f ? seconds : 0.0f; }
    float minVertexDistance() const { return minVertexDistance_; }
    void SetMinVertexDistance(float distance) { minVertexDistance_ = distance > 0.0f ? distance : 0.0f; }
    bool emitting() const { return emitting_; }
    void SetEmitting(bool emitting) { emitting_ = emitting; }
    // Drops every point at once.
    void Clear() { points_.clear(); }

    // Oldest first.
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const;  // the origin for an index out of range
    std::vector<Vector3> GetPositions() const;

protected:
    void LateUpdate() override;

private:
    struct Point {
        Vector3 position;
        double born;
    };
    std::vector<Point> points_;
    float time_ = 5.0f;
    float minVertexDistance_ = 0.1f;
    bool emitting_ = true;
};

}  // namespace engine
