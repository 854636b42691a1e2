#pragma once

#include <filesystem>
#include <string>

#include "engine/crypto/Guid.h"
#include "engine/platform/Preferences.h"
#include "frame/spine/GlobalCallbacks.h"

namespace prefs_test {

// A fresh folder per test whose "prefs.json" is the preferences file while the folder lives.
class PrefsFolder {
public:
    PrefsFolder()
        : root_(std::filesystem::temp_directory_path() /
                ("freekick-prefs-" + engine::Guid::NewGuid().ToStringN())) {
        std::filesystem::create_directories(root_);
        engine::Preferences::SetFilePathForTesting(File());
    }
    ~PrefsFolder() {
        engine::Preferences::SetFilePathForTesting("");
        GlobalCallbacks::UnregisterAll();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    PrefsFolder(const PrefsFolder&) = delete;
    PrefsFolder& operator=(const PrefsFolder&) = delete;

    std::string File() const { return (root_ / "prefs.json").string(); }
    const std::filesystem::path& Root() const { return root_; }

    // What the next launch sees: the store read back from the file.
    static void Relaunch() { engine::Preferences::ReloadForTesting(); }

private:
    std::filesystem::path root_;
};

}  // namespace prefs_test
