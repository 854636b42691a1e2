#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/crypto/Guid.h"
#include "engine/crypto/Gzip.h"
#include "engine/crypto/Pbkdf2.h"
#include "engine/crypto/Rijndael.h"
#include "engine/crypto/SecureRandom.h"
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

// A well-formed enciphered save of the text under a salt of the caller's choosing (the game's writer always
// draws a random one), built from the cipher's parts.
inline std::string EncipheredWithSalt(const std::vector<std::uint8_t>& salt, const std::string& text,
                                      const std::string& pass) {
    const auto n = static_cast<std::uint32_t>(text.size());
    std::vector<std::uint8_t> payload = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                                         static_cast<std::uint8_t>(n >> 16),
                                         static_cast<std::uint8_t>(n >> 24)};
    const std::vector<std::uint8_t> gz =
        engine::Gzip::Compress(std::vector<std::uint8_t>(text.begin(), text.end()));
    payload.insert(payload.end(), gz.begin(), gz.end());
    const std::vector<std::uint8_t> iv = engine::SecureRandom::Bytes(32);
    const std::vector<std::uint8_t> key = engine::Pbkdf2::DeriveHmacSha1(pass, salt, 1000, 32);
    const std::vector<std::uint8_t> cipher = engine::Rijndael256Cbc::Encrypt(key, iv, payload);
    std::string file(salt.begin(), salt.end());
    file.append(iv.begin(), iv.end());
    file.append(cipher.begin(), cipher.end());
    return file;
}

// A random salt that begins as a gzip stream does (1F 8B 08), as one save in about 16.8 million does.
inline std::vector<std::uint8_t> GzipLookingSalt() {
    std::vector<std::uint8_t> salt = engine::SecureRandom::Bytes(32);
    salt[0] = 0x1f;
    salt[1] = 0x8b;
    salt[2] = 0x08;
    return salt;
}

}  // namespace save_test
