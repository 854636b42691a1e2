/*
 * Answers the shot code's questions about the attacker from two sources: the drawn line for
 * points, speed and width, and the scene's fixed numbers for stats.
 */
#include "minigames/simulation/SimulationPlayerBehaviour.h"

#include <stdexcept>

#include "match/shot/LineDrawingController.h"

std::vector<engine::Vector2> SimulationPlayerBehaviour::GetScreenPoints(const KickEventData&) {
    // Without a line the shot simply has no points.
    const LineDrawingController* line = lineDrawingController.Get();
    return line ? line->ScreenPoints() : std::vector<engine::Vector2>{};
}

engine::Vector3 SimulationPlayerBehaviour::GetKickTargetPosition(engine::Vector3) {
    // A caller that does reach this gets a std::logic_error, not a default target.
    throw std::logic_error("SimulationPlayerBehaviour.GetKickTargetPosition is not implemented");
}

float SimulationPlayerBehaviour::GetDrawingSpeed() {
    const LineDrawingController* line = lineDrawingController.Get();
    // A missing line counts as a duration of zero. GetCurrentPower multiplies the speed returned
    // here by Power.
    return DrawingSpeedFromDuration(line ? line->lastDrawingDuration : 0.0f);
}

float SimulationPlayerBehaviour::GetRawStatValue(CharacterStatEnum statType) const {
    switch (statType) {
        case CharacterStatEnum::Curvature:
            return static_cast<float>(Curvature) * 0.01f;
        case CharacterStatEnum::Power:
            return static_cast<float>(Power) * 0.01f;
        // Any stat other than Curvature and Power reads as Accuracy. The 0.01 scales a stat of 50
        // to 0.5.
        default:
            return static_cast<float>(Accuracy) * 0.01f;
    }
}

float SimulationPlayerBehaviour::GetCurveWidth() {
    const LineDrawingController* line = lineDrawingController.Get();
    return line ? line->curveWidth : 0.0f;
}
