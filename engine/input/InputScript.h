#pragma once

#include <string>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/testing/Harness.h"

namespace engine::testing {

// Scripted gestures for tests: each call injects its events and steps the harness, so a test reads like
// what a player does. Every step uses the harness's default frame time.
class InputScript {
public:
    explicit InputScript(Harness& harness) : harness_(harness) {}

    // One frame each.
    void Press(Vector2 position, int fingerId = 0);
    void MoveTo(Vector2 position, int fingerId = 0);
    void Release(Vector2 position, int fingerId = 0);
    void Cancel(Vector2 position, int fingerId = 0);
    // Press, then release on the next frame: two frames.
    void Tap(Vector2 position, int fingerId = 0);
    // Press at from, `steps` frames of evenly spaced moves ending at to, release at to.
    void Drag(Vector2 from, Vector2 to, int steps, int fingerId = 0);
    // Key down, then up on the next frame.
    void PressKey(KeyCode key);
    // Text typed in one frame.
    void Type(const std::string& utf8);
    // The mouse moves to `at` and the wheel turns by delta, in one frame.
    void Scroll(Vector2 at, Vector2 delta);

private:
    Harness& harness_;
};

}  // namespace engine::testing
