/*
 * Ends tasks once the runtime's unscaled time reaches their due time. Delay passes each request to
 * the runtime's timer service, which keeps a list of timers and checks it from a hook in the
 * Timers phase. A timer leaves the list before its task ends, whether it falls due or is
 * cancelled.
 */
#include "engine/tasks/Delay.h"

#include <stdexcept>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Pending delays of one runtime; cancelled when the runtime goes, so no awaiting task is left hanging.
class DelayTimers final : public RuntimeService {
public:
    DelayTimers() : runtime_(Runtime::Require()) {
        hook_ = runtime_.AddPhaseHook(FramePhase::Timers, [this] { Fire(); });
    }
    ~DelayTimers() override {
        runtime_.RemovePhaseHook(hook_);
        std::vector<std::shared_ptr<Timer>> timers;
        timers.swap(timers_);
        for (auto& t : timers) {
            t->registration.Dispose();
            t->source.TrySetCanceled();
        }
    }

    Task<> Add(double seconds, CancellationToken token) {
        auto timer = std::make_shared<Timer>();
        timer->due = runtime_.unscaledTime() + seconds;
        Task<> task = timer->source.GetTask();
        // Listed before registering, because a token cancelled by now runs the callback inside
        // Register, and that has to find the timer to remove it.
        timers_.push_back(timer);
        std::weak_ptr<Timer> weak = timer;
        timer->registration = token.Register([this, weak] {
            if (auto t = weak.lock()) {
                std::erase(timers_, t);
                t->source.TrySetCanceled();
            }
        });
        return task;
    }

private:
    struct Timer {
        double due = 0.0;
        TaskCompletionSource<> source;
        CancellationRegistration registration;
    };

    void Fire() {
        // The small margin absorbs rounding in the sum that made the due time.
        const double now = runtime_.unscaledTime() + 1e-9;
        std::vector<std::shared_ptr<Timer>> due;
        std::erase_if(timers_, [&](const std::shared_ptr<Timer>& t) {
            if (t->due > now) return false;
            due.push_back(t);
            return true;
        });
        // Ending a task can run its continuation right here, and that may call Delay and grow
        // timers_, so this loop walks a separate list.
        for (auto& t : due) {
            t->registration.Dispose();
            t->source.TrySetResult();
        }
    }

    Runtime& runtime_;
    std::uint64_t hook_ = 0;
    std::vector<std::shared_ptr<Timer>> timers_;
};

}  // namespace

Task<> Delay(double seconds, CancellationToken token) {
    // Zero or negative seconds still wait for the next Fire; only a cancelled token gives a
    // finished task here.
    if (token.IsCancellationRequested()) return Task<>::FromCanceled();
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error("Delay needs a running engine");
    return runtime->Service<DelayTimers>().Add(seconds, token);
}

}  // namespace engine
