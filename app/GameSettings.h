#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/kits/KitSettings.h"

// What the executable is told on its command line and through the environment (the command line wins).
struct GameSettings {
    std::string apiBaseUrl;      // game API base URL, ".../api/v1"; empty: start the stand-in in-process
    std::string contentBaseUrl;  // static-content base URL, ".../static-client"
    std::string caFile;          // trusted CA for the backend (loopback stand-ins use a test CA)
    std::string dataDir;         // persistent folder
    std::string cacheDir;        // cache folder
    std::string logFile;
    std::string menuScene = "MainMenu";
    bool headless = true;   // false: the desktop window
    int windowWidth = 540;  // screen units, portrait
    int windowHeight = 960;
    bool fullscreen = false;
    bool gles = false;           // OpenGL ES 3.0 over EGL instead of OpenGL 3.3 core
    std::string screenshotFile;  // PNG written from the window
    bool screenshotOnMenu = false;
    int screenshotFrame = 0;  // 0: none
    int frameLimit = 0;       // 0: no limit
    bool exitOnMenu = false;
    bool developerPanel = false;   // the menu's developer panel (off for players)
    bool acceptTerms = false;      // as if the player had accepted the terms box
    bool returningPlayer = false;  // the in-process stand-in's new accounts start as the returning player
    double targetFps = 60.0;
    // Headless: the scripted player plays the local side of every match from this seed (the match is seeded
    // from it too), taps the save circles and goes back to the menu at the end; frames are 1/60 s of game
    // time whatever the pace.
    bool autoplay = false;
    std::uint32_t autoplaySeed = 1;
    // The screen audit runs after every screen change and logs what a player would see wrong (the findings
    // and their count at the end).
    bool screenAudit = false;
    std::string screenAuditAllowList;  // the known faults' file; the summary counts the others
    // The outside services' kits: consent, conversion data, keys and ids.
    KitSettings kits;

    // Parses argv and the FREEKICK_* environment. On a bad argument returns nullopt with the reason in
    // *error; `--help` sets *helpRequested.
    static std::optional<GameSettings> Parse(const std::vector<std::string>& args, std::string* error,
                                             bool* helpRequested);
    static std::string HelpText();
};
