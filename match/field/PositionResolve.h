#pragma once

// Where a ball position lies against the goal's after-line trigger: in front of the goal line, past it
// outside the goal, past it inside the goal, or on the frame (neither).
enum class PositionResolve {
    BeforeLine = 0,
    Miss = 1,
    Score = 2,
    Undefined = 3,
};
