#pragma once

#include <exception>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Delay.h"
#include "engine/tasks/Task.h"

// The periodic refresh of the competition managers.
class PeriodicCheck {
public:
    // Waits `seconds` of the engine's unscaled time, runs check(manager) and waits for it, and again, until
    // the token is cancelled or the manager has gone (it is held only while a check runs). A check that
    // throws or faults is logged and the checks go on.
    template <class M, class F>
    static engine::Task<> Run(std::weak_ptr<M> manager, engine::CancellationToken token, double seconds,
                              F check, std::string what) {
        while (true) {
            engine::Task<> waiting = engine::Delay(seconds, token);
            auto waited = engine::WhenCompleted(waiting);
            co_await waited;
            if (!waiting.IsCompletedSuccessfully() || token.IsCancellationRequested()) co_return;
            std::shared_ptr<M> self = manager.lock();
            if (!self) co_return;
            engine::Task<> checking;
            try {
                checking = check(*self);
            } catch (const std::exception& e) {
                engine::Log::Error("The " + what + " check failed: " + e.what());
            }
            auto checked = engine::WhenCompleted(checking);
            co_await checked;
            if (checking.IsFaulted())
                engine::Log::Error("The " + what + " check failed: " + checking.ErrorMessage());
        }
    }
};
