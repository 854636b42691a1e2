/*
 * Runs the game from the command line, headless or in a window, and turns the outcome into an exit
 * code. Settings are parsed first, then the launcher prepares, the runtime is created, and only
 * then does the game boot. The code is 2 for bad arguments, Prepare's own value when that fails,
 * and 1 when the window run fails or a required menu is not reached.
 */
#include <atomic>
#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/GameLauncher.h"
#include "app/GameSettings.h"
#include "app/window/WindowedGame.h"
#include "engine/core/Clock.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Runtime.h"

namespace {

// Polled by the run's exit checks, so a signal ends the run through its loop and Finish still gets
// called. The handler does nothing but set it.
std::atomic<bool> stopRequested{false};

void RequestStop(int) {
    stopRequested.store(true);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    bool help = false;
    const std::optional<GameSettings> parsed =
        GameSettings::Parse(std::vector<std::string>(argv + 1, argv + argc), &error, &help);
    // Tested before the parse result, so a request for help wins over a parse error.
    if (help) {
        std::cout << GameSettings::HelpText();
        return 0;
    }
    if (!parsed) {
        std::cerr << "freekick: " << error << "\n";
        return 2;
    }
    GameLauncher launcher(*parsed);
    if (const int failed = launcher.Prepare(&error); failed != 0) {
        std::cerr << "freekick: " << error << "\n";
        return failed;
    }
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    const GameSettings& settings = launcher.settings();

    int frames = 0;
    {
        // An autoplayed run steps game time by whole frames: a seed then plays one way at any pace.
        std::shared_ptr<engine::ManualClock> frameClock;
        if (settings.autoplay) frameClock = std::make_shared<engine::ManualClock>();
        engine::Runtime runtime(
            frameClock ? std::shared_ptr<engine::Clock>(frameClock)
                       : std::shared_ptr<engine::Clock>(std::make_shared<engine::SystemClock>()));
        launcher.Boot();
        if (settings.headless) {
            engine::HeadlessOptions options;
            options.frameLimit = settings.frameLimit;
            options.targetFramesPerSecond = settings.targetFps;
            options.shouldExit = [&] {
                // Each call moves game time by a sixtieth of a second, so 60 calls make one second
                // however long they really take.
                if (frameClock) frameClock->Advance(1.0 / 60.0);
                launcher.AfterFrame();
                return stopRequested.load() || (launcher.DoneAtMenu() && settings.exitOnMenu);
            };
            frames = engine::RunHeadless(runtime, options);
            launcher.Finish(runtime, frames, "headless");
        } else {
            frames = RunGameInWindow(runtime, launcher, stopRequested, &error);
            if (frames < 0) {
                std::cerr << "freekick: " << error << "\n";
                return 1;
            }
        }
    }
    // A run that was asked to stop is not a failure, even if it never got to the menu.
    if (settings.exitOnMenu && !launcher.reachedMenu() && !stopRequested.load()) {
        std::cerr << "freekick: the menu was not reached within " << frames << " frames\n";
        return 1;
    }
    return 0;
}
