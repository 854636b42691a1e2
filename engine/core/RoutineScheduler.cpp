/*
 * Steps coroutines through the frame. Start puts a state at the back of states_ and in byId_, then
 * resumes the coroutine up to its first wait. Each co_await passes through an await_transform,
 * which notes in the state what is waited for; the Run phases later resume the states whose wait
 * is over. Finish takes an ended routine out of byId_, destroys its frame and resumes its waiters.
 * The state itself stays in states_ until Compact, so indexes, pointers and references held by
 * outer calls remain valid.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Float frame times summed in double still miss a float-sized target by a hair; a wait of 0.3 s at 0.1 s
// frames must end on the third frame.
constexpr double kTimeTolerance = 1e-5;

// An exception_ptr shows its content only by being thrown again; anything not derived from
// std::exception has no text to offer.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

// Ids count up from 1, so a default handle is never running, and a handle kept after its routine
// ended does not come to mean a later one.
bool RoutineHandle::IsRunning() const {
    RoutineScheduler* scheduler = RoutineScheduler::Current();
    return scheduler && scheduler->IsRunning(id_);
}

RoutineScheduler* RoutineScheduler::Current() {
    Runtime* runtime = Runtime::Current();
    return runtime ? &runtime->routines() : nullptr;
}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

// Kept apart from StopEverything because the runtime's destructor runs teardown hooks between the
// two, and those still stop routines one by one.
void RoutineScheduler::BeginShutdown() {
    shuttingDown_ = true;
}

void RoutineScheduler::StopEverything() {
    shuttingDown_ = true;
    // By index: a frame's destructors may stop other routines or start new ones.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        RoutineState& state = *states_[i];
        // The handle is emptied before destroy runs, so a destructor in the frame that leads back
        // to Stop for this routine finds nothing left to destroy.
        if (state.handle) std::exchange(state.handle, {}).destroy();
        state.done = true;
    }
    states_.clear();
    byId_.clear();
}

RoutineState* RoutineScheduler::Find(std::uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
    return Find(id) != nullptr;
}

// Takes over the coroutine frame and runs the first step before returning, so the returned handle
// may already name an ended routine. An empty Routine gives a handle with id 0.
RoutineHandle RoutineScheduler::Start(Routine routine, Behaviour* owner, std::uint64_t parent) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    auto state = std::make_unique<RoutineState>();
    RoutineState* raw = state.get();
    raw->id = nextId_++;
    raw->handle = handle;
    raw->owner = owner;
    raw->parent = parent;
    // The awaiters reach the state through the promise, so this link must exist before the first
    // Step.
    handle.promise().state = raw;
    states_.push_back(std::move(state));
    byId_.emplace(raw->id, raw);
    if (owner) owner->routines_.push_back(raw->id);
    std::uint64_t id = raw->id;
    Step(*raw);
    return RoutineHandle(id);
}

// Returns true when the parent can go on without suspending. The child gets the parent's owner, so
// StopAll on that owner ends both.
bool RoutineScheduler::StartNested(RoutineState& parent, Routine nested, std::uint64_t& childId) {
    RoutineHandle child = Start(std::move(nested), parent.owner, parent.id);
    childId = child.Id();
    RoutineState* state = Find(childId);
    if (!state) return true;  // finished (or failed) within its first step
    // Linked both ways: the child's Finish steps the ids in its waiters, but only those whose wait
    // and other still point at it.
    parent.wait = RoutineWait::Other;
    parent.other = childId;
    state->waiters.push_back(parent.id);
    return false;
}

// Stamps the wait with the current frame or serial; a phase resumes only waits with an older
// stamp. A routine that awaits EndOfFrame while the serial is 7 stores 7: awaited during Update,
// it resumes when RunEndOfFrame raises the serial to 8 in that frame; awaited inside RunEndOfFrame
// itself, it stays until the next frame.
void RoutineScheduler::BeginWait(RoutineState& state, RoutineWait wait) {
    state.wait = wait;
    state.frame = runtime_.frameCount();
    switch (wait) {
        case RoutineWait::EndOfFrame:
            state.serial = endOfFrameSerial_;
            break;
        case RoutineWait::FixedStep:
            state.serial = fixedSerial_;
            break;
        default:
            break;
    }
}

void RoutineScheduler::Step(RoutineState& state) {
    if (state.done || state.running) return;
    // Cleared before resume, because the awaiters write the next wait while the coroutine runs.
    state.wait = RoutineWait::None;
    state.condition = nullptr;
    state.running = true;
    ++stepDepth_;
    state.handle.resume();
    --stepDepth_;
    state.running = false;
    // An exception does not leave resume: the promise stores it and the frame stays suspended at
    // its end, so both outcomes can be read here before Finish destroys the frame.
    auto& promise = state.handle.promise();
    if (promise.error) {
        Log::Error("Routine " + std::to_string(state.id) +
                   " ended by an exception: " + Describe(promise.error));
        Finish(state);
    } else if (state.handle.done() || state.stopRequested) {
        Finish(state);
    }
}

void RoutineScheduler::Finish(RoutineState& state) {
    if (state.done) return;
    // Marked as ended and taken out of byId_ before the frame is destroyed, so destructors that
    // call Stop or ask IsRunning see a routine that is already gone.
    state.done = true;
    RoutineWait wasWaiting = state.wait;
    std::uint64_t awaited = state.other;
    state.wait = RoutineWait::None;
    state.condition = nullptr;
    byId_.erase(state.id);
    if (state.owner) std::erase(state.owner->routines_, state.id);
    if (state.handle) {
        state.handle.destroy();
        state.handle = {};
    }
    // A nested step belongs to the routine that awaits it and stops with it.
    if (wasWaiting == RoutineWait::Other) {
        // The parent check tells a nested step from a routine awaited by its handle; the latter
        // was started on its own and keeps running.
        if (RoutineState* child = Find(awaited); child && child->parent == state.id) Stop(child->id);
    }
    // Whoever waits for this routine goes on now, in this frame; not once the engine is going, when the
    // waiters' objects may be gone already (they are stopped with everything else instead).
    if (shuttingDown_) return;
    std::vector<std::uint64_t> waiters = std::move(state.waiters);
    for (std::uint64_t id : waiters) {
        // A waiter may have been stopped or have moved on to another wait since it was listed.
        RoutineState* waiter = Find(id);
        if (waiter && waiter->wait == RoutineWait::Other && waiter->other == state.id) Step(*waiter);
    }
}

// Stopping counts as finishing for those who wait: Finish resumes them unless shutdown has begun.
void RoutineScheduler::Stop(std::uint64_t id) {
    RoutineState* state = Find(id);
    if (!state) return;
    // A coroutine cannot be destroyed while it is executing; Step calls Finish once resume has
    // returned.
    if (state->running) {
        state->stopRequested = true;  // it stops at its next wait
        return;
    }
    Finish(*state);
}

void RoutineScheduler::StopAll(Behaviour* owner) {
    // Copied because Finish removes each id from the owner's list.
    std::vector<std::uint64_t> ids = owner->routines_;
    for (std::uint64_t id : ids) Stop(id);
}

// The kinds that fall to default are resumed elsewhere: by their own phase or by the Finish of the
// awaited routine. The frame test makes even a wait of 0 seconds last until the next frame.
bool RoutineScheduler::Due(const RoutineState& state) const {
    const int frame = runtime_.frameCount();
    switch (state.wait) {
        case RoutineWait::NextFrame:
            return state.frame < frame;
        case RoutineWait::Seconds:
            return state.frame < frame && runtime_.time() + kTimeTolerance >= state.until;
        case RoutineWait::Realtime:
            return state.frame < frame && runtime_.unscaledTime() + kTimeTolerance >= state.until;
        case RoutineWait::Condition:
            // WaitUntil has negate false and ends on true; WaitWhile has negate true and ends on
            // false.
            return state.frame < frame && state.condition() != state.negate;
        default:
            return false;
    }
}

void RoutineScheduler::RunFrameWaits() {
    ++phaseDepth_;
    // Fixed up front: a routine started during the walk lands behind this count and has already
    // had its first step.
    const std::size_t count = states_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState* state = states_[i].get();
        if (state->done || state->running) continue;
        bool due = false;
        try {
            due = Due(*state);
        } catch (...) {
            Log::Error("Routine " + std::to_string(state->id) +
                       " ended by an exception in its wait condition: " + Describe(std::current_exception()));
            // A throwing condition ends only its own routine; the walk goes on with the others.
            Finish(*state);
            continue;
        }
        if (due) Step(*state);
    }
    --phaseDepth_;
}

void RoutineScheduler::RunEndOfFrame() {
    ++phaseDepth_;
    ++endOfFrameSerial_;
    const std::size_t count = states_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState* state = states_[i].get();
        if (!state->done && !state->running && state->wait == RoutineWait::EndOfFrame &&
            state->serial < endOfFrameSerial_)
            Step(*state);
    }
    --phaseDepth_;
}

// Runs once per fixed step, so a routine that awaits NextFixedStep in a loop advances several
// times in a long frame and not at all in a frame without steps.
void RoutineScheduler::RunFixedStep() {
    ++phaseDepth_;
    ++fixedSerial_;
    const std::size_t count = states_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState* state = states_[i].get();
        if (!state->done && !state->running && state->wait == RoutineWait::FixedStep &&
            state->serial < fixedSerial_)
            Step(*state);
    }
    --phaseDepth_;
}

void RoutineScheduler::Compact() {
    // Phases hold pointers into the states and steps hold references, so nothing is freed until
    // the outermost call has returned.
    if (phaseDepth_ > 0 || stepDepth_ > 0) return;
    std::erase_if(states_, [](const std::unique_ptr<RoutineState>& s) { return s->done; });
}

// --- awaiters ---

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    RoutineScheduler::Current()->BeginWait(*state, RoutineWait::NextFrame);
    return {state, false};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) {
    RoutineScheduler::Current()->BeginWait(*state, RoutineWait::EndOfFrame);
    return {state, false};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFixedStep) {
    RoutineScheduler::Current()->BeginWait(*state, RoutineWait::FixedStep);
    return {state, false};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitSeconds wait) {
    RoutineScheduler::Current()->BeginWait(*state, RoutineWait::Seconds);
    // An absolute target: a wait of 2.5 begun at time 10 ends at 12.5.
    state->until = Runtime::Require().time() + wait.seconds;
    return {state, false};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitRealtime wait) {
    RoutineScheduler::Current()->BeginWait(*state, RoutineWait::Realtime);
    state->until = Runtime::Require().unscaledTime() + wait.seconds;
    return {state, false};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(const WaitUntil& wait) {
    // An empty condition counts as met, and one that already holds lets the routine go on without
    // suspending.
    if (!wait.condition || wait.condition()) return {state, true};
    RoutineScheduler::Current()->BeginWait(*state, RoutineWait::Condition);
    state->condition = wait.condition;
    state->negate = false;
    return {state, false};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(const WaitWhile& wait) {
    if (!wait.condition || !wait.condition()) return {state, true};
    RoutineScheduler::Current()->BeginWait(*state, RoutineWait::Condition);
    state->condition = wait.condition;
    state->negate = true;
    return {state, false};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(Routine&& nested) {
    std::uint64_t childId = 0;
    bool finished = RoutineScheduler::Current()->StartNested(*state, std::move(nested), childId);
    return {state, finished};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(RoutineHandle other) {
    RoutineScheduler* scheduler = RoutineScheduler::Current();
    // A routine waiting for itself would never resume, and an ended one has no Finish left to wake
    // anybody, so both count as ready.
    if (!other || other.Id() == state->id || !scheduler->IsRunning(other.Id())) return {state, true};
    scheduler->BeginWait(*state, RoutineWait::Other);
    state->other = other.Id();
    scheduler->AddWaiter(other.Id(), state->id);
    return {state, false};
}

// The awaited routine does not become a child, so stopping the waiter leaves it running.
void RoutineScheduler::AddWaiter(std::uint64_t awaited, std::uint64_t waiter) {
    if (RoutineState* state = Find(awaited)) state->waiters.push_back(waiter);
}

}  // namespace engine
