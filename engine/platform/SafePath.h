#pragma once

#include <string_view>

namespace engine {

// Checks a relative name that comes from outside (a save name, a cohort, a cache entry) before it is joined
// to a folder, so that it cannot leave that folder or smuggle odd bytes into a path.
class SafePath {
public:
    // True for "a", "a/b.dat", "config/cohort/123". False for an empty name, an absolute path, an empty
    // segment
    // ("a//b", "a/"), "." or ".." segments, a backslash, NUL or any control character (C0, DEL, and C1 as
    // UTF-8).
    static bool IsValid(std::string_view relative);
};

}  // namespace engine
