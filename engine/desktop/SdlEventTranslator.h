#pragma once

#include <SDL.h>

#include <map>
#include <vector>

#include "engine/input/InputBackend.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

// What an SDL event means for the window itself.
enum class WindowSignal { None, Resized, Minimized, Restored, CloseRequested };

// Turns SDL events into the engine's input events. Positions go from SDL's window coordinates (top-left
// origin, screen units) to the engine's (bottom-left origin, drawable pixels): y is flipped and both axes
// are scaled by the drawable-to-window ratio, so high-DPI screens report real pixels. The mouse keeps its
// own events (the engine makes its left button finger -1); SDL's fingers become pointers 0, 1, ... (the
// lowest free number while a finger is down), as SDL's own finger ids are arbitrary 64-bit values. Events
// SDL synthesises from the other device (mouse from touch, touch from mouse) are dropped, so nothing is seen
// twice. Escape and the Back key are the back action; key repeats are dropped.
class SdlEventTranslator {
public:
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // Appends the engine events of one SDL event and tells what it means for the window.
    WindowSignal Translate(const SDL_Event& event, std::vector<InputEvent>& out);

    static KeyCode MapKey(SDL_Keycode key);
    int activeFingers() const { return static_cast<int>(fingers_.size()); }

private:
    Vector2 FromWindow(float x, float y) const;
    Vector2 FromNormalized(float x, float y) const;
    WindowSignal TranslateWindowEvent(const SDL_WindowEvent& event);
    // Minimised (or sent to the background) and back: each change is signalled once.
    WindowSignal SetMinimized(bool minimized);

    int windowWidth_ = 1;
    int windowHeight_ = 1;
    int drawableWidth_ = 1;
    int drawableHeight_ = 1;
    std::map<SDL_FingerID, int> fingers_;
    bool minimized_ = false;
};

}  // namespace engine
