#include "frame/save/ThreadedJob.h"

#include <exception>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/crypto/Gzip.h"
#include "engine/platform/Files.h"
#include "engine/tasks/ThreadPool.h"
#include "frame/save/StringCipher.h"

std::int32_t ThreadedJob::CurrentThreadId() {
    static std::atomic<std::int32_t> next{1};
    thread_local const std::int32_t id = next.fetch_add(1);
    return id;
}

void ThreadedJob::Start(OnJobCompleted callback) {
    trackedTid = -1;
    Callback = std::move(callback);
    std::shared_ptr<ThreadedJob> self = shared_from_this();
    engine::ThreadPool::Shared().Submit([self] { self->Run(); });
}

void ThreadedJob::Run() {
    trackedTid = CurrentThreadId();
    // The callback runs whatever the work did; an escaping error would skip it and end the worker.
    try {
        ThreadFunction();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Background job failed: ") + e.what());
    } catch (...) {
        engine::Log::Error("Background job failed");
    }
    if (!Callback) return;
    // The pool's workers run jobs bare: an exception escaping here would end the process.
    try {
        Callback();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Job completion callback failed: ") + e.what());
    } catch (...) {
        engine::Log::Error("Job completion callback failed");
    }
}

EncryptSaveJob::EncryptSaveJob(std::string fullFilePath, std::string fileContent, std::string cypherKey)
    : fullFilePath(std::move(fullFilePath)),
      fileContent(std::move(fileContent)),
      cypherKey(std::move(cypherKey)) {}

std::vector<std::uint8_t> EncryptSaveJob::BuildEncryptedContent(const std::string& text,
                                                                const std::string& passPhrase) {
    // The reader takes the prefix as a signed 32-bit count; a longer text could not be read back.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("save text too long for its length prefix");
    const auto length = static_cast<std::uint32_t>(text.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::vector<std::uint8_t> compressed = engine::Gzip::Compress({bytes, text.size()});

    std::vector<std::uint8_t> payload;
    payload.reserve(text.size() / 2 + 4);
    payload.push_back(static_cast<std::uint8_t>(length));
    payload.push_back(static_cast<std::uint8_t>(length >> 8));
    payload.push_back(static_cast<std::uint8_t>(length >> 16));
    payload.push_back(static_cast<std::uint8_t>(length >> 24));
    payload.insert(payload.end(), compressed.begin(), compressed.end());
    return StringCipher::Encrypt(payload, passPhrase);
}

void EncryptSaveJob::ThreadFunction() {
    // Save files are caches that can be rebuilt: a failed write must not take the worker down. Files
    // logs the reason of a failed write itself.
    try {
        if (cypherKey.empty()) {
            engine::Files::WriteAllTextAtomic(fullFilePath, fileContent);
            return;
        }
        engine::Files::WriteAllBytesAtomic(fullFilePath, BuildEncryptedContent(fileContent, cypherKey));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Save file not written: ") + e.what());
    } catch (...) {
        engine::Log::Error("Save file not written");
    }
}
