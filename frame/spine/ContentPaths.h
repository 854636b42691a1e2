#pragma once

#include <string>
#include <string_view>

// Where the shipped data assets (content/) are read from: the folder named by the environment variable
// GAME_CONTENT_DIR when it is set and not empty, else the content folder of the source tree this build
// came from.
class ContentPaths {
public:
    static std::string Root();
    // Root() + "/" + relative. A name that could leave the content folder (empty, absolute, "." or ".."
    // segments, backslashes, control characters) is refused: the result is empty and an error is logged.
    static std::string Resolve(std::string_view relative);
};
