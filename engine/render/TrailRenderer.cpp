/*
 * Records an object's path as timed points, dropping old ones and adding new ones once per
 * LateUpdate.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::Zero();
    return points_[static_cast<std::size_t>(index)].position;
}

std::vector<Vector3> TrailRenderer::GetPositions() const {
    std::vector<Vector3> out;
    out.reserve(points_.size());
    for (const Point& p : points_) out.push_back(p.position);
    return out;
}

void TrailRenderer::LateUpdate() {
    const double now = Runtime::Require().time();
    // Expiry runs before the distance test, so once every point has aged out, even a motionless
    // object gets a fresh one. A point added below survives at least until the next update.
    std::erase_if(points_, [&](const Point& p) { return now - p.born >= static_cast<double>(time_); });
    if (!emitting_) return;
    Vector3 here = transform()->position();
    if (!points_.empty() && (here - points_.back().position).magnitude() < minVertexDistance_) return;
    points_.push_back({here, now});
}

}  // namespace engine
