/*
 * Converts between an object's place and its distance and angle from the goal, in the direction
 * the option selects.
 */
#include "match/field/DistanceFromGoalSimple.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "match/field/PositionPair.h"

void DistanceFromGoalSimple::Refresh() {
    const engine::Transform* goal = goalCenter.Get();
    if (goal == nullptr) return;
    engine::Transform* self = transform();
    if (configurationOption == DistanceConfigurationOption::UseTransformCoordinates) {
        distance = engine::Vector3::Distance(self->position(), goal->position());
        angle = PositionPair::UnsignedAngle(goal->forward(), self->position(), goal->position());
        return;
    }
    const float radians = angle * engine::Mathf::Deg2Rad;
    const engine::Vector3 at = self->position();
    // Distance 20 at 30 degrees gives x = 10 and a z 17.3 below the goal's.
    self->SetPosition(
        {distance * std::sin(radians), at.y, goal->position().z - distance * std::cos(radians)});
}
