#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/FontLibrary.h"
#include "engine/desktop/GlScenePass.h"
#include "engine/desktop/GlUiRenderer.h"
#include "engine/desktop/KeptFrame.h"
#include "engine/desktop/Picture.h"
#include "engine/desktop/SceneDrawListBuilder.h"
#include "engine/desktop/SceneTarget.h"
#include "engine/desktop/SdlAudioBackend.h"
#include "engine/desktop/SdlEventTranslator.h"
#include "engine/desktop/SpriteTable.h"
#include "engine/desktop/UiDrawListBuilder.h"
#include "engine/platform/Device.h"

namespace engine {

struct DesktopOptions {
    WindowOptions window;
    // The game's content folder: the sprite table (ui/sprites.json), the sound recipes
    // (sound/recipes.json) and sound files (sound/clips/), the arena palettes
    // (environment/ArenaPalettes.json).
    std::string contentFolder;
    // Folders whose pictures sprites may name by path (downloaded pictures live there).
    std::vector<std::string> pictureFolders;
    std::string fontFolder;  // empty: the installed DejaVu fonts
    bool audio = true;       // false: the headless audio backend
};

// The desktop front end of a running engine: a window with an OpenGL context, the UI drawn in the render
// phase (after the UI system has brought the canvases up to date), SDL's input turned into the engine's
// events, sound through SDL, and the real font's metrics for text layout. Made after the runtime, destroyed
// before it; it puts the engine's headless pieces back when it goes.
//
// The screen size follows the window's drawable (pixels); minimising raises the engine's pause and
// restoring its resume; closing the window is a request to stop (closeRequested()), which the runner treats
// like SIGTERM. Main thread.
class DesktopFrontEnd {
public:
    static std::unique_ptr<DesktopFrontEnd> Create(Runtime& runtime, const DesktopOptions& options,
                                                   std::string* error);
    ~DesktopFrontEnd();
    DesktopFrontEnd(const DesktopFrontEnd&) = delete;
    DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;

    // Takes SDL's pending events: input for the next frame, window changes at once. Before each frame.
    void PumpEvents();
    // Puts the frame drawn in the last render phase on the screen (a frame that drew what was already there,
    // and so was not drawn, leaves the screen as it is).
    void Present();
    // The picture of the last render phase (before Present), top row first.
    Picture ReadFrame();

    bool closeRequested() const { return closeRequested_; }
    bool minimized() const { return minimized_; }
    // Off: the render phase draws nothing (long scripted runs that keep a picture now and then draw only
    // the frames before each picture). On by default.
    void SetDrawing(bool drawing) {
        if (drawing && !drawing_) mustDraw_ = true;
        drawing_ = drawing;
    }
    // Off: every frame is drawn, even one that draws the very picture of the frame before (on by default;
    // measurements of the drawing itself turn it off).
    void SetReusingFrames(bool reusing) { reusing_ = reusing; }
    DesktopWindow& window() { return *window_; }
    // Null when the game runs without sound.
    SdlAudioBackend* audio() const { return audio_; }
    const UiDrawList& lastDrawList() const { return lastDrawList_; }
    const SceneDrawList& lastSceneList() const { return lastSceneList_; }
    int framesDrawn() const { return framesDrawn_; }
    // Of the frames drawn, those that drew exactly what the frame before drew and were copied from it.
    int framesReused() const { return framesReused_; }
    const GlScenePass& scenePass() const { return *scenePass_; }
    // Real time the 3D pass took (building its list and issuing it), on average over the frames drawn.
    double averageScenePassMilliseconds() const {
        return framesDrawn_ > 0 ? sceneSeconds_ * 1000.0 / framesDrawn_ : 0.0;
    }
    // Real time the render phase took (scene and UI, until the commands are handed to the driver), on
    // average over the frames drawn.
    double averageRenderMilliseconds() const {
        return framesDrawn_ > 0 ? renderSeconds_ * 1000.0 / framesDrawn_ : 0.0;
    }
    // Draw calls the 3D pass and the UI have issued so far.
    long long drawCallsIssued() const { return scenePass_->drawCalls() + renderer_->drawCalls(); }
    // The number of SDL events of that type seen so far (tests wait for what they sent).
    int eventsSeen(std::uint32_t sdlEventType) const;

private:
    // What besides the lists decides a frame's picture.
    struct FrameShape {
        int width = 0, height = 0;
        float renderScale = 1.0f;
        int samples = 1;
        friend bool operator==(const FrameShape&, const FrameShape&) = default;
    };

    DesktopFrontEnd(Runtime& runtime, std::unique_ptr<DesktopWindow> window);
    void Render();
    void FollowWindowSize();
    void FollowTextInput();

    Runtime& runtime_;
    std::unique_ptr<DesktopWindow> window_;
    std::shared_ptr<FontLibrary> fonts_;
    SpriteTable sprites_;
    UiDrawListBuilder builder_;
    std::unique_ptr<GlUiRenderer> renderer_;
    std::unique_ptr<SceneTarget> scene_;
    SceneDrawListBuilder sceneBuilder_;
    std::unique_ptr<GlScenePass> scenePass_;
    std::unique_ptr<KeptFrame> kept_;
    FrameShape lastShape_;
    SceneDrawList lastSceneList_;
    SdlEventTranslator translator_;
    std::shared_ptr<std::vector<InputEvent>> pendingInput_;
    SdlAudioBackend* audio_ = nullptr;  // owned by the engine's audio system
    std::uint64_t renderHook_ = 0;
    UiDrawList lastDrawList_;
    std::vector<std::pair<std::uint32_t, int>> seen_;
    int framesDrawn_ = 0;
    int framesReused_ = 0;
    double renderSeconds_ = 0.0;
    double sceneSeconds_ = 0.0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    bool closeRequested_ = false;
    bool minimized_ = false;
    bool drawing_ = true;
    bool textInput_ = false;
    bool reused_ = false;     // the last frame was the one before it again, not drawn
    bool toPresent_ = false;  // a frame was drawn since the last present
    bool mustDraw_ = false;   // the window lost what it showed
    bool reusing_ = true;
};

}  // namespace engine
