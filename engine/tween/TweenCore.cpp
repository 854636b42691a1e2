/*
 * Runs the life of a single tween: delay, start, movement through loops, completion and kill.
 * Update advances a free tween by frame time, while a parent sequence drives its children through
 * NestedGoto; both end in MoveTo, the one place where elapsed changes are rendered and reported.
 * MoveTo fires onUpdate, then onStepComplete, then onComplete, and may then auto-kill. Any
 * callback may move or kill the tween, so each move takes a new serial and gives up once that
 * serial is no longer current.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/SequenceCore.h"

namespace engine::tween_detail {
namespace {

// Loop counts of endless tweens can outgrow an int; positions stay exact enough in double for years.
constexpr double kIndexEpsilon = 1e-9;

}  // namespace

// A negative count means endless, but inside a sequence it becomes one loop, because a slot needs
// a finite length. Zero counts as 1.
int TweenCore::EffectiveLoops() const {
    if (loops < 0) return Sequenced() ? 1 : -1;
    return loops < 1 ? 1 : loops;
}

double TweenCore::Total() const {
    const double d = LoopDuration();
    const int l = EffectiveLoops();
    if (d <= 0.0) return 0.0;  // a zero-length tween ends at once, even when endless
    if (l < 0) return std::numeric_limits<double>::infinity();
    return d * l;
}

// The room the tween takes in a sequence, delay included: a delay of 0.5 and three loops of 2 take
// 6.5.
double TweenCore::Span() const {
    const double total = Total();
    return (delay > 0.0f ? static_cast<double>(delay) : 0.0) +
           (std::isfinite(total) ? total : LoopDuration());
}

double TweenCore::Goal() const {
    return backwards ? 0.0 : Total();
}

int TweenCore::CompletedLoops() const {
    const double d = LoopDuration();
    if (d <= 0.0) return complete ? 1 : 0;
    const double done = std::floor((elapsed + kTimeTolerance) / d);
    const int l = EffectiveLoops();
    if (l > 0 && done >= l) return l;
    return done > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(done);
}

bool TweenCore::IsPlaying() const {
    if (!active) return false;
    // A child has no play state of its own that counts; the outermost sequence decides.
    if (parent != nullptr) return parent->IsPlaying();
    return playing && !complete;
}

float TweenCore::EaseAt(float u) const {
    if (easeCurve) return easeCurve->Evaluate(u);
    return EaseFunctions::Evaluate(ease, u, easeParameter, easePeriod);
}

int TweenCore::LoopAt(double e, bool forwardMotion) const {
    const double d = LoopDuration();
    if (d <= 0.0 || e <= 0.0) return 0;
    const double x = e / d;
    // A time on a loop boundary belongs to the loop the motion has just run through. With d = 2
    // and e = 4, x is 2: forward gives loop 1, backward gives loop 2. The epsilon keeps rounding
    // in the division from picking the neighbour.
    double k = forwardMotion ? std::ceil(x - kIndexEpsilon) - 1.0 : std::floor(x + kIndexEpsilon);
    if (k < 0.0) k = 0.0;
    const int l = EffectiveLoops();
    if (l > 0 && k > l - 1) k = l - 1;
    if (k > std::numeric_limits<int>::max()) k = std::numeric_limits<int>::max();
    return static_cast<int>(k);
}

void TweenCore::Fire(const Callback& callback) {
    if (!callback) return;
    // The callback may kill the tween, and DoKill clears the members, so a copy is run rather than
    // the member itself.
    Callback copy = callback;
    copy();
}

bool TweenCore::DoStartup(std::uint64_t serial) {
    Startup();
    // Set before onStart fires, so a move made from that callback does not start the tween again.
    startedUp = true;
    // Played backwards before it ever ran: it starts from its end.
    if (backwards) elapsed = Endless() ? LoopDuration() : Total();
    Fire(onStart);
    return Current(serial);
}

void TweenCore::Update(double dt) {
    if (!active || Sequenced() || !playing || complete) return;
    // Written as a negation so that NaN becomes 0 as well as negative steps.
    if (!(dt > 0.0)) dt = 0.0;
    if (delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed + kTimeTolerance < delay) return;
        // The part of the frame after the delay already counts.
        dt = std::max(0.0, delayElapsed - static_cast<double>(delay));
        delayElapsed = delay;
    }
    if (!startedUp && backwards) {
        // Shows the end state first, so the step below counts down from there.
        MoveTo(Endless() ? LoopDuration() : Total(), true);
        if (!active || !playing || complete) return;
    }
    MoveTo(backwards ? elapsed - dt : elapsed + dt, false);
}

void TweenCore::MoveTo(double to, bool jump) {
    if (!active) return;
    // Keeps the tween alive to the end of this function even if a callback drops its last owner.
    std::shared_ptr<TweenCore> keep = shared_from_this();
    const std::uint64_t serial = ++moveSerial_;
    // Killed with its target: the target is never touched again.
    if (!TargetAlive()) {
        DoKill(true);
        return;
    }
    if (!startedUp && !DoStartup(serial)) return;

    const double total = Total();
    const double from = elapsed;
    to = std::clamp(to, 0.0, total);
    const bool forward = to > from || (to == from && !backwards);
    // Snaps to the exact end or start within the tolerance, because the completion test below
    // compares without one.
    if (forward && std::isfinite(total) && to + kTimeTolerance >= total) to = total;
    if (!forward && to <= kTimeTolerance) to = 0.0;
    elapsed = to;
    // Leaving the goal makes the tween able to complete again.
    if (complete && to != Goal()) complete = false;

    Render(from, to, forward, jump);
    if (!Current(serial)) return;
    Fire(onUpdate);
    if (!Current(serial)) return;

    const double d = LoopDuration();
    const int l = EffectiveLoops();
    const bool reached = !complete && (backwards ? to <= 0.0 : (std::isfinite(total) && to >= total));
    double steps = 0.0;
    if (d <= 0.0) {
        steps = reached ? 1.0 : 0.0;
    } else if (to > from) {
        // Counts loop ends passed going up: with d = 2, moving from 1 to 5 gives 2 - 0 = 2 steps.
        // The full count is used at the total, where the division might round low.
        auto done = [&](double e) { return (l > 0 && e >= total) ? l : std::floor(e / d + kIndexEpsilon); };
        steps = done(to) - done(from);
    } else if (to < from) {
        // Going down, rounding up counts the same boundaries: from 5 to 1 gives 3 - 1 = 2.
        auto started = [&](double e) { return std::ceil(e / d - kIndexEpsilon); };
        steps = started(from) - started(to);
    }
    if (jump && steps > 1.0) steps = 1.0;
    for (double i = 0.0; i < steps; i += 1.0) {
        Fire(onStepComplete);
        if (!Current(serial)) return;
    }
    if (reached) {
        // The state is final before onComplete runs. If that callback moves the tween again, the
        // serial check skips the auto-kill.
        complete = true;
        if (!Sequenced()) playing = false;
        Fire(onComplete);
        if (!Current(serial)) return;
        if (!Sequenced() && autoKill) DoKill(true);
    }
}

// Local time is measured from the start of the child's slot and includes its delay. A child
// playing backwards is mirrored: with a total of 2 and no delay, local 0.5 becomes elapsed 1.5.
void TweenCore::NestedGoto(double local, bool jump, bool beforeStart) {
    if (!active) return;
    zeroBeforeStart_ = beforeStart;
    const double total = Total();
    const double wait = delay > 0.0f ? static_cast<double>(delay) : 0.0;
    if (local + kTimeTolerance < wait) {
        // Inside its delay: a child that has run shows its starting state again.
        if (!startedUp) return;
        const double rest = backwards ? total : 0.0;
        if (elapsed != rest) MoveTo(rest, jump);
        return;
    }
    double e = std::clamp(local - wait, 0.0, total);
    if (backwards) e = total - e;
    MoveTo(e, jump);
}

void TweenCore::Play() {
    if (!active || Sequenced() || complete) return;
    playing = true;
}

void TweenCore::Pause() {
    if (!active || Sequenced()) return;
    playing = false;
}

void TweenCore::PlayForward() {
    if (!active || Sequenced()) return;
    // Only a change of direction clears completion, so a tween already finished in this direction
    // stays finished.
    if (backwards) {
        backwards = false;
        complete = false;
    }
    if (!complete) playing = true;
}

void TweenCore::PlayBackwards() {
    if (!active || Sequenced()) return;
    if (!backwards) {
        backwards = true;
        complete = false;
    }
    if (!complete) playing = true;
}

void TweenCore::Restart(bool includeDelay) {
    Rewind(includeDelay);
    if (active) playing = true;
}

void TweenCore::Rewind(bool includeDelay) {
    if (!active || Sequenced()) return;
    backwards = false;
    complete = false;
    // A tween that never ran is not moved, so rewinding it does not trigger its startup.
    if (startedUp && elapsed != 0.0) {
        MoveTo(0.0, true);
        if (!active) return;
    }
    OnRewound();
    complete = false;
    playing = false;
    // Without the delay, the wait is marked as already served.
    delayElapsed = includeDelay ? 0.0 : static_cast<double>(delay);
}

void TweenCore::Goto(double to, bool andPlay) {
    if (!active || Sequenced()) return;
    delayElapsed = delay;
    MoveTo(std::max(0.0, to), true);
    if (!active) return;
    playing = andPlay && !complete;
}

void TweenCore::Complete() {
    if (!active || Sequenced()) return;
    delayElapsed = delay;
    if (complete) return;
    if (!backwards && Endless()) {
        // An endless tween completes at the end of the loop it is in.
        const double d = LoopDuration();
        const double loop = startedUp ? static_cast<double>(LoopAt(elapsed, true)) : 0.0;
        // With d = 2 and elapsed 5 the current loop is 2, so the tween goes to 6. MoveTo cannot
        // finish an infinite total, hence the explicit FinishHere.
        MoveTo((loop + 1.0) * d, true);
        if (active) FinishHere();
        return;
    }
    MoveTo(Goal(), true);
}

void TweenCore::FinishHere() {
    // MoveTo may already have completed the tween, as it does for a zero length; onComplete must
    // not fire twice.
    if (complete) return;
    complete = true;
    playing = false;
    Fire(onComplete);
    if (active && autoKill) DoKill(true);
}

void TweenCore::Kill(bool completeFirst) {
    if (!active) return;
    std::shared_ptr<TweenCore> keep = shared_from_this();
    if (completeFirst) {
        // Complete ignores tweens inside a sequence, so a child is moved to its goal directly.
        if (Sequenced()) {
            if (!complete) MoveTo(Goal(), true);
        } else {
            Complete();
        }
    }
    if (active) DoKill(true);
}

void TweenCore::DoKill(bool notify) {
    if (!active) return;
    // Cleared before any callback runs, so a Kill from within onKill returns at once. The other
    // callbacks are dropped, and Release comes last, passing the notify choice on.
    active = false;
    playing = false;
    Callback killed = std::move(onKill);
    onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;
    if (notify) Fire(killed);
    Release(notify);
}

float TweenCore::ElapsedPercentage(bool includeLoops) const {
    const double d = LoopDuration();
    if (d <= 0.0) return complete ? 1.0f : 0.0f;
    if (!includeLoops || Endless()) {
        // With d = 2, three loops and elapsed 5, this gives 0.5, while including loops gives 5/6.
        // Using the direction makes a forward loop that just ended read 1 rather than 0.
        const double p = elapsed - LoopAt(elapsed, !backwards) * d;
        return static_cast<float>(std::clamp(p / d, 0.0, 1.0));
    }
    return static_cast<float>(std::clamp(elapsed / Total(), 0.0, 1.0));
}

}  // namespace engine::tween_detail
