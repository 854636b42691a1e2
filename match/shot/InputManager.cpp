/*
 * Turns pointer events into a stroke and passes it on through the actions that Init binds. StartUp
 * opens the panel for drags after the intro; OnBeginDrag starts a stroke, OnDrag extends it, and
 * Release ends it, called either by the lifted finger or by Update when time is up. isDragging
 * marks the one running stroke, so whichever comes second finds nothing to release. CancelInput
 * drops a stroke without calling the end action.
 */
#include "match/shot/InputManager.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"
#include "match/ball/BallPhysicsController.h"
#include "match/config/ConfigMain.h"
#include "match/presentation/IntroController.h"
#include "match/shot/IIntroSkipper.h"
#include "match/shot/KickControllerBase.h"
#include "match/shot/LineDrawingController.h"

void InputManager::Init(LineDrawingController* lineDrawing, KickControllerBase* kickController) {
    lineDrawingController = lineDrawing;
    // The actions hold handles rather than raw pointers, so a destroyed receiver is skipped.
    const engine::Ref<LineDrawingController> line(lineDrawing);
    OnBeginDragAction = [line](engine::Vector2 p) {
        if (LineDrawingController* l = line.Get()) l->OnBeginDrag(p);
    };
    OnDragAction = [line](engine::Vector2 p) {
        if (LineDrawingController* l = line.Get()) l->OnPointerMove(p);
    };
    if (kickController == nullptr) return;
    const engine::Ref<KickControllerBase> kick(kickController);
    // The earlier action moves into the new one and runs first. Each further Init with a kick
    // controller therefore adds another link to the chain.
    OnEndDragAction = [previous = std::move(OnEndDragAction), kick](engine::Vector2 p) {
        if (previous) previous(p);
        if (KickControllerBase* k = kick.Get()) k->OnLineDrawingComplete(p);
    };
    if (dynamic_cast<IIntroSkipper*>(kickController) != nullptr) {
        SkipOnClick = [kick] {
            auto* skipper = dynamic_cast<IIntroSkipper*>(kick.Get());
            return skipper != nullptr && skipper->Action_SkipIntro();
        };
    }
}

void InputManager::SetActiveBall(BallPhysicsController* ball) {
    ballPhysicsController = ball;
}

void InputManager::Start() {
    StartRoutine(StartUp());
}

engine::Routine InputManager::StartUp() {
    rootRect = engine::RectTransform::Ensure(gameObject());
    const engine::WaitWhile introPending{[] {
        const IntroController* intro = IntroController::instance();
        return intro != nullptr && intro->WillShowIntro();
    }};
    // Until this wait ends processDrag is false and drags are ignored.
    co_await introPending;
    mainCamera = engine::Camera::main();
    processDrag = true;
}

void InputManager::Update() {
    engine::Camera* camera = mainCamera.Get();
    BallPhysicsController* ball = ballPhysicsController.Get();
    if (camera == nullptr || ball == nullptr) return;
    if (isDragging) {
        // A panel built without the match configuration still ends a held stroke at the default time.
        static const ConfigBallKick defaults;
        // Without a configuration the default kick settings supply the limit.
        const float drawTime = config ? config->Kick().TimeToDrawLine() : defaults.TimeToDrawLine();
        // Checked before the frame's time is added, so the release comes on the first frame that
        // finds the total above the limit, at the last known position.
        if (currentDragDurationSeconds > drawTime)
            Release();
        else
            currentDragDurationSeconds += engine::Time::deltaTime();
        // The start area stays where it was while a stroke runs.
        return;
    }
    engine::RectTransform* area = validStartArea.Get();
    if (area == nullptr) return;
    const engine::Transform* ballNode = ball->BallTransform() ? ball->BallTransform() : ball->transform();
    const engine::Vector3 screen = camera->WorldToScreenPoint(ballNode->position());
    engine::Vector2 local;
    // The ball's screen point is converted into the root panel's space before the area is placed
    // there.
    if (engine::RectTransformUtility::ScreenPointToLocalPoint(rootRect.Get(), {screen.x, screen.y}, local))
        area->SetAnchoredPosition(local);
}

void InputManager::OnBeginDrag(engine::PointerEventData& eventData) {
    if (!processDrag) return;
    // A press outside leaves isDragging false, so the drag events that follow it are ignored.
    if (!engine::RectTransformUtility::RectangleContainsScreenPoint(validStartArea.Get(), eventData.position))
        return;
    currentDragDurationSeconds = 0.0f;
    isDragging = true;
    lastPosition = eventData.position;
    if (OnBeginDragAction) OnBeginDragAction(eventData.position);
}

void InputManager::OnDrag(engine::PointerEventData& eventData) {
    if (!processDrag || !isDragging) return;
    lastPosition = eventData.position;
    if (OnDragAction) OnDragAction(eventData.position);
}

void InputManager::OnEndDrag(engine::PointerEventData& eventData) {
    if (!processDrag) return;
    lastPosition = eventData.position;
    Release();
}

void InputManager::Release() {
    if (!isDragging) return;
    // Cleared before the actions run: the kick controller hides the panel from within them, and
    // OnDisable would otherwise cancel this stroke and clear its line.
    isDragging = false;
    const engine::Vector2 point(lastPosition.x, lastPosition.y);
    if (engine::RectTransformUtility::RectangleContainsScreenPoint(exludedAreaEnd.Get(), point)) {
        if (LineDrawingController* line = lineDrawingController.Get()) line->ClearLine();
        return;
    }
    // The line drawing gets the last point before the kick controller is told that the stroke is
    // complete.
    if (LineDrawingController* line = lineDrawingController.Get()) line->OnEndDrag(point);
    if (OnEndDragAction) OnEndDragAction(point);
}

void InputManager::OnPointerClick(engine::PointerEventData&) {
    if (!SkipOnClick) return;
    const IntroController* intro = IntroController::instance();
    if (intro == nullptr || !intro->ReactToClick()) return;
    // Kept after an unsuccessful attempt, so a later tap can try again.
    if (SkipOnClick()) SkipOnClick = nullptr;
}

// Does nothing without a running stroke, so an already finished line is left alone.
void InputManager::CancelInput() {
    if (!isDragging) return;
    isDragging = false;
    if (LineDrawingController* line = lineDrawingController.Get()) line->ClearLine();
}

void InputManager::OnDisable() {
    // Hiding the panel mid-stroke must not leave a stroke that releases itself as a shot when it shows again.
    CancelInput();
}

void InputManager::OnDestroy() {
    OnBeginDragAction = nullptr;
    OnDragAction = nullptr;
    OnEndDragAction = nullptr;
    SkipOnClick = nullptr;
}
