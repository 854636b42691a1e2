/*
 * Turns an anchor's movement points into world positions, either the corners alone or samples
 * along the closed path they form.
 */
#include "minigames/TargetAnchor.h"

std::vector<engine::Vector3> TargetAnchor::MovementPositions() const {
    std::vector<engine::Vector3> points;
    for (const auto& point : movementPoints)
        if (const engine::Transform* node = point.Get()) points.push_back(node->position());
    return points;
}

std::vector<engine::Vector3> TargetAnchor::GetTrajectory() const {
    const std::vector<engine::Vector3> corners = MovementPositions();
    if (corners.size() < 2) return {transform()->position()};
    std::vector<engine::Vector3> samples;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const engine::Vector3 a = corners[i];
        const engine::Vector3 b = corners[(i + 1) % corners.size()];
        // A segment of length 2 gives a step of 1/11, so about 11 samples; length 0 gives step 1
        // and one sample. Corner b is left to the next segment.
        const float step = 1.0f / (5.0f * engine::Vector3::Distance(a, b) + 1.0f);
        for (float s = 0.0f; s < 1.0f; s += step) samples.push_back(a + (b - a) * s);
    }
    return samples;
}
