#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/GameSettings.h"
#include "app/eye/ScreenWatch.h"
#include "engine/core/Runtime.h"

namespace standin {
class Server;
}

// What the game command does around its frame loop, whichever front end runs it: folders and log file,
// the in-process stand-in backend when no backend is named, the backend addresses, the accepted terms; then,
// with the engine running, the content catalogue, the scenes and the load of the first scene; and at the end
// saving the preferences and letting replies in flight land. It also keeps the frame statistics that the
// run reports: when the menu was reached and the frame rates of the splash and of the menu.
class GameLauncher {
public:
    explicit GameLauncher(GameSettings settings);
    ~GameLauncher();  // stops the stand-in
    GameLauncher(const GameLauncher&) = delete;
    GameLauncher& operator=(const GameLauncher&) = delete;

    // Before the engine is made. 0 when the game can start; otherwise the exit code, with the reason in
    // *error: 2 for a setting that cannot be used (a folder or log file that cannot be written, an allow-list
    // that does not read), 1 when the stand-in does not start.
    int Prepare(std::string* error);
    // With the engine running: registers the scenes and starts loading the first one.
    void Boot();
    // After every frame: notes the arrival at the menu (logged once) and the frame times, and lets the screen
    // audit look (--screen-audit).
    void AfterFrame();
    // Preferences saved, in-flight work given a bounded number of frames to land; the screen audit's count
    // logged.
    void Finish(engine::Runtime& runtime, int framesRun, const char* frontEnd);

    // The menu scene is active, the first scene gone and no reboot runs.
    bool AtMenu() const;
    bool reachedMenu() const { return reachedMenu_; }
    // A run that exits on the menu may go: the menu is reached and, with the screen audit on, audited.
    bool DoneAtMenu() const {
        return reachedMenu_ && (!screenWatch_ || screenWatch_->CurrentScreenAudited());
    }
    // The screen audit of the run, or null without --screen-audit.
    const ScreenWatch* screenWatch() const { return screenWatch_.get(); }
    int framesAtMenu() const { return framesAtMenu_; }
    const GameSettings& settings() const { return settings_; }
    // The in-process stand-in, or null when a backend was named.
    standin::Server* standinServer() const { return standin_.get(); }
    // Frames per second of the splash (up to the menu) and at the menu, 0 while unmeasured.
    double splashFramesPerSecond() const;
    double menuFramesPerSecond() const;

private:
    using Clock = std::chrono::steady_clock;

    bool StartStandin(std::string* error);

    GameSettings settings_;
    std::unique_ptr<standin::Server> standin_;
    std::optional<AllowList> allowList_;
    std::unique_ptr<ScreenWatch> screenWatch_;
    Clock::time_point started_;
    Clock::time_point menuAt_;
    Clock::time_point lastFrame_;
    int splashFrames_ = 0;
    int framesAtMenu_ = 0;
    bool reachedMenu_ = false;
};
