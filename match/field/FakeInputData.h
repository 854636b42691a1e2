#pragma once

// The simulated swipe of one bot kick, handed to the kick controller in place of a drawn line.
struct FakeInputData {
    float curveWidth = 0.0f;  // signed sideways bend; its sign gives the side the swipe bulges to
    float swipeSpeed = 0.0f;  // normalised draw speed, 0..1

    friend bool operator==(const FakeInputData&, const FakeInputData&) = default;
};
