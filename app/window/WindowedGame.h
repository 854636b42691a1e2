#pragma once

#include <atomic>
#include <string>

#include "app/GameLauncher.h"
#include "engine/core/Runtime.h"
#include "engine/desktop/DesktopFrontEnd.h"

// The front-end options the game's window uses: its size and mode from the settings, the game's content
// folder, and the folders downloaded pictures live in.
engine::DesktopOptions GameDesktopOptions(const GameSettings& settings);

// Runs the booted game in a desktop window until the frame limit, the exit on the menu, a stop request
// (SIGINT, SIGTERM) or the window's close, which sets stopRequested as SIGTERM would. Writes the screenshot
// the settings ask for. Returns the frames run, or -1 with the reason in *error when no window could be
// opened or the screenshot not written.
int RunGameInWindow(engine::Runtime& runtime, GameLauncher& launcher, std::atomic<bool>& stopRequested,
                    std::string* error);
