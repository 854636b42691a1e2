#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One job of work run once on a thread-pool worker, followed by its completion callback on that same
// worker. Jobs are held by shared_ptr: the queued run keeps the job alive until it has finished.
class ThreadedJob : public std::enable_shared_from_this<ThreadedJob> {
public:
    using OnJobCompleted = std::function<void()>;

    virtual ~ThreadedJob() = default;

    // Stores the callback and queues the run; the job must be owned by a shared_ptr.
    virtual void Start(OnJobCompleted callback);

    OnJobCompleted Callback;
    // -1 until the job runs; then the id of the worker thread that runs it.
    std::atomic<std::int32_t> trackedTid{-1};

    // A small, stable id of the calling thread (ids are handed out in first-use order).
    static std::int32_t CurrentThreadId();

protected:
    virtual void ThreadFunction() = 0;

private:
    void Run();
};

// Writes one save file: plain, or enciphered when a pass phrase is given. Every failure is contained in the
// job (the file keeps its old content, since writes are atomic) and the callback still runs.
class EncryptSaveJob : public ThreadedJob {
public:
    EncryptSaveJob(std::string fullFilePath, std::string fileContent, std::string cypherKey);

    // The enciphered file content for a text: the StringCipher envelope around an int32 little-endian
    // UTF-8 byte count followed by the gzip of the text.
    static std::vector<std::uint8_t> BuildEncryptedContent(const std::string& text,
                                                           const std::string& passPhrase);

protected:
    void ThreadFunction() override;

private:
    std::string fullFilePath;
    std::string fileContent;
    std::string cypherKey;  // empty selects the plain form
};
