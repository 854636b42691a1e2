#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// Turns touches and the mouse into UI events. One per runtime (a runtime service, made by the first
// canvas or the first call to current()); it runs in the input phase, right after the input state is
// updated, so every script sees this frame's events before its Update.
//
// The hit test finds the topmost raycast target under a point: canvases by sorting order, then later
// siblings over earlier ones and children over their parents. A graphic is a target when it is enabled
// on an active object, has raycastTarget set, contains the point, is not refused by a canvas group above
// (blocksRaycasts) and is not clipped by a mask above. A non-interactable control is still hit (it blocks
// what lies below) but does not react.
//
// Per pointer: a press goes to the nearest object (from the hit upwards) that handles pointer-down; that
// object, or the nearest click handler, keeps the press. Moving past the drag threshold (pixels from the
// press point, not scaled) begins a drag on the nearest drag handler; from then on the press can no
// longer click. Releasing sends pointer-up to the pressed object, and a click when the release is over the
// same object that took the press. Enter and exit follow the hovered object and its parents. Touches
// leave with their release; the mouse (pointer -1) keeps hovering.
class EventSystem final : public RuntimeService {
public:
    EventSystem();
    ~EventSystem() override;

    // The running engine's event system (made on first use); null without a running engine.
    static EventSystem* current();

    int pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(int pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

    // Whether any pointer (a finger or the mouse) is over a UI object now.
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int pointerId) const;

    // Every target under the point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    // Deselects the old object (IDeselectHandler) and selects the new one (ISelectHandler).
    void SetSelectedGameObject(GameObject* selected);

    // The data of a pointer that is down or hovering, or null.
    const PointerEventData* GetPointerData(int pointerId) const;

    // One frame of event processing; the input-phase hook calls it, once per frame.
    void Process();

private:
    PointerEventData& DataFor(int pointerId, Vector2 position, bool& created);
    void ProcessPointer(int pointerId, Vector2 position, bool pressed, bool released, bool canceled);
    void ProcessHover(PointerEventData& data);
    void Press(PointerEventData& data, GameObject* hit);
    void Release(PointerEventData& data, GameObject* hit, bool canceled);
    void Drag(PointerEventData& data);
    void EnterExit(PointerEventData& data, GameObject* newTarget);
    void DeselectIfSelectionChanged(GameObject* hit);

    Runtime& runtime_;
    std::uint64_t hook_ = 0;
    int processedFrame_ = -1;
    int dragThreshold_ = 10;
    std::map<int, PointerEventData> pointers_;
    // The last press of each pointer id, kept across touches so that double taps count.
    struct LastPress {
        Ref<GameObject> object;
        float time = 0.0f;
        int clickCount = 0;
    };
    std::map<int, LastPress> lastPress_;
    Ref<GameObject> selected_;
    bool selecting_ = false;
};

}  // namespace engine
