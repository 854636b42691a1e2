#pragma once

#include <functional>
#include <memory>

#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

// A handle to a timeline of tweens and callbacks, made by Tweens::CreateSequence(). The tweens put in it are
// driven by it (their own delay, loops and ease apply inside their slot; their update clock and auto-kill do
// not) and are killed with it. Build it before it starts: once it has run, adding is refused with a warning.
// A tween can sit in one sequence only. The default ease of a sequence is Linear.
class Sequence final : public TweenOptions<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<tween_detail::SequenceCore> core) : TweenOptions(std::move(core)) {}

    // At the current end of the sequence.
    Sequence& Append(const TweenBase& tween);
    // At the time of the tween last added.
    Sequence& Join(const TweenBase& tween);
    Sequence& Insert(float atTime, const TweenBase& tween);
    // At the start; everything already in moves later by the tween's length.
    Sequence& Prepend(const TweenBase& tween);
    Sequence& AppendInterval(float interval);
    // Called when the playhead passes the time, in either direction (not on Goto or Complete jumps).
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

private:
    tween_detail::SequenceCore* sequence() const;
};

}  // namespace engine
