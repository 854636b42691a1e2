/*
 * Once per frame, turns each touch and the mouse into enter, exit, move, press, click, drag and
 * scroll calls on UI objects. Process() brings input and canvases up to date, then handles the
 * touches and after them the mouse. RaycastAll() finds what lies under the point, and its top hit
 * steers the hover, press, release and drag steps, which share one PointerEventData per pointer
 * id. Handlers may destroy objects while they run, so objects are held as Ref and read again with
 * Get() afterwards.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

constexpr int kMousePointer = -1;
// Measured from press to press on unscaled time.
constexpr float kDoubleClickSeconds = 0.3f;

// Masks and other filters on the object or above it.
bool PassesFilters(const GameObject* go, Vector2 point) {
    for (const Transform* t = go->transform(); t; t = t->parent())
        for (ICanvasRaycastFilter* filter : t->gameObject()->GetComponents<ICanvasRaycastFilter>()) {
            auto* b = dynamic_cast<Behaviour*>(filter);
            if (b && !b->isActiveAndEnabled()) continue;
            if (!filter->IsRaycastLocationValid(point)) return false;
        }
    return true;
}

struct Candidate {
    RaycastResult result;
    int rank = 0;
};

// Collects the hits of one point. One walker serves all root canvases of a query, because rank_
// and depth_ keep counting from root to root and so stay comparable.
class Walker {
public:
    explicit Walker(Vector2 point) : point_(point) {}

    void WalkRoot(Canvas* canvas) {
        ++rank_;
        Walk(canvas->gameObject(), canvas->sortingOrder(), rank_, true, true);
    }

    std::vector<Candidate> hits;

private:
    // Visits parents before children and siblings in order, so what should lie on top gets the
    // larger depth. Sorting order, rank and raycastOn go by value: a nested canvas changes them
    // for its own subtree, not for its siblings.
    void Walk(GameObject* go, int sortingOrder, int rank, bool raycastOn, bool isRoot) {
        if (!go->activeSelf() || go->IsDestroying()) return;
        std::vector<Canvas*> canvases = go->GetComponents<Canvas>();
        if (!canvases.empty()) {
            auto enabled =
                std::find_if(canvases.begin(), canvases.end(), [](Canvas* c) { return c->enabled(); });
            if (enabled == canvases.end()) return;  // a switched-off canvas shows nothing
            // With the root at rank 1, a nested canvas that overrides sorting gets 2 and the next
            // root 3. At equal sorting order it therefore beats everything ranked 1, later
            // siblings included, and loses to the next root.
            if (!isRoot && (*enabled)->overrideSorting()) {
                sortingOrder = (*enabled)->sortingOrder();
                rank = ++rank_;
            }
            // Without a raycaster here, the setting from the canvas above carries on.
            if (auto* raycaster = go->GetComponent<GraphicRaycaster>()) raycastOn = raycaster->enabled();
        }
        const int depth = ++depth_;
        if (raycastOn) {
            Graphic* g = go->GetComponent<Graphic>();
            // PassesFilters climbs the whole parent chain, so it comes last and runs only for
            // graphics that contain the point.
            if (g && g->isActiveAndEnabled() && g->raycastTarget() && g->Raycast(point_) &&
                CanvasGroup::AllowsRaycasts(go) && PassesFilters(go, point_)) {
                Candidate c;
                c.result.gameObject = go;
                c.result.graphic = g;
                c.result.sortingOrder = sortingOrder;
                c.result.depth = depth;
                c.result.screenPosition = point_;
                c.rank = rank;
                hits.push_back(c);
            }
        }
        for (Transform* child : go->transform()->children())
            Walk(child->gameObject(), sortingOrder, rank, raycastOn, false);
    }

    Vector2 point_;
    int rank_ = 0;
    int depth_ = 0;
};

// Deepest first, without stopAt; a null stopAt means up to the root. The list is complete before
// its handlers run, so reparenting during the calls does not change who is told.
std::vector<Ref<GameObject>> ChainUpTo(GameObject* from, const GameObject* stopAt) {
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = from ? from->transform() : nullptr; t && t->gameObject() != stopAt; t = t->parent())
        chain.emplace_back(t->gameObject());
    return chain;
}

// An object counts as its own ancestor: for a parent and its child the answer is the parent. Null
// for separate hierarchies.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* ta = a->transform(); ta; ta = ta->parent())
        for (Transform* tb = b->transform(); tb; tb = tb->parent())
            if (ta == tb) return ta->gameObject();
    return nullptr;
}

}  // namespace

EventSystem::EventSystem() : runtime_(Runtime::Require()) {
    hook_ = runtime_.AddPhaseHook(FramePhase::Input, [this] { Process(); });
}

EventSystem::~EventSystem() {
    // The hook holds a bare this; left registered, it would call into a destroyed object.
    runtime_.RemovePhaseHook(hook_);
}

EventSystem* EventSystem::current() {
    Runtime* runtime = Runtime::Current();
    return runtime ? &runtime->Service<EventSystem>() : nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [](const auto& entry) { return static_cast<bool>(entry.second.pointerEnter); });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && static_cast<bool>(it->second.pointerEnter);
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
    UiSystem* ui = UiSystem::Current();
    if (!ui) return {};
    Walker walker(screenPosition);
    for (Canvas* canvas : ui->RootCanvasesInOrder()) walker.WalkRoot(canvas);
    std::vector<Candidate>& hits = walker.hits;
    // Sorting order decides first, then the later canvas, then the later visit: a hit at order 5
    // precedes one at order 0 whatever their depths.
    std::stable_sort(hits.begin(), hits.end(), [](const Candidate& a, const Candidate& b) {
        if (a.result.sortingOrder != b.result.sortingOrder)
            return a.result.sortingOrder > b.result.sortingOrder;
        if (a.rank != b.rank) return a.rank > b.rank;
        return a.result.depth > b.result.depth;
    });
    std::vector<RaycastResult> out;
    out.reserve(hits.size());
    for (const Candidate& c : hits) out.push_back(c.result);
    return out;
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    if (selecting_) return;  // a select handler selecting something else would loop
    if (selected_.Get() == selected) return;
    selecting_ = true;
    Ref<GameObject> old = selected_;
    // Set before the handlers run, so currentSelectedGameObject() already gives the new object
    // inside OnDeselect.
    selected_ = selected;
    if (GameObject* o = old.Get())
        ExecuteEvents::Execute<IDeselectHandler>(o, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (GameObject* n = selected_.Get())
        ExecuteEvents::Execute<ISelectHandler>(n, [](ISelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

// Finds or makes the pointer's entry. When created is set, the entry has no earlier position to
// measure movement from, so callers use a zero delta.
PointerEventData& EventSystem::DataFor(int pointerId, Vector2 position, bool& created) {
    auto it = pointers_.find(pointerId);
    created = it == pointers_.end();
    if (created) {
        it = pointers_.emplace(pointerId, PointerEventData{}).first;
        it->second.pointerId = pointerId;
        it->second.position = position;
        // A finger's entry is erased at its release. Without restoring the last press here, each
        // tap would count as the first.
        if (auto last = lastPress_.find(pointerId); last != lastPress_.end()) {
            it->second.lastPress = last->second.object;
            it->second.clickTime = last->second.time;
            it->second.clickCount = last->second.clickCount;
        }
    }
    return it->second;
}

void EventSystem::Process() {
    // Keeps a second call in one frame from sending events twice. The frame is marked before
    // handlers run, so a handler that calls Process() returns here too.
    if (processedFrame_ == runtime_.frameCount()) return;
    processedFrame_ = runtime_.frameCount();
    Input::EnsureFrameUpdated();
    if (UiSystem* ui = UiSystem::Current()) ui->UpdateCanvases();

    bool mouseAsTouch = false;
    for (const Touch& touch : Input::touches()) {
        if (touch.fingerId == kMousePointer) mouseAsTouch = true;
        const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        ProcessPointer(touch.fingerId, touch.position, touch.phase == TouchPhase::Began, released,
                       touch.phase == TouchPhase::Canceled);
    }

    if (Input::mousePresent()) {
        const Vector3 m = Input::mousePosition();
        const Vector2 mouse(m.x, m.y);
        bool created = false;
        PointerEventData& data = DataFor(kMousePointer, mouse, created);
        // A mouse that came in as a touch has had its hover step above; repeating it would
        // overwrite the delta and send events again.
        if (!mouseAsTouch) {
            data.delta = created ? Vector2::Zero() : mouse - data.position;
            data.position = mouse;
            ProcessHover(data);
        }
        const Vector2 scroll = Input::mouseScrollDelta();
        if (scroll.sqrMagnitude() > 0.0f) {
            data.scrollDelta = scroll;
            // The search climbs from the top hit, so scrolling over a label inside a list can
            // reach the list.
            GameObject* target =
                ExecuteEvents::GetEventHandler<IScrollHandler>(data.pointerCurrentRaycast.gameObject.Get());
            if (target)
                ExecuteEvents::Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(data); });
            data.scrollDelta = Vector2::Zero();
        }
    }
}

void EventSystem::ProcessHover(PointerEventData& data) {
    std::vector<RaycastResult> hits = RaycastAll(data.position);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    // Enter and exit go first, so the move calls reach the objects under the new position, parents
    // included.
    EnterExit(data, data.pointerCurrentRaycast.gameObject.Get());
    if (data.IsPointerMoving())
        for (const Ref<GameObject>& h : std::vector<Ref<GameObject>>(data.hovered))
            if (GameObject* go = h.Get())
                ExecuteEvents::Execute<IPointerMoveHandler>(
                    go, [&](IPointerMoveHandler& x) { x.OnPointerMove(data); });
}

void EventSystem::ProcessPointer(int pointerId, Vector2 position, bool pressed, bool released,
                                 bool canceled) {
    bool created = false;
    PointerEventData& data = DataFor(pointerId, position, created);
    data.delta = created ? Vector2::Zero() : position - data.position;
    data.position = position;
    data.button = PointerEventData::InputButton::Left;
    std::vector<RaycastResult> hits = RaycastAll(position);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* hit = data.pointerCurrentRaycast.gameObject.Get();

    if (pressed) Press(data, hit);
    // A release skips the hover and drag steps below, so movement arriving with it sends no
    // OnDrag.
    if (released) {
        Release(data, hit, canceled);
        if (pointerId != kMousePointer) {
            // The erase must come last: data refers into pointers_ and is dead after it, while the
            // exit calls and the saved press still need it.
            EnterExit(data, nullptr);
            lastPress_[pointerId] = {data.lastPress, data.clickTime, data.clickCount};
            pointers_.erase(pointerId);
        } else {
            EnterExit(data, data.pointerCurrentRaycast.gameObject.Get());
        }
        return;
    }
    ProcessHover(data);
    Drag(data);
}

// Selection and hover are settled before OnPointerDown, so a handler that selects its own object
// keeps that selection. The click count, pointerPress and pointerDrag are filled in only after
// that call.
void EventSystem::Press(PointerEventData& data, GameObject* hit) {
    Ref<GameObject> hitRef(hit);
    data.eligibleForClick = true;
    data.delta = Vector2::Zero();
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    DeselectIfSelectionChanged(hitRef.Get());
    if (data.pointerEnter.Get() != hitRef.Get()) EnterExit(data, hitRef.Get());

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hitRef.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Reached when nothing handles pointer-down, or when the handler destroyed its own object.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hitRef.Get());

    const float now = static_cast<float>(runtime_.unscaledTime());
    // Each press is compared with the one before. On one object, presses at 1.0, 1.2 and 1.4
    // seconds count 1, 2 and 3; the next at 2.0 starts again at 1.
    if (pressed && Ref<GameObject>(pressed) == data.lastPress) {
        data.clickCount = now - data.clickTime < kDoubleClickSeconds ? data.clickCount + 1 : 1;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = hitRef;
    data.lastPress = pressed;

    // Only a candidate so far; Drag() decides whether a drag begins.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hitRef.Get());
    if (GameObject* drag = data.pointerDrag.Get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

// Pointer-up, click and end of drag go out in this order, and the fields are cleared last so that
// handlers still see the press. A canceled touch gets the first and the last, but no click.
void EventSystem::Release(PointerEventData& data, GameObject* hit, bool canceled) {
    Ref<GameObject> hitRef(hit);
    if (GameObject* pressed = data.pointerPress.Get())
        ExecuteEvents::Execute<IPointerUpHandler>(pressed,
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Looked up after OnPointerUp, which may have changed the objects. Releasing over a button's
    // label still clicks, since the search climbs to the button.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hitRef.Get());
    GameObject* pressed = data.pointerPress.Get();
    if (!canceled && pressed && pressed == clickHandler && data.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(
            pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    data.dragging = false;
    data.pointerDrag.Reset();
}

void EventSystem::Drag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag) return;
    if (!data.dragging) {
        const float threshold = static_cast<float>(dragThreshold_);
        // Squares are compared, which saves a root. At threshold 10, a move of (6, 8) gives 36 +
        // 64 = 100 and begins the drag; (6, 7) gives 85 and does not.
        if (!data.useDragThreshold ||
            (data.pressPosition - data.position).sqrMagnitude() >= threshold * threshold) {
            if (GameObject* drag = data.pointerDrag.Get())
                ExecuteEvents::Execute<IBeginDragHandler>(drag,
                                                          [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            data.dragging = true;
        }
    }
    if (!data.dragging) return;
    // A drag ends the press: the pressed object gets its pointer-up now and no click follows.
    if (data.pointerPress && data.pointerPress != data.pointerDrag) {
        if (GameObject* pressed = data.pointerPress.Get())
            ExecuteEvents::Execute<IPointerUpHandler>(pressed,
                                                      [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    // This also covers a pressed object that is itself the drag handler: it keeps its press and
    // gets pointer-up at the release, without a click.
    data.eligibleForClick = false;
    if (GameObject* drag = data.pointerDrag.Get())
        ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

// Tells only the objects in which the old and new parent chains differ. Going from A to B under
// one panel, A exits and B enters, while the panel hears nothing.
void EventSystem::EnterExit(PointerEventData& data, GameObject* newTarget) {
    Ref<GameObject> target(newTarget);
    // With no live old target there is no chain to compare, so whatever is left in hovered exits
    // and the new chain is entered in full below.
    if (!target || !data.pointerEnter) {
        for (const Ref<GameObject>& h : std::vector<Ref<GameObject>>(data.hovered))
            if (GameObject* go = h.Get())
                ExecuteEvents::Execute<IPointerExitHandler>(
                    go, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        data.hovered.clear();
        if (!target) {
            data.pointerEnter.Reset();
            return;
        }
    }
    if (data.pointerEnter == target) return;

    GameObject* common = CommonRoot(data.pointerEnter.Get(), target.Get());
    // An exit handler may destroy the common parent before the enter chain is built.
    Ref<GameObject> commonRef(common);
    for (const Ref<GameObject>& ref : ChainUpTo(data.pointerEnter.Get(), common)) {
        if (GameObject* go = ref.Get())
            ExecuteEvents::Execute<IPointerExitHandler>(
                go, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        std::erase(data.hovered, ref);
    }
    data.pointerEnter = target;
    // An exit handler may have destroyed the target.
    if (!target) return;
    for (const Ref<GameObject>& ref : ChainUpTo(target.Get(), commonRef.Get())) {
        if (GameObject* go = ref.Get())
            ExecuteEvents::Execute<IPointerEnterHandler>(
                go, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
        data.hovered.push_back(ref);
    }
}

// Clears the selection but never sets one. Pressing a child of the selected object finds that same
// object and keeps it; pressing empty space finds null and deselects.
void EventSystem::DeselectIfSelectionChanged(GameObject* hit) {
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(hit);
    if (selectable != selected_.Get()) SetSelectedGameObject(nullptr);
}

}  // namespace engine
