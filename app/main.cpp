#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "scenes/SceneCatalogue.h"

namespace {

void PrintHelp() {
    std::cout << "Usage: freekick [--frames N] [--help]\n"
                 "  --frames N   stop after N frames (default 120; 0 runs until stopped)\n";
}

}  // namespace

int main(int argc, char** argv) {
    int frameLimit = 120;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        }
        if (arg == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            long value = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || value < 0) {
                std::cerr << "freekick: --frames takes a whole number of frames\n";
                return 2;
            }
            frameLimit = static_cast<int>(value);
            continue;
        }
        std::cerr << "freekick: unknown argument '" << arg << "' (see --help)\n";
        return 2;
    }

    engine::Runtime runtime;
    scenes::RegisterAll();
    engine::SceneManager::LoadSceneAsync(scenes::kFirstScene);
    engine::HeadlessOptions options;
    options.frameLimit = frameLimit;
    int frames = engine::RunHeadless(runtime, options);
    engine::Log::Info("Ran " + std::to_string(frames) + " frames headless; exiting");
    return 0;
}
