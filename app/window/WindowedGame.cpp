/*
 * Opens the desktop front end, runs the booted game in it and reports how the run went. Two
 * callbacks steer the loop: afterFrame lets the launcher do its work and takes the one screenshot
 * when it is due, and shouldExit decides when to stop. They share shotTaken, so leaving at the
 * menu waits for the picture.
 */
#include "app/window/WindowedGame.h"

#include "engine/core/Log.h"
#include "engine/desktop/WindowedRunner.h"
#include "engine/platform/Device.h"
#include "engine/platform/Folders.h"
#include "engine/text/CompositeFormat.h"
#include "frame/spine/ContentPaths.h"

namespace {

// Frames the menu gets to settle (the curtain lifting, panels sliding in) before its screenshot.
constexpr int kMenuSettleFrames = 45;

}  // namespace

engine::DesktopOptions GameDesktopOptions(const GameSettings& settings) {
    engine::DesktopOptions options;
    options.window.width = settings.windowWidth;
    options.window.height = settings.windowHeight;
    options.window.fullscreen = settings.fullscreen;
    options.window.gles = settings.gles;
    options.contentFolder = ContentPaths::Root();
    options.pictureFolders = {engine::Platform::PersistentDataPath(), options.contentFolder};
    return options;
}

int RunGameInWindow(engine::Runtime& runtime, GameLauncher& launcher, std::atomic<bool>& stopRequested,
                    std::string* error) {
    const GameSettings& settings = launcher.settings();
    std::unique_ptr<engine::DesktopFrontEnd> front =
        engine::DesktopFrontEnd::Create(runtime, GameDesktopOptions(settings), error);
    if (!front) return -1;
    // A player at a desktop gets the game's links in the browser (headless runs and tests only record them).
    engine::Device::SetOpenURLLaunchAllowed(true);

    // Without a screenshot file the picture counts as taken, so nothing waits for it.
    bool shotTaken = settings.screenshotFile.empty();
    bool shotFailed = false;
    engine::WindowedOptions options;
    options.frameLimit = settings.frameLimit;
    options.defaultFramesPerSecond = settings.targetFps;
    options.afterFrame = [&](int frame) {
        launcher.AfterFrame();
        if (shotTaken) return;
        // A positive screenshotFrame asks for exactly that frame. Otherwise the picture is due
        // once the menu has been up for 45 frames.
        const bool due = settings.screenshotFrame > 0
                             ? frame == settings.screenshotFrame
                             : launcher.reachedMenu() && launcher.framesAtMenu() >= kMenuSettleFrames;
        if (!due) return;
        // Set before writing, so a failed write is not tried again on the next frame and does not
        // hold up the exit.
        shotTaken = true;
        if (engine::Pictures::WritePng(settings.screenshotFile, front->ReadFrame())) {
            engine::Log::Info("Screenshot of frame " + std::to_string(frame) + " written to " +
                              settings.screenshotFile);
        } else {
            shotFailed = true;
            engine::Log::Error("The screenshot could not be written to " + settings.screenshotFile);
        }
    };
    options.shouldExit = [&] {
        // A stop request ends the run even with a screenshot still pending.
        if (stopRequested.load()) return true;
        // With a screenshot still to take, the run waits for it (or for the frame limit).
        return settings.exitOnMenu && launcher.DoneAtMenu() && shotTaken;
    };
    double busySeconds = 0.0;
    options.busySeconds = &busySeconds;
    const int frames = engine::RunWindowed(runtime, *front, options);
    // With 2 busy seconds over 400 frames this logs 5.0 ms a frame and 200 fps unpaced. The
    // conditions avoid dividing by zero when no frame ran or no work was timed.
    engine::Log::Info(engine::Format(
        "Frames drawn: {0} on {1}; {2:F1} ms of work a frame (unpaced {3:F0} fps), {4:F1} ms of it rendering "
        "({5:F1} ms the 3D pass)",
        front->framesDrawn(), front->window().rendererName(),
        frames > 0 ? busySeconds * 1000.0 / frames : 0.0, busySeconds > 0.0 ? frames / busySeconds : 0.0,
        front->averageRenderMilliseconds(), front->averageScenePassMilliseconds()));
    if (front->closeRequested()) {
        engine::Log::Info("The window was closed");
        stopRequested.store(true);  // as SIGTERM would
    }
    // Finish comes before the front end is released, so the window still exists while it runs.
    launcher.Finish(runtime, frames, "in the window");
    front.reset();
    // Reported only after Finish and the release, so a failed screenshot does not cut the ending
    // short. The caller sees -1 instead of the frame count.
    if (shotFailed) {
        if (error) *error = "the screenshot could not be written to " + settings.screenshotFile;
        return -1;
    }
    return frames;
}
