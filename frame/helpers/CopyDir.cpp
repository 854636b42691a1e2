/*
 * Copies a folder tree into another folder, merging over what is already there. Both paths are
 * normalised and compared before anything is written, then a recursive helper creates each target
 * folder, copies its files and descends. The first reported failure is logged and passed up as
 * false; there is no rollback, so earlier copies stay.
 */
#include "frame/helpers/CopyDir.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

// Absolute, with links resolved as far as the path exists and no trailing separator.
fs::path Normalised(const std::string& path, std::error_code& ec) {
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec).lexically_normal();
    // A trailing separator leaves an empty last element, which would stop the prefix test in Copy
    // from matching: "/a/b/" would not count as a prefix of "/a/b/c".
    if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    return p;
}

bool CopyTree(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    fs::create_directories(target, ec);
    if (ec) {
        engine::Log::Error("CopyDir: cannot create " + target.string() + ": " + ec.message());
        return false;
    }
    // Files first, then the sub-folders, as the copy has always gone.
    std::vector<fs::path> folders;
    for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        std::error_code statusError;
        // Must come before is_directory, which follows links; skipping them keeps the recursion
        // inside the source tree.
        if (entry.is_symlink(statusError)) continue;
        if (entry.is_directory(statusError)) {
            folders.push_back(entry.path());
            continue;
        }
        if (!entry.is_regular_file(statusError)) continue;
        std::cout << "Copying " << target.string() << "\\" << entry.path().filename().string() << "\n";
        std::error_code copyError;
        fs::copy_file(entry.path(), target / entry.path().filename(), fs::copy_options::overwrite_existing,
                      copyError);
        if (copyError) {
            engine::Log::Error("CopyDir: cannot copy " + entry.path().string() + ": " + copyError.message());
            return false;
        }
    }
    // A failed open or increment also ends the loop, so only ec tells it from a normal finish.
    if (ec) {
        engine::Log::Error("CopyDir: cannot read " + source.string() + ": " + ec.message());
        return false;
    }
    for (const fs::path& folder : folders) {
        if (!CopyTree(folder, target / folder.filename())) return false;
    }
    return true;
}

}  // namespace

bool CopyDir::Copy(const std::string& sourceDirectory, const std::string& targetDirectory) {
    std::error_code ec;
    const fs::path source = Normalised(sourceDirectory, ec);
    if (ec || !fs::is_directory(source, ec)) {
        engine::Log::Error("CopyDir: no source folder " + sourceDirectory);
        return false;
    }
    const fs::path target = Normalised(targetDirectory, ec);
    if (ec) {
        engine::Log::Error("CopyDir: bad target folder " + targetDirectory);
        return false;
    }
    // A target inside the source would be copied into itself without end.
    const auto [sourceEnd, targetAt] =
        std::mismatch(source.begin(), source.end(), target.begin(), target.end());
    // Whole path elements are compared: source /a/b refuses /a/b/c and /a/b itself, but allows
    // /a/bc.
    if (sourceEnd == source.end()) {
        engine::Log::Error("CopyDir: the target " + targetDirectory + " lies inside the source");
        return false;
    }
    return CopyTree(source, target);
}
