/*
 * Turns raw input events into state that stays fixed for a whole frame. Injected events collect in
 * a queue; the input-phase update clears the one-frame flags, lets the backend append its own
 * events and then applies the queue in order. An event that would hide a change already made this
 * frame goes back on the queue for the next one. The static Input functions reach this state
 * through the running engine's service: queries fall back to empty answers without an engine,
 * while injecting and setting a backend require one.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <set>
#include <stdexcept>
#include <utility>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

constexpr int kMouseFinger = -1;
// Sizes the button arrays and bounds ValidButton, so the two cannot disagree.
constexpr int kMouseButtons = 3;

// A touch that ended this frame is still in the list, so finding a finger is not enough to know
// that it is down; the pointer code asks this as well.
bool IsTerminal(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

// Keeps the printable part of UTF-8 text: control characters (below 0x20 and DEL) are editing keys.
std::string PrintableOnly(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Bytes of a multi-byte UTF-8 character are 0x80 or above and pass through whole. The cast
        // matters where char is signed: 0xC3 would be negative there and be dropped as a control
        // character.
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) continue;
        out.push_back(c);
    }
    return out;
}

// The input state of one runtime.
class InputSystem final : public RuntimeService {
public:
    InputSystem() : runtime_(Runtime::Require()) {
        hook_ = runtime_.AddPhaseHook(FramePhase::Input, [this] { Update(); });
    }
    // The hook captures this, so it must not outlive the object.
    ~InputSystem() override { runtime_.RemovePhaseHook(hook_); }

    // Reached from the phase hook and from EnsureFrameUpdated, whichever comes first in the frame.
    // One-frame state is cleared before events are applied; held keys, held buttons and the mouse
    // position carry over.
    void Update() {
        // A second run in the same frame would wipe the Began, down and up marks before the game
        // had read them.
        if (updatedFrame_ == runtime_.frameCount()) return;
        updatedFrame_ = runtime_.frameCount();

        // Last frame's ends leave; everything still held starts the frame stationary.
        std::erase_if(touches_, [](const Touch& t) { return IsTerminal(t.phase); });
        for (Touch& t : touches_) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = Vector2::Zero();
            t.deltaTime = runtime_.unscaledDeltaTime();
        }
        touchedThisFrame_.clear();
        keysDown_.clear();
        keysUp_.clear();
        mouseDown_.fill(false);
        mouseUp_.fill(false);
        mouseChanged_.fill(false);
        text_.clear();
        scroll_ = Vector2::Zero();

        // Polled events join behind those carried over from the last frame and those injected
        // since, so a finger's postponed up is still handled before its newer events.
        if (backend_) backend_->Poll(queue_);

        std::vector<InputEvent> events;
        // Carry pushes onto queue_ while the loop below runs. Working on a swapped-out list keeps
        // the iteration valid and leaves carried events for the next frame instead of handling
        // them again in this one.
        events.swap(queue_);
        // Postponed events are now in the local list and get a fresh try. Down, up, down of one
        // finger arriving together thus take three frames: Began, then Ended, then Began again.
        carriedFingers_.clear();
        carriedKeys_.clear();
        carriedButtons_.clear();
        for (InputEvent& e : events) Apply(std::move(e));
    }

    // Only queues: an event injected after this frame's update shows up in the next frame.
    void Inject(InputEvent event) { queue_.push_back(std::move(event)); }
    // Events already queued and everything currently held stay as they are when the source
    // changes.
    void SetBackend(std::unique_ptr<InputBackend> backend) { backend_ = std::move(backend); }

    const std::vector<Touch>& touches() const { return touches_; }
    // The range check comes first, so a button number outside 0 to 2 answers false instead of
    // indexing past the array. The two queries below do the same.
    bool MouseHeld(int b) const { return ValidButton(b) && mouseHeld_[static_cast<std::size_t>(b)]; }
    bool MouseDown(int b) const { return ValidButton(b) && mouseDown_[static_cast<std::size_t>(b)]; }
    bool MouseUp(int b) const { return ValidButton(b) && mouseUp_[static_cast<std::size_t>(b)]; }
    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 scroll() const { return scroll_; }
    bool mousePresent() const { return mousePresent_; }
    bool KeyHeld(KeyCode k) const { return keysHeld_.count(k) != 0; }
    bool KeyDown(KeyCode k) const { return keysDown_.count(k) != 0; }
    bool KeyUp(KeyCode k) const { return keysUp_.count(k) != 0; }
    const std::string& text() const { return text_; }

private:
    static bool ValidButton(int b) { return b >= 0 && b < kMouseButtons; }

    // Also finds a touch that ended this frame. The pointer goes into touches_, so adding or
    // erasing a touch can invalidate it.
    Touch* FindTouch(int finger) {
        for (Touch& t : touches_)
            if (t.fingerId == finger) return &t;
        return nullptr;
    }

    // One change per finger per frame at most: an event that would hide the frame's earlier change (an up
    // after this frame's down, a down after this frame's up) waits for the next frame, and so does every
    // later event of that finger, to keep their order.
    void Carry(InputEvent e) { queue_.push_back(std::move(e)); }

    void Apply(InputEvent e) {
        switch (e.type) {
            case InputEvent::Type::PointerDown:
            case InputEvent::Type::PointerMove:
            case InputEvent::Type::PointerUp:
            case InputEvent::Type::PointerCancel:
                ApplyPointer(std::move(e));
                break;
            case InputEvent::Type::MouseButtonDown:
            case InputEvent::Type::MouseButtonUp:
                ApplyMouseButton(std::move(e));
                break;
            case InputEvent::Type::MouseMove:
                mousePresent_ = true;
                mousePosition_ = e.position;
                // While the left button is held, the mouse also drives touch -1, so a drag by
                // mouse looks like a drag by finger. Moves with the button up change only the
                // mouse position.
                if (mouseHeld_[0]) {
                    InputEvent move;
                    move.type = InputEvent::Type::PointerMove;
                    move.id = kMouseFinger;
                    move.position = e.position;
                    ApplyPointer(std::move(move));
                }
                break;
            case InputEvent::Type::Scroll:
                mousePresent_ = true;
                // Several wheel events in one frame add up; Update starts the sum again from zero.
                scroll_ += e.scrollDelta;
                break;
            case InputEvent::Type::KeyDown:
            case InputEvent::Type::KeyUp:
                ApplyKey(std::move(e));
                break;
            case InputEvent::Type::Text:
                text_ += PrintableOnly(e.text);
                break;
        }
    }

    // Applies one finger event to the touch list, or postpones it. Left-button mouse input ends up
    // here too, as finger -1.
    void ApplyPointer(InputEvent e) {
        // Once one event of a finger waits, its later ones must wait too; a move applied now would
        // overtake the up that came before it.
        if (carriedFingers_.count(e.id)) return Carry(std::move(e));
        Touch* t = FindTouch(e.id);
        const bool changed = touchedThisFrame_.count(e.id) != 0;
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                // The finger's previous touch ended in this frame and is still listed. Adding the
                // new one now would give two entries with the same id, so the down waits until
                // Update has removed the old entry.
                if (t && IsTerminal(t->phase)) {
                    carriedFingers_.insert(e.id);
                    return Carry(std::move(e));
                }
                if (t) return;  // already down: a repeated down changes nothing
                {
                    Touch touch;
                    touch.fingerId = e.id;
                    touch.position = e.position;
                    touch.deltaTime = runtime_.unscaledDeltaTime();
                    touch.phase = TouchPhase::Began;
                    touches_.push_back(touch);
                    touchedThisFrame_.insert(e.id);
                }
                return;
            case InputEvent::Type::PointerMove:
                // A move for a finger that is not down has no touch to change and is dropped.
                if (!t || IsTerminal(t->phase)) return;
                if (t->phase == TouchPhase::Began) {
                    t->position = e.position;  // Began keeps a zero delta
                    return;
                }
                // Moves within a frame accumulate: from x = 10, moves to 13 and then 18 leave a
                // delta of 3 + 5 = 8, the whole distance since the last frame.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                // A move to the same position leaves a stationary touch stationary.
                if (t->deltaPosition.sqrMagnitude() > 0.0f) t->phase = TouchPhase::Moved;
                return;
            // PointerUp and PointerCancel share this path and differ only in the final phase.
            default: {
                if (!t || IsTerminal(t->phase)) return;
                // Ending the touch now would overwrite Began before anyone saw it. A touch that
                // has merely moved this frame can end at once, since its delta is kept.
                if (changed && t->phase == TouchPhase::Began) {
                    carriedFingers_.insert(e.id);
                    return Carry(std::move(e));
                }
                // The stretch up to the release point still counts as movement, so an Ended touch
                // can have a nonzero delta.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = e.type == InputEvent::Type::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
                touchedThisFrame_.insert(e.id);
                return;
            }
        }
    }

    // Follows the same one-change-per-frame rule as fingers, separately for each button, and
    // mirrors the left button into the touch list.
    void ApplyMouseButton(InputEvent e) {
        if (!ValidButton(e.id)) return;
        mousePresent_ = true;
        if (carriedButtons_.count(e.id)) return Carry(std::move(e));
        const auto b = static_cast<std::size_t>(e.id);
        const bool down = e.type == InputEvent::Type::MouseButtonDown;
        // Tested before the postponing below, so a repeated down is dropped rather than carried
        // into the next frame.
        if (down == mouseHeld_[b]) return;  // no change
        if (mouseChanged_[b]) {
            carriedButtons_.insert(e.id);
            return Carry(std::move(e));
        }
        // Taken only when the change is applied; a carried event brings its position along to the
        // later frame.
        mousePosition_ = e.position;
        mouseHeld_[b] = down;
        mouseChanged_[b] = true;
        (down ? mouseDown_ : mouseUp_)[b] = true;
        if (b == 0) {
            InputEvent pointer;
            pointer.type = down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
            pointer.id = kMouseFinger;
            pointer.position = e.position;
            ApplyPointer(std::move(pointer));
        }
    }

    void ApplyKey(InputEvent e) {
        // None stands for no key and must not enter the held set.
        if (e.key == KeyCode::None) return;
        if (carriedKeys_.count(e.key)) return Carry(std::move(e));
        const bool down = e.type == InputEvent::Type::KeyDown;
        if (down == KeyHeld(e.key)) return;  // auto-repeat or a stray up
        // The two one-frame sets double as the record of a change this frame. With down and up
        // arriving together, this frame reports the key as down and held, and the next one reports
        // it as up.
        if (keysDown_.count(e.key) || keysUp_.count(e.key)) {
            carriedKeys_.insert(e.key);
            return Carry(std::move(e));
        }
        if (down) {
            keysHeld_.insert(e.key);
            keysDown_.insert(e.key);
        } else {
            keysHeld_.erase(e.key);
            keysUp_.insert(e.key);
        }
    }

    Runtime& runtime_;
    std::uint64_t hook_ = 0;
    // Starts below zero so that a frame count of 0 still gets its update.
    int updatedFrame_ = -1;
    // May be null; injected events are then the only input.
    std::unique_ptr<InputBackend> backend_;
    // Events for the next update: those carried over, then those injected since.
    std::vector<InputEvent> queue_;

    // In the order the touches began, including those that ended this frame.
    std::vector<Touch> touches_;
    // Fingers that began or ended this frame; a plain move does not add one.
    std::set<int> touchedThisFrame_;
    std::set<int> carriedFingers_;
    std::set<KeyCode> carriedKeys_;
    std::set<int> carriedButtons_;

    std::array<bool, kMouseButtons> mouseHeld_{};
    std::array<bool, kMouseButtons> mouseDown_{};
    std::array<bool, kMouseButtons> mouseUp_{};
    // Set by a down as well as an up, unlike the two arrays above.
    std::array<bool, kMouseButtons> mouseChanged_{};
    Vector2 mousePosition_;
    Vector2 scroll_;
    // Set by mouse events and never reset; finger events leave it alone.
    bool mousePresent_ = false;

    std::set<KeyCode> keysHeld_;
    std::set<KeyCode> keysDown_;
    std::set<KeyCode> keysUp_;
    std::string text_;
};

InputSystem* Current() {
    Runtime* runtime = Runtime::Current();
    return runtime ? &runtime->Service<InputSystem>() : nullptr;
}

InputSystem& Require() {
    return Runtime::Require().Service<InputSystem>();
}

// inputString returns a reference, so its fallback needs a string that outlives the call.
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace

int Input::touchCount() {
    InputSystem* s = Current();
    return s ? static_cast<int>(s->touches().size()) : 0;
}

// Without an engine there are no touches, so every index throws.
Touch Input::GetTouch(int index) {
    InputSystem* s = Current();
    if (!s || index < 0 || index >= static_cast<int>(s->touches().size()))
        throw std::out_of_range("Input::GetTouch: no touch at index " + std::to_string(index));
    return s->touches()[static_cast<std::size_t>(index)];
}

// Returns a copy, which later updates do not change.
std::vector<Touch> Input::touches() {
    InputSystem* s = Current();
    return s ? s->touches() : std::vector<Touch>{};
}

bool Input::GetMouseButton(int button) {
    InputSystem* s = Current();
    return s && s->MouseHeld(button);
}
bool Input::GetMouseButtonDown(int button) {
    InputSystem* s = Current();
    return s && s->MouseDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    InputSystem* s = Current();
    return s && s->MouseUp(button);
}
Vector3 Input::mousePosition() {
    InputSystem* s = Current();
    if (!s) return Vector3::Zero();
    Vector2 p = s->mousePosition();
    return {p.x, p.y, 0.0f};
}
Vector2 Input::mouseScrollDelta() {
    InputSystem* s = Current();
    return s ? s->scroll() : Vector2::Zero();
}
bool Input::mousePresent() {
    InputSystem* s = Current();
    return s && s->mousePresent();
}

bool Input::GetKey(KeyCode key) {
    InputSystem* s = Current();
    return s && s->KeyHeld(key);
}
bool Input::GetKeyDown(KeyCode key) {
    InputSystem* s = Current();
    return s && s->KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    InputSystem* s = Current();
    return s && s->KeyUp(key);
}
// The reference is to the live text, which the next update clears; copy it to keep it longer.
const std::string& Input::inputString() {
    InputSystem* s = Current();
    return s ? s->text() : EmptyText();
}

void Input::SetBackend(std::unique_ptr<InputBackend> backend) {
    Require().SetBackend(std::move(backend));
}

void Input::InjectEvent(InputEvent event) {
    Require().Inject(std::move(event));
}

void Input::InjectTouch(int fingerId, TouchPhase phase, Vector2 position) {
    InputEvent e;
    switch (phase) {
        case TouchPhase::Began:
            e.type = InputEvent::Type::PointerDown;
            break;
        case TouchPhase::Moved:
            e.type = InputEvent::Type::PointerMove;
            break;
        case TouchPhase::Ended:
            e.type = InputEvent::Type::PointerUp;
            break;
        case TouchPhase::Canceled:
            e.type = InputEvent::Type::PointerCancel;
            break;
        // Returns before anything is queued; Update gives held touches this phase itself.
        case TouchPhase::Stationary:
            return;
    }
    e.id = fingerId;
    e.position = position;
    InjectEvent(std::move(e));
}

void Input::InjectMouseButton(int button, bool down, Vector2 position) {
    InputEvent e;
    e.type = down ? InputEvent::Type::MouseButtonDown : InputEvent::Type::MouseButtonUp;
    e.id = button;
    e.position = position;
    InjectEvent(std::move(e));
}

void Input::InjectMouseMove(Vector2 position) {
    InputEvent e;
    e.type = InputEvent::Type::MouseMove;
    e.position = position;
    InjectEvent(std::move(e));
}

void Input::InjectScroll(Vector2 delta) {
    InputEvent e;
    e.type = InputEvent::Type::Scroll;
    e.scrollDelta = delta;
    InjectEvent(std::move(e));
}

void Input::InjectKey(KeyCode key, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = key;
    InjectEvent(std::move(e));
}

void Input::InjectText(std::string utf8) {
    InputEvent e;
    e.type = InputEvent::Type::Text;
    e.text = std::move(utf8);
    InjectEvent(std::move(e));
}

// Once this has run, the hook's own call in the same frame finds the frame already handled and
// returns.
void Input::EnsureFrameUpdated() {
    if (InputSystem* s = Current()) s->Update();
}

}  // namespace engine
