/*
 * Picks the content folder and reads text files below it. The caller passes the folder to
 * ReadText, so it need not be the one Resolve gives.
 */
#include "standin/ContentDirectory.h"

#include <cstdlib>

#include "engine/platform/Files.h"
#include "engine/platform/SafePath.h"

#ifndef STANDIN_DEFAULT_CONTENT_DIR
#error "STANDIN_DEFAULT_CONTENT_DIR must be set by the build"
#endif

namespace standin {

std::string ContentDirectory::Resolve() {
    const char* fromEnvironment = std::getenv("GAME_CONTENT_DIR");
    // A variable that is set but empty counts as unset.
    if (fromEnvironment && *fromEnvironment) return fromEnvironment;
    return STANDIN_DEFAULT_CONTENT_DIR;
}

std::optional<std::string> ContentDirectory::ReadText(const std::string& contentDirectory,
                                                      const std::string& relative) {
    // A refused path gives nullopt, just as an absent file does. The test for an empty folder must
    // also come before back() below.
    if (contentDirectory.empty() || !engine::SafePath::IsValid(relative)) return std::nullopt;
    const std::string base = contentDirectory.back() == '/' ? contentDirectory : contentDirectory + "/";
    return engine::Files::ReadAllText(base + relative);
}

}  // namespace standin
