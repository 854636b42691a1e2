#pragma once

#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

// One raw event from a platform (or a test). Pointer ids are finger ids (0 and up); the mouse has its own
// events and shows up as finger -1 while its left button is held.
struct InputEvent {
    enum class Type {
        PointerDown,
        PointerMove,
        PointerUp,
        PointerCancel,
        MouseButtonDown,
        MouseButtonUp,
        MouseMove,
        Scroll,
        KeyDown,
        KeyUp,
        Text,
    };

    Type type = Type::PointerMove;
    int id = 0;        // finger id, or mouse button (0 left, 1 right, 2 middle)
    Vector2 position;  // screen pixels, bottom-left origin
    Vector2 scrollDelta;
    KeyCode key = KeyCode::None;
    std::string text;  // UTF-8; only printable characters reach the typed text
};

// Where raw input comes from. The input system polls it once per frame, at the start of the frame.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Appends the events that arrived since the last poll, oldest first.
    virtual void Poll(std::vector<InputEvent>& events) = 0;
};

// Headless runs: no device, no events. Tests inject events through Input instead.
class NullInputBackend final : public InputBackend {
public:
    void Poll(std::vector<InputEvent>&) override {}
};

}  // namespace engine
