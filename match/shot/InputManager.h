#pragma once

#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

class BallPhysicsController;
class ConfigMain;
class KickControllerBase;
class LineDrawingController;

// The touch surface of the shot: a full-screen panel of the match HUD. A shot is drawn by pressing inside a
// small start area that follows the ball on screen, dragging and lifting; the stroke goes point by point to
// the line drawing and, on release, to the kick controller, which casts the shot. A stroke held longer than
// the draw time releases itself; a release inside the excluded area cancels it. A tap skips the match
// intro, once. The kick controller shows the panel on the local player's turn and hides it otherwise.
// Main thread only.
class InputManager : public engine::Behaviour,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler,
                     public engine::IPointerClickHandler {
public:
    using PointAction = std::function<void(engine::Vector2)>;

    // Scene data.
    std::shared_ptr<const ConfigMain> config;
    engine::Ref<engine::RectTransform> exludedAreaEnd;  // releasing inside it cancels the shot
    engine::Ref<engine::RectTransform> validStartArea;  // a press must start inside it
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::Canvas> uiRootCanvas;

    PointAction OnBeginDragAction;
    PointAction OnDragAction;
    PointAction OnEndDragAction;
    // Skips the intro; true when it did (the action is then dropped).
    std::function<bool()> SkipOnClick;

    engine::Vector3 lastPosition;  // screen pixels, z 0
    bool isDragging = false;
    float currentDragDurationSeconds = 0.0f;
    engine::Ref<LineDrawingController> lineDrawingController;
    bool processDrag = false;  // set once the intro is over
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::RectTransform> rootRect;
    engine::Ref<BallPhysicsController> ballPhysicsController;

    // Binds the stroke to the line drawing and its end to the kick controller (after any end action already
    // there); a kick controller whose mode has a skippable intro gets the tap.
    void Init(LineDrawingController* lineDrawing, KickControllerBase* kickController);
    void SetActiveBall(BallPhysicsController* ball);
    // Ends a running stroke without a shot and clears the line (the turn's time ran out).
    void CancelInput();

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine StartUp();
    void Release();
};
