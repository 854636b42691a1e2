#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::tween_detail {

// A timeline of tweens and callbacks. Its children are driven by its playhead: each child's time is the
// playhead minus the child's place, so the sequence decides when they start, and they run under its clock.
class SequenceCore final : public TweenCore {
public:
    SequenceCore() : TweenCore(true) { ease = Ease::Linear; }
    ~SequenceCore() override;

    // Each returns false, after logging why, when the tween cannot be added (killed, already in a
    // sequence, this sequence or one holding it, or the sequence has already started).
    bool Insert(double at, const std::shared_ptr<TweenCore>& tween);
    bool Append(const std::shared_ptr<TweenCore>& tween);
    bool Join(const std::shared_ptr<TweenCore>& tween);
    bool Prepend(const std::shared_ptr<TweenCore>& tween);
    bool AppendInterval(double interval);
    bool InsertCallback(double at, Callback callback);
    bool AppendCallback(Callback callback);

    // Every live child, nested sequences' children included.
    void CollectChildren(std::vector<std::shared_ptr<TweenCore>>& out) const;

protected:
    void Render(double from, double to, bool forwardMotion, bool jump) override;
    void OnRewound() override { playhead_ = kBeforeStart; }
    void Release(bool notify) override;

private:
    struct Entry {
        double start = 0.0;
        double span = 0.0;
        std::shared_ptr<TweenCore> tween;  // or
        Callback callback;
    };

    static constexpr double kBeforeStart = -1.0;

    bool CanEdit(const char* what) const;
    bool Accepts(const std::shared_ptr<TweenCore>& tween, const char* what) const;
    void Place(double at, const std::shared_ptr<TweenCore>& tween);
    // The sequence's own time inside loop `loop` at elapsed `e`, after yoyo and ease.
    double LocalOf(double e, int loop) const;
    // Moves the playhead from playhead_ to `to` (-1 means before the start), updating the children it passes.
    void MovePlayhead(double to, bool jump, std::uint64_t serial);

    std::vector<Entry> entries_;  // by start time, insertion order among equals
    double lastStart_ = 0.0;      // where Join puts the next tween
    double playhead_ = kBeforeStart;
};

}  // namespace engine::tween_detail
