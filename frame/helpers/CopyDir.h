#pragma once

#include <string>

// Recursive folder copy: creates the target, copies every regular file (replacing what is there, printing
// "Copying {0}\{1}" with the target folder and file name), then recurses into sub-folders. Symbolic links are
// skipped so a copy never reaches outside the source, and a target inside the source is refused. No shell is
// involved. Returns false (and logs) on the first failure. Nothing in the game calls it.
class CopyDir {
public:
    static bool Copy(const std::string& sourceDirectory, const std::string& targetDirectory);
};
