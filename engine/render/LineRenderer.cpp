/*
 * Stores the points of a line and guards access to single points by index, so a bad index is
 * reported instead of reaching the vector.
 */
#include "engine/render/LineRenderer.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    // Shrinking drops points from the end, and growing keeps those already set. The sign test
    // comes before the cast, which would turn -1 into a huge size.
    positions_.resize(count > 0 ? static_cast<std::size_t>(count) : 0u, Vector3::Zero());
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer: no point " + std::to_string(index) + " among " +
                   std::to_string(positionCount()));
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer: no point " + std::to_string(index) + " among " +
                   std::to_string(positionCount()));
        return Vector3::Zero();
    }
    return positions_[static_cast<std::size_t>(index)];
}

}  // namespace engine
