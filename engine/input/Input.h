#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputBackend.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Touches, mouse, keys and typed text of the running engine, as of the current frame. The state is updated
// once per frame in the input phase (the first thing a frame does), from the backend and from injected
// events; everything read during the rest of the frame sees the same values.
//
// Phase rules: a touch shows Began in its first frame, then Moved (it moved since the last frame) or
// Stationary, then Ended or Canceled for one frame, and is gone the frame after. A press and a release that
// arrive in the same frame are split over two frames, so Began is always seen. The same holds for keys and
// mouse buttons (a down and an up never land in one frame), and a key held down reports GetKeyDown once.
//
// The mouse: its left button appears in the touch list as finger -1 while held (finger ids of real touches
// start at 0, so the two never clash); the pointer events of the UI use the same id.
//
// Without a running engine every query answers "nothing pressed"; injecting needs one.
class Input {
public:
    static int touchCount();
    // Throws std::out_of_range for an index outside 0..touchCount()-1.
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();

    static bool GetMouseButton(int button);      // held
    static bool GetMouseButtonDown(int button);  // went down this frame
    static bool GetMouseButtonUp(int button);    // went up this frame
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();  // this frame's wheel movement
    static bool mousePresent();         // a mouse event has been seen

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Printable characters typed this frame (UTF-8). Editing keys (backspace, enter) are keys, not text.
    static const std::string& inputString();

    // Replaces the event source of the running engine (null: the null backend).
    static void SetBackend(std::unique_ptr<InputBackend> backend);

    // Test and front-end entry points: the event takes effect in the next input phase.
    static void InjectEvent(InputEvent event);
    // Began, Moved, Ended or Canceled; Stationary is what a touch does by itself and is ignored here.
    static void InjectTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void InjectMouseButton(int button, bool down, Vector2 position);
    static void InjectMouseMove(Vector2 position);
    static void InjectScroll(Vector2 delta);
    static void InjectKey(KeyCode key, bool down);
    static void InjectText(std::string utf8);

    // Systems that run in the input phase (the UI events, the back action) call this first, so they see
    // this frame's input whatever order their hooks were added in. Does nothing a second time per frame.
    static void EnsureFrameUpdated();
};

}  // namespace engine
