#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/crypto/Guid.h"
#include "engine/platform/Folders.h"
#include "engine/tasks/ThreadPool.h"
#include "frame/save/LocalFilePathAssistant.h"

namespace save_test {

namespace fs = std::filesystem;

// A fresh root per test holding the persistent and cache folders; the platform points at them while it lives.
class SaveFolders {
public:
    SaveFolders()
        : root_(fs::temp_directory_path() / ("freekick-save-" + engine::Guid::NewGuid().ToStringN())) {
        fs::create_directories(root_ / "persistent");
        fs::create_directories(root_ / "cache");
        engine::Platform::SetPersistentDataPath((root_ / "persistent").string());
        engine::Platform::SetTemporaryCachePath((root_ / "cache").string());
    }
    ~SaveFolders() {
        engine::ThreadPool::Shared().WaitIdle();
        engine::Platform::SetPersistentDataPath("");
        engine::Platform::SetTemporaryCachePath("");
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    SaveFolders(const SaveFolders&) = delete;
    SaveFolders& operator=(const SaveFolders&) = delete;

    const fs::path& Root() const { return root_; }
    fs::path Persistent() const { return root_ / "persistent"; }
    fs::path Cache() const { return root_ / "cache"; }

    // Every regular file under the root, relative to it.
    std::vector<std::string> AllFiles() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root_))
            if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), root_).string());
        return files;
    }

private:
    fs::path root_;
};

inline std::string ReadRaw(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteRaw(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// Saves and waits for the worker's callback; true when the callback ran.
inline bool SaveAndWait(std::string_view name, std::string_view text, LocalFilePathAssistant::FilePath folder,
                        LocalFilePathAssistant::PassPhrase pass) {
    std::atomic<bool> done{false};
    LocalFilePathAssistant::SaveFile(name, text, folder, pass, [&done] { done = true; });
    engine::ThreadPool::Shared().WaitIdle();
    return done;
}

}  // namespace save_test
