/*
 * Gives a test its own folder on disk and two helpers that write and read a whole file byte for
 * byte, without going through the code under test. The folder lives as long as the TempFolder
 * object, so paths built from it must not be used afterwards.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/crypto/Guid.h"

namespace platform_test {

// A fresh folder per test under the system's temporary folder, removed with everything in it afterwards.
class TempFolder {
public:
    // The new Guid in the name keeps tests that run at the same time out of each other's folders.
    TempFolder()
        : path_((std::filesystem::temp_directory_path() /
                 ("freekick-test-" + engine::Guid::NewGuid().ToStringN()))
                    .string()) {
        std::filesystem::create_directories(path_);
    }
    // Owner rights are added back first, since entries cannot be deleted from a folder that is not
    // writable. Both calls take an error code because a destructor must not throw.
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the same folder a second time, while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void WriteRaw(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string ReadRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace platform_test
