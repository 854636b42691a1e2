#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Progress of a scene load or unload. A load that waits for permission to activate reports exactly 0.9.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool IsCompleted() const { return done_; }  // lets routines co_await it
    bool allowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    int priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }
    // Called once when the operation is done; at once if it is done already.
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

private:
    friend class Runtime;
    void Complete();

    float progress_ = 0.0f;
    bool done_ = false;
    bool allowActivation_ = true;
    int priority_ = 0;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
