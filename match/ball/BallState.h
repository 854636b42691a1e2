#pragma once

// Where the ball is in its turn: on the spot, flying along the spline, about to be caught or caught, about
// to become a free body or free, or out of play.
enum class BallState {
    ReadyForKick = 0,
    Kick = 1,
    AwaitingCatch = 2,
    Catched = 3,
    AwaitingPhysics = 4,
    Physics = 5,
    OutOfPhysicBorders = 6,
};
