/*
 * Plays gestures by queuing events through Input and then stepping the harness, because injected
 * events take effect only in a frame's input phase. Touches persist between calls, so MoveTo,
 * Release and Cancel need an earlier Press with the same finger id.
 */
#include "engine/input/InputScript.h"

#include "engine/input/Input.h"

namespace engine::testing {

void InputScript::Press(Vector2 position, int fingerId) {
    Input::InjectTouch(fingerId, TouchPhase::Began, position);
    harness_.Step();
}

void InputScript::MoveTo(Vector2 position, int fingerId) {
    Input::InjectTouch(fingerId, TouchPhase::Moved, position);
    harness_.Step();
}

void InputScript::Release(Vector2 position, int fingerId) {
    Input::InjectTouch(fingerId, TouchPhase::Ended, position);
    harness_.Step();
}

void InputScript::Cancel(Vector2 position, int fingerId) {
    Input::InjectTouch(fingerId, TouchPhase::Canceled, position);
    harness_.Step();
}

void InputScript::Tap(Vector2 position, int fingerId) {
    Press(position, fingerId);
    Release(position, fingerId);
}

void InputScript::Drag(Vector2 from, Vector2 to, int steps, int fingerId) {
    Press(from, fingerId);
    // Starts at 1 because the press already covers from: 4 steps give t = 0.25, 0.5, 0.75 and 1.
    // With steps at 0 or below, the loop and its division are skipped.
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        MoveTo(Vector2::LerpUnclamped(from, to, t), fingerId);
    }
    Release(to, fingerId);
}

void InputScript::PressKey(KeyCode key) {
    Input::InjectKey(key, true);
    harness_.Step();
    Input::InjectKey(key, false);
    harness_.Step();
}

void InputScript::Type(const std::string& utf8) {
    Input::InjectText(utf8);
    harness_.Step();
}

void InputScript::Scroll(Vector2 at, Vector2 delta) {
    Input::InjectMouseMove(at);
    Input::InjectScroll(delta);
    harness_.Step();
}

}  // namespace engine::testing
