#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour;
class Runtime;

enum class RoutineWait : std::uint8_t {
    None,
    NextFrame,
    EndOfFrame,
    FixedStep,
    Seconds,
    Realtime,
    Condition,
    Other
};

struct RoutineState {
    std::uint64_t id = 0;
    Routine::Handle handle;
    Behaviour* owner = nullptr;  // valid while the routine runs: the owner stops its routines before it goes
    RoutineWait wait = RoutineWait::None;
    bool negate = false;   // WaitWhile
    bool running = false;  // inside a step
    bool done = false;     // finished, failed or stopped
    bool stopRequested = false;
    int frame = 0;             // frame count when the wait began
    std::uint64_t serial = 0;  // end-of-frame or fixed-step serial when the wait began
    double until = 0.0;        // for the timed waits
    std::uint64_t other = 0;   // routine waited for
    std::uint64_t parent = 0;  // routine that started this one as a nested step
    std::function<bool()> condition;
    std::vector<std::uint64_t> waiters;
};

// Runs routines in start order. Owned by the runtime; main thread only.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Runtime& runtime) : runtime_(runtime) {}
    ~RoutineScheduler();

    RoutineHandle Start(Routine routine, Behaviour* owner, std::uint64_t parent = 0);
    void Stop(std::uint64_t id);
    void StopAll(Behaviour* owner);
    bool IsRunning(std::uint64_t id) const;

    // Frame phases.
    void RunFrameWaits();  // next frame, seconds, real seconds, conditions
    void RunEndOfFrame();
    void RunFixedStep();
    void Compact();

    std::size_t ActiveCount() const { return byId_.size(); }
    // From here on a routine that ends or is stopped no longer resumes the routines waiting for it.
    void BeginShutdown();
    void StopEverything();

    // Called by the awaiters.
    void BeginWait(RoutineState& state, RoutineWait wait);
    bool StartNested(RoutineState& parent, Routine nested, std::uint64_t& childId);
    void AddWaiter(std::uint64_t awaited, std::uint64_t waiter);

    static RoutineScheduler* Current();

private:
    void Step(RoutineState& state);
    void Finish(RoutineState& state);
    void Release(RoutineState& state);
    bool Due(const RoutineState& state) const;
    RoutineState* Find(std::uint64_t id) const;

    Runtime& runtime_;
    std::vector<std::unique_ptr<RoutineState>> states_;
    std::unordered_map<std::uint64_t, RoutineState*> byId_;
    std::uint64_t nextId_ = 1;
    std::uint64_t endOfFrameSerial_ = 0;
    std::uint64_t fixedSerial_ = 0;
    int phaseDepth_ = 0;
    int stepDepth_ = 0;
    bool shuttingDown_ = false;
};

}  // namespace engine
