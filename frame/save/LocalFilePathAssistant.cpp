#include "frame/save/LocalFilePathAssistant.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/crypto/Gzip.h"
#include "engine/platform/Files.h"
#include "engine/platform/Folders.h"
#include "engine/platform/SafePath.h"
#include "engine/tasks/ThreadPool.h"
#include "frame/save/StringCipher.h"
#include "frame/save/ThreadedJob.h"

namespace {

constexpr std::string_view kExtension = ".dat";

bool IsPlain(const LocalFilePathAssistant::PassPhrase& passPhrase) {
    return !passPhrase.has_value() || passPhrase->empty();
}

// Save names may come from the server: never echo control bytes into the log.
std::string Printable(std::string_view text) {
    constexpr std::size_t kMax = 120;
    std::string out;
    for (char ch : text.substr(0, kMax)) {
        const auto c = static_cast<unsigned char>(ch);
        out += (c < 0x20 || c == 0x7f) ? '?' : ch;
    }
    if (text.size() > kMax) out += "...";
    return out;
}

bool StartsLikeGzip(const std::vector<std::uint8_t>& file) {
    return file.size() >= 3 && file[0] == 0x1f && file[1] == 0x8b && file[2] == 0x08;
}

std::optional<std::string> Decipher(const std::vector<std::uint8_t>& file, std::string_view passPhrase) {
    const std::optional<std::vector<std::uint8_t>> payload = StringCipher::DecryptStream(file, passPhrase);
    if (!payload || payload->size() < 4) return std::nullopt;
    const std::vector<std::uint8_t>& p = *payload;
    const std::int32_t length = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
        static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
    if (length < 0) return std::nullopt;

    // The prefix and the stream must agree exactly: a shorter or longer text is a damaged file, and the
    // prefix bounds what a damaged stream may make us allocate.
    const engine::GzipResult text =
        engine::Gzip::Decompress(std::span(p).subspan(4), static_cast<std::size_t>(length));
    if (!text.Ok() || text.bytes.size() != static_cast<std::size_t>(length)) return std::nullopt;
    return std::string(text.bytes.begin(), text.bytes.end());
}

// The format is decided by deciphering, not by the first bytes: the salt is random, and about one save in
// 16.8 million begins with the gzip signature. A file that does not decipher is refused either way; one
// that also starts like a bare gzip stream is named so in the log, as that is the likely mix-up.
std::optional<std::string> DecipherSave(const std::vector<std::uint8_t>& file, std::string_view passPhrase) {
    std::optional<std::string> text = Decipher(file, passPhrase);
    if (!text && StartsLikeGzip(file))
        engine::Log::Warning("LoadFile: a bare gzip file where an enciphered save was expected; dropped");
    return text;
}

}  // namespace

std::string LocalFilePathAssistant::GetFilePath(FilePath filePath) {
    switch (filePath) {
        case FilePath::SaveFolder:
        case FilePath::ContentFolder:
            return engine::Platform::PersistentDataPath();
        case FilePath::CacheFolder:
            return engine::Platform::TemporaryCachePath();
    }
    throw std::invalid_argument("unknown save folder");
}

std::optional<std::string> LocalFilePathAssistant::FullPathFor(std::string_view saveName, FilePath filePath,
                                                               std::string_view operation) {
    if (!engine::SafePath::IsValid(saveName)) {
        engine::Log::Error(std::string(operation) + ": refused save name \"" + Printable(saveName) + "\"");
        return std::nullopt;
    }
    std::string path = GetFilePath(filePath);
    path += '/';
    path += saveName;
    path += kExtension;
    return path;
}

void LocalFilePathAssistant::SaveFile(std::string_view saveName, std::string_view text, FilePath filePath,
                                      PassPhrase passPhrase, OnSaveCompleted onSaveCompleted) {
    auto complete = [callback = std::move(onSaveCompleted)] {
        if (callback) callback();
    };

    std::optional<std::string> fullPath = FullPathFor(saveName, filePath, "SaveFile");
    if (fullPath && !engine::Files::CreateDirectories(fullPath->substr(0, fullPath->rfind('/')))) {
        engine::Log::Error("SaveFile: could not create the folder of \"" + Printable(saveName) + "\"");
        fullPath.reset();
    }
    if (!fullPath) {
        // Callers wait for the callback on a worker, written or not.
        auto job = [complete = std::move(complete)] {
            try {
                complete();
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("Save completion callback failed: ") + e.what());
            } catch (...) {
                engine::Log::Error("Save completion callback failed");
            }
        };
        engine::ThreadPool::Shared().Submit(std::move(job));
        return;
    }

    auto job =
        std::make_shared<EncryptSaveJob>(std::move(*fullPath), std::string(text),
                                         IsPlain(passPhrase) ? std::string() : std::string(*passPhrase));
    job->Start(std::move(complete));
}

std::optional<std::string> LocalFilePathAssistant::LoadFile(std::string_view saveName, FilePath filePath,
                                                            PassPhrase passPhrase) {
    const std::optional<std::string> fullPath = FullPathFor(saveName, filePath, "LoadFile");
    if (!fullPath) return std::nullopt;
    return LoadFileInternal(*fullPath, passPhrase);
}

engine::Task<std::optional<std::string>> LocalFilePathAssistant::LoadFileThreaded(std::string_view saveName,
                                                                                  FilePath filePath,
                                                                                  PassPhrase passPhrase) {
    std::optional<std::string> fullPath = FullPathFor(saveName, filePath, "LoadFileThreaded");
    if (!fullPath) return engine::FromResult(std::optional<std::string>());
    std::optional<std::string> pass;
    if (passPhrase) pass.emplace(*passPhrase);
    return engine::RunOnWorker([path = std::move(*fullPath), pass = std::move(pass)] {
        return LoadFileInternal(path, pass ? PassPhrase(*pass) : PassPhrase());
    });
}

void LocalFilePathAssistant::DeleteFile(std::string_view saveName, FilePath filePath) {
    const std::optional<std::string> fullPath = FullPathFor(saveName, filePath, "DeleteFile");
    if (fullPath && engine::Files::Exists(*fullPath)) engine::Files::Delete(*fullPath);
}

std::optional<std::string> LocalFilePathAssistant::LoadFileInternal(const std::string& fullPath,
                                                                    PassPhrase passPhrase) {
    if (!engine::Files::Exists(fullPath)) return std::nullopt;

    if (IsPlain(passPhrase)) {
        // A read error is logged by Files and leaves the file alone: it may be fine next time.
        std::optional<std::string> text = engine::Files::ReadAllText(fullPath);
        if (text && text->empty()) {
            engine::Files::Delete(fullPath);
            return std::nullopt;
        }
        return text;
    }

    // Whatever cannot be deciphered is deleted, so the caller rebuilds it.
    std::optional<std::string> text;
    try {
        if (std::optional<std::vector<std::uint8_t>> file = engine::Files::ReadAllBytes(fullPath))
            text = DecipherSave(*file, *passPhrase);
    } catch (...) {
        text.reset();
    }
    if (!text) engine::Files::Delete(fullPath);
    return text;
}
