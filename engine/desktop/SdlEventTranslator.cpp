/*
 * Translates one SDL event at a time into at most one engine input event plus a signal about the
 * window. Translate is the entry point: it handles input itself and passes window events on to
 * TranslateWindowEvent. Mouse and finger positions depend on the sizes last given to SetSizes, so
 * the caller has to refresh them when the window changes. The finger map and the minimised flag
 * are the state carried from one event to the next.
 */
#include "engine/desktop/SdlEventTranslator.h"

namespace engine {
namespace {

// SDL numbers the middle button before the right one, while the engine's order here is left 0,
// right 1, middle 2. Other buttons give -1, which Translate drops.
int MouseButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

// Keeps all four sizes at 1 or more, as FromWindow divides by the window's. An unknown drawable
// size falls back to the window's, which makes the ratio 1.
void SdlEventTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    windowWidth_ = windowWidth > 0 ? windowWidth : 1;
    windowHeight_ = windowHeight > 0 ? windowHeight : 1;
    drawableWidth_ = drawableWidth > 0 ? drawableWidth : windowWidth_;
    drawableHeight_ = drawableHeight > 0 ? drawableHeight : windowHeight_;
}

// With an 800x600 window and a 1600x1200 drawable, the top-left pixel (0, 0) becomes (0.5 * 2,
// 599.5 * 2) = (1, 1199).
Vector2 SdlEventTranslator::FromWindow(float x, float y) const {
    const float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
    // SDL names a pixel by its corner; the engine gets its centre.
    return {(x + 0.5f) * sx, (static_cast<float>(windowHeight_) - (y + 0.5f)) * sy};
}

// SDL gives finger positions as fractions of the window from its top-left corner, so they need
// only the drawable size: (0.25, 0.25) on 1600x1200 becomes (400, 900).
Vector2 SdlEventTranslator::FromNormalized(float x, float y) const {
    return {x * static_cast<float>(drawableWidth_), (1.0f - y) * static_cast<float>(drawableHeight_)};
}

// Covers editing and navigation keys only; None makes Translate drop the key. Typed characters
// arrive separately as SDL_TEXTINPUT.
KeyCode SdlEventTranslator::MapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        default:
            return KeyCode::None;
    }
}

// Window events and the application's background events share this flag, so when both report the
// same change only the first one gives a signal.
WindowSignal SdlEventTranslator::SetMinimized(bool minimized) {
    if (minimized == minimized_) return WindowSignal::None;
    minimized_ = minimized;
    return minimized ? WindowSignal::Minimized : WindowSignal::Restored;
}

WindowSignal SdlEventTranslator::TranslateWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // SDL sends this for every size change, whether by the user or by a call, so
            // SDL_WINDOWEVENT_RESIZED needs no case of its own. The new sizes are not taken here;
            // they come through SetSizes.
            return WindowSignal::Resized;
        case SDL_WINDOWEVENT_MINIMIZED:
            return SetMinimized(true);
        case SDL_WINDOWEVENT_RESTORED:
            // Also sent when a maximised window goes back to its size: only a minimised one resumes.
            return SetMinimized(false);
        case SDL_WINDOWEVENT_CLOSE:
            return WindowSignal::CloseRequested;
        default:
            return WindowSignal::None;
    }
}

WindowSignal SdlEventTranslator::Translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    InputEvent e;
    switch (event.type) {
        case SDL_QUIT:
            return WindowSignal::CloseRequested;
        case SDL_WINDOWEVENT:
            return TranslateWindowEvent(event.window);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // This mouse event was made from a touch, which also arrives as a finger event below.
            if (event.button.which == SDL_TOUCH_MOUSEID) return WindowSignal::None;
            const int button = MouseButtonIndex(event.button.button);
            if (button < 0) return WindowSignal::None;
            e.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseButtonDown
                                                       : InputEvent::Type::MouseButtonUp;
            e.id = button;
            e.position = FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            out.push_back(std::move(e));
            return WindowSignal::None;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return WindowSignal::None;
            e.type = InputEvent::Type::MouseMove;
            e.position = FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            out.push_back(std::move(e));
            return WindowSignal::None;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return WindowSignal::None;
            // With a flipped ("natural") direction SDL reports the opposite sign; multiplying by
            // -1 brings both settings to the same one.
            const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            e.type = InputEvent::Type::Scroll;
            e.scrollDelta = Vector2(event.wheel.preciseX * sign, event.wheel.preciseY * sign);
            out.push_back(std::move(e));
            return WindowSignal::None;
        }
        case SDL_FINGERDOWN: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return WindowSignal::None;
            // A second down for a finger already held would otherwise give it a new number and
            // leave the engine with a pointer that never goes up.
            if (fingers_.count(event.tfinger.fingerId)) return WindowSignal::None;
            const auto taken = [this](int index) {
                for (const auto& entry : fingers_)
                    if (entry.second == index) return true;
                return false;
            };
            // Takes the lowest number not in use: with fingers 0 and 1 down, lifting 0 lets the
            // next finger be 0 while the other stays 1.
            int index = 0;
            while (taken(index)) ++index;
            fingers_[event.tfinger.fingerId] = index;
            e.type = InputEvent::Type::PointerDown;
            e.id = index;
            e.position = FromNormalized(event.tfinger.x, event.tfinger.y);
            out.push_back(std::move(e));
            return WindowSignal::None;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return WindowSignal::None;
            auto it = fingers_.find(event.tfinger.fingerId);
            // A finger whose press was not recorded has no pointer number, so its moves and
            // release are dropped.
            if (it == fingers_.end()) return WindowSignal::None;
            e.type = event.type == SDL_FINGERUP ? InputEvent::Type::PointerUp : InputEvent::Type::PointerMove;
            e.id = it->second;
            e.position = FromNormalized(event.tfinger.x, event.tfinger.y);
            // The number has already been copied into the event; erasing the entry frees it for
            // the next finger.
            if (event.type == SDL_FINGERUP) fingers_.erase(it);
            out.push_back(std::move(e));
            return WindowSignal::None;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key therefore gives one KeyDown and one KeyUp, while repeated characters
            // still come in as text events.
            if (event.key.repeat) return WindowSignal::None;
            const KeyCode key = MapKey(event.key.keysym.sym);
            if (key == KeyCode::None) return WindowSignal::None;
            e.type = event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            e.key = key;
            out.push_back(std::move(e));
            return WindowSignal::None;
        }
        case SDL_TEXTINPUT:
            e.type = InputEvent::Type::Text;
            // The text is null-terminated UTF-8 and may hold more than one character, so it is
            // passed on whole.
            e.text = event.text.text;
            out.push_back(std::move(e));
            return WindowSignal::None;
        case SDL_APP_WILLENTERBACKGROUND:
            return SetMinimized(true);
        case SDL_APP_DIDENTERFOREGROUND:
            return SetMinimized(false);
        default:
            return WindowSignal::None;
    }
}

}  // namespace engine
