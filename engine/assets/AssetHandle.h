#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"
#include "engine/tasks/Task.h"

namespace engine {

enum class AssetOperationStatus { None, Succeeded, Failed };

// Bytes of one download; nothing to download counts as complete.
struct DownloadProgress {
    std::int64_t totalBytes = 0;
    std::int64_t downloadedBytes = 0;
    bool isDone = false;

    float Percent() const {
        if (totalBytes <= 0) return isDone ? 1.0f : 0.0f;
        const double fraction = static_cast<double>(downloadedBytes) / static_cast<double>(totalBytes);
        return static_cast<float>(fraction < 0.0 ? 0.0 : (fraction > 1.0 ? 1.0 : fraction));
    }
};

// A scene loaded by address. With activation held, the load waits at 0.9 until ActivateAsync.
struct LoadedScene {
    Scene scene;
    AsyncOperationPtr loadOperation;

    // Lets a held load activate; the returned operation is done once the scene is built. Null when the load
    // is unknown.
    AsyncOperationPtr ActivateAsync() const {
        if (loadOperation) loadOperation->SetAllowSceneActivation(true);
        return loadOperation;
    }
};

namespace detail {

// Shared by every copy of a handle and by the catalogue's work behind it. Main thread only, except the
// byte counter, which a download worker writes.
class AssetOperationState {
public:
    virtual ~AssetOperationState() = default;

    std::uint64_t id = 0;
    bool released = false;
    AssetOperationStatus status = AssetOperationStatus::None;
    std::string error;
    std::int64_t totalBytes = 0;
    std::shared_ptr<std::atomic<std::int64_t>> downloadedBytes;
    AsyncOperationPtr sceneOperation;  // scene loads: the engine's progress
    TaskCompletionSource<bool> completion;
    std::shared_ptr<const void> hold;  // what the loaded asset keeps in memory (its bundle)
    std::function<void()> onRelease;   // undoes the asset's effect (destroys an instance)

    bool IsDone() const { return status != AssetOperationStatus::None; }
    std::int64_t Downloaded() const { return downloadedBytes ? downloadedBytes->load() : 0; }
};

template <class T>
class AssetResultState final : public AssetOperationState {
public:
    std::optional<T> result;
};

}  // namespace detail

// One operation of the asset catalogue (a download, a load, an unload), shared by every copy. A handle is
// valid from the catalogue's call until it is released; a failed handle stays valid (and keeps its error)
// until then as well. Routines can co_await a handle.
class AssetOperation {
public:
    AssetOperation() = default;
    explicit AssetOperation(std::shared_ptr<detail::AssetOperationState> state) : state_(std::move(state)) {}

    bool IsValid() const { return state_ && !state_->released; }
    bool IsDone() const { return state_ && state_->IsDone(); }
    bool IsCompleted() const { return IsDone(); }
    AssetOperationStatus Status() const { return state_ ? state_->status : AssetOperationStatus::None; }
    // Why the operation failed; empty otherwise.
    std::string Error() const { return state_ ? state_->error : std::string(); }

    DownloadProgress GetDownloadStatus() const {
        DownloadProgress progress;
        if (!state_) return progress;
        progress.totalBytes = state_->totalBytes;
        progress.isDone = state_->IsDone();
        progress.downloadedBytes = state_->status == AssetOperationStatus::Succeeded
                                       ? state_->totalBytes
                                       : std::min(state_->Downloaded(), state_->totalBytes);
        return progress;
    }
    // 0 to 1: the download's bytes, a scene load's own progress, 1 once succeeded.
    float PercentComplete() const {
        if (!state_) return 0.0f;
        if (state_->status == AssetOperationStatus::Succeeded) return 1.0f;
        if (state_->totalBytes > 0) return GetDownloadStatus().Percent();
        if (state_->sceneOperation) return state_->sceneOperation->progress();
        return 0.0f;
    }
    // Completes with true on success and false on failure; it never faults.
    Task<bool> Completion() const { return state_ ? state_->completion.GetTask() : FromResult(false); }

    std::uint64_t Id() const { return state_ ? state_->id : 0; }
    const std::shared_ptr<detail::AssetOperationState>& state() const { return state_; }

private:
    std::shared_ptr<detail::AssetOperationState> state_;
};

// An operation with a result: the text, data, instance or scene it loaded.
template <class T>
class AssetHandle : public AssetOperation {
public:
    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<detail::AssetResultState<T>> state)
        : AssetOperation(state), typed_(std::move(state)) {}

    bool HasResult() const {
        return typed_ && !typed_->released && typed_->status == AssetOperationStatus::Succeeded &&
               typed_->result;
    }
    // Only after success and before release; asking otherwise is a bug.
    const T& Result() const {
        if (!HasResult()) throw std::logic_error("asset handle has no result");
        return *typed_->result;
    }

private:
    std::shared_ptr<detail::AssetResultState<T>> typed_;
};

}  // namespace engine
