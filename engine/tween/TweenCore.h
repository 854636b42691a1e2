#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine {

// How a tween with more than one loop starts its next loop: from the start again, back the way it came, or
// onward from where the last loop ended (a turn of 360 degrees keeps turning).
enum class LoopType { Restart, Yoyo, Incremental };

namespace tween_detail {

using Callback = std::function<void()>;

class SequenceCore;

// Float frame times summed in double still miss a float-sized target by a hair; a 0.3 s tween at 0.1 s frames
// must end on the third frame.
inline constexpr double kTimeTolerance = 1e-5;

// State and timing shared by single tweens and sequences. Positions are "elapsed" time: seconds since the
// tween's start, after its delay, over all loops. Owned through shared pointers by the manager (root tweens),
// by the sequence they sit in, and by handles; a killed core stays readable but does nothing.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    virtual ~TweenCore() = default;

    // --- options
    float duration = 0.0f;  // one loop
    float delay = 0.0f;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float easeParameter = 0.0f;
    float easePeriod = 0.0f;
    std::shared_ptr<const AnimationCurve> easeCurve;  // wins over `ease` when set
    bool relative = false;
    bool independent = false;  // unscaled time
    bool autoKill = true;
    ObjectId target;
    std::string id;
    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // --- state
    bool active = true;  // false once killed
    bool playing = true;
    bool backwards = false;
    bool startedUp = false;
    bool complete = false;
    double delayElapsed = 0.0;
    double elapsed = 0.0;
    SequenceCore* parent = nullptr;  // set while it sits in a sequence, which then drives it

    bool IsSequence() const { return isSequence_; }
    bool Sequenced() const { return parent != nullptr; }
    bool TargetAlive() const { return !target || IsAlive(target); }
    int EffectiveLoops() const;  // endless counts as one loop inside a sequence
    bool Endless() const { return EffectiveLoops() < 0; }
    double LoopDuration() const { return duration > 0.0f ? static_cast<double>(duration) : 0.0; }
    double Total() const;  // infinite when endless
    double Span() const;   // delay plus total: the room it takes in a sequence
    double Goal() const;   // where its current direction ends
    int CompletedLoops() const;
    bool IsPlaying() const;  // for sequenced tweens: whether the outermost sequence plays
    float EaseAt(float u) const;

    // --- driving
    // One frame of a root tween (not sequenced); dt is the frame time it runs on.
    void Update(double dt);
    // Moves to an elapsed time: renders, then calls back (update, loop ends, completion). A jump (Goto,
    // Complete) skips the callbacks inserted into sequences and fires at most one loop end.
    void MoveTo(double to, bool jump);
    // Called by the parent sequence with the child's own time (delay included, 0..Span()). `beforeStart` says
    // the sequence's playhead lies before the child, which matters only to zero-length children.
    void NestedGoto(double local, bool jump, bool beforeStart);

    // --- control (root tweens; sequenced ones follow their sequence)
    void Play();
    void Pause();
    void PlayForward();
    void PlayBackwards();
    void Restart(bool includeDelay);
    void Rewind(bool includeDelay);
    void Goto(double to, bool andPlay);
    void Complete();
    void Kill(bool complete);
    float ElapsedPercentage(bool includeLoops) const;

protected:
    explicit TweenCore(bool isSequence) : isSequence_(isSequence) {}

    // Reads the start values; runs once, when the tween first starts.
    virtual void Startup() {}
    // Writes the state at elapsed `to`, reached from `from`.
    virtual void Render(double from, double to, bool forwardMotion, bool jump) = 0;
    // After a jump back to 0 by Restart or Rewind.
    virtual void OnRewound() {}
    // Drops what the tween holds (getters, setters, children) once it is killed.
    // `notify`: children are killed with their kill callbacks (not while the engine shuts down).
    virtual void Release(bool notify) { (void)notify; }

    // Loop index that elapsed `e` belongs to: moving forward, the end of a loop belongs to that loop; moving
    // back, its start does.
    int LoopAt(double e, bool forwardMotion) const;
    // Whether the move with this serial is still the latest one and the tween lives.
    bool Current(std::uint64_t serial) const { return active && serial == moveSerial_; }
    // Calls a callback through a copy, so the callback may replace or clear it.
    static void Fire(const Callback& callback);

public:
    // Kills without completing. Without `notify` no callback runs (the engine is shutting down).
    void DoKill(bool notify);

protected:
    bool zeroBeforeStart_ = false;  // a zero-length sequenced child whose sequence is before it
    std::uint64_t moveSerial_ = 0;  // grows with every move; a nested call to MoveTo makes older moves stop

private:
    bool DoStartup(std::uint64_t serial);
    void FinishHere();  // completes where it stands (endless tweens)

    bool isSequence_;
};

}  // namespace tween_detail
}  // namespace engine
