#include "app/ShutdownDrain.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/net/HttpClient.h"
#include "engine/tasks/ThreadPool.h"

ShutdownDrain::Result ShutdownDrain::Run(engine::Runtime& runtime, const Options& options) {
    engine::ThreadPool& workers = engine::ThreadPool::Shared();
    Result result;
    for (; result.frames < options.maxFrames; ++result.frames) {
        const bool idle = workers.WaitIdleFor(options.frameWait);
        if (idle && engine::MainThread::PendingCount() == 0) return result;
        runtime.Step();
    }
    engine::Log::Warning("Exit: work still in flight after " + std::to_string(options.maxFrames) +
                         " frames; cancelling it");
    result.cancelled = true;
    // A transfer notices within about a second; one that only started since is cancelled on the next round.
    // The workers are waited for whatever happens, as their results go to the engine about to end.
    engine::HttpClient::CancelAllInFlight();
    while (!workers.WaitIdleFor(std::chrono::seconds(1))) engine::HttpClient::CancelAllInFlight();
    return result;
}
