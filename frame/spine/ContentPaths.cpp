/*
 * Finds the content folder, reading the environment anew on every call, and joins checked relative
 * names to it.
 */
#include "frame/spine/ContentPaths.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/SafePath.h"

#ifndef GAME_CONTENT_DIR_DEFAULT
#define GAME_CONTENT_DIR_DEFAULT "content"
#endif

std::string ContentPaths::Root() {
    const char* fromEnvironment = std::getenv("GAME_CONTENT_DIR");
    // Trailing slashes go, so "data//" becomes "data", while a lone "/" stays.
    std::string root =
        (fromEnvironment != nullptr && *fromEnvironment != '\0') ? fromEnvironment : GAME_CONTENT_DIR_DEFAULT;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

std::string ContentPaths::Resolve(std::string_view relative) {
    if (!engine::SafePath::IsValid(relative)) {
        // Shown with odd bytes masked so a bad name cannot garble the log.
        std::string shown(relative);
        // Without the cast, UTF-8 bytes would be negative where char is signed, and would be
        // masked too.
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        engine::Log::Error("ContentPaths: refused content name \"" + shown + "\"");
        return {};
    }
    return Root() + "/" + std::string(relative);
}
