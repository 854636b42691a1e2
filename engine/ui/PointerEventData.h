#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace engine {

class Graphic;

// One hit of the UI hit test. Results come topmost first.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int sortingOrder = 0;  // of the canvas that sorts the graphic
    int depth = 0;         // draw position within that canvas: higher is on top
    Vector2 screenPosition;

    bool isValid() const { return static_cast<bool>(gameObject); }
};

// The state of one pointer (a finger, or the mouse as -1), handed to every UI handler. The event system
// keeps one per pointer for as long as the pointer is down (the mouse's lives on while it hovers).
class PointerEventData {
public:
    enum class InputButton { Left, Right, Middle };

    int pointerId = 0;
    InputButton button = InputButton::Left;
    Vector2 position;       // screen pixels
    Vector2 delta;          // since the previous frame
    Vector2 pressPosition;  // where the current press began
    Vector2 scrollDelta;
    int clickCount = 0;
    float clickTime = 0.0f;  // unscaled time of the last press
    bool eligibleForClick = false;
    bool dragging = false;
    // The drag threshold applies to this press; a handler may clear it while the press begins (a slider
    // follows the finger at once).
    bool useDragThreshold = true;

    Ref<GameObject> pointerEnter;     // hovered object (the raw hit)
    Ref<GameObject> pointerPress;     // the object that took the press
    Ref<GameObject> rawPointerPress;  // the raw hit at the press
    Ref<GameObject> lastPress;        // the object of the previous press
    Ref<GameObject> pointerDrag;      // the object that takes drag events
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;  // objects that received an enter and no exit yet

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }
};

}  // namespace engine
