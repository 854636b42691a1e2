/*
 * Keeps tweens and callbacks in a list sorted by start time and plays them by moving a playhead
 * over it. Building calls check the request, then place an entry and stretch the duration; they
 * work only until the sequence starts. When the sequence moves, Render splits the move into loops,
 * LocalOf turns elapsed time into a playhead position, and MovePlayhead updates the children and
 * callbacks it passes. User callbacks may move or kill the sequence midway, so Current(serial) is
 * checked after each step and an outdated pass stops.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine::tween_detail {
namespace {

// Whether a playhead at `at` has reached time `t`, moving up or down.
bool ReachedUp(double t, double at) {
    return at + kTimeTolerance >= t;
}
bool ReachedDown(double t, double at) {
    return at - kTimeTolerance <= t;
}

}  // namespace

// Passing false skips the children's onKill callbacks. After an ordinary kill the list is already
// empty, because Release has taken it.
SequenceCore::~SequenceCore() {
    // Children must never point at a sequence that is gone.
    for (Entry& e : entries_)
        if (e.tween) e.tween->DoKill(false);
}

bool SequenceCore::CanEdit(const char* what) const {
    if (!active) return false;
    if (startedUp) {
        Log::Warning(std::string("Sequence: cannot ") + what + " once the sequence has started");
        return false;
    }
    return true;
}

bool SequenceCore::Accepts(const std::shared_ptr<TweenCore>& tween, const char* what) const {
    if (!CanEdit(what)) return false;
    const char* problem = nullptr;
    if (!tween || !tween->active) {
        problem = "the tween is not active";
    } else if (tween.get() == this) {
        problem = "a sequence cannot hold itself";
    } else if (tween->Sequenced()) {
        problem = "the tween already sits in a sequence";
    } else {
        // Walks up through the enclosing sequences, since adding one of them here would make a
        // cycle in which each drives the other.
        for (const TweenCore* p = parent; p != nullptr; p = p->parent)
            if (p == tween.get()) problem = "a sequence cannot hold a sequence it sits in";
    }
    if (problem != nullptr) {
        Log::Warning(std::string("Sequence: cannot ") + what + ": " + problem);
        return false;
    }
    return true;
}

// Adds an already accepted tween. Its span is measured once, after the parent is set, so an
// endless tween counts as one loop.
void SequenceCore::Place(double at, const std::shared_ptr<TweenCore>& tween) {
    if (at < 0.0) at = 0.0;
    tween->parent = this;
    Entry entry;
    entry.start = at;
    entry.span = tween->Span();
    entry.tween = tween;
    // upper_bound finds the place after entries with an equal start, which keeps them in insertion
    // order.
    auto where = std::upper_bound(entries_.begin(), entries_.end(), at,
                                  [](double t, const Entry& e) { return t < e.start; });
    entries_.insert(where, std::move(entry));
    // An insertion can lengthen the sequence but never shorten it: with a duration of 2, a span of
    // 3 placed at 1 makes it 4.
    duration = static_cast<float>(std::max(static_cast<double>(duration), at + tween->Span()));
    lastStart_ = at;
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
    if (!Accepts(tween, "insert")) return false;
    Place(at, tween);
    return true;
}

bool SequenceCore::Append(const std::shared_ptr<TweenCore>& tween) {
    if (!Accepts(tween, "append")) return false;
    Place(duration, tween);
    return true;
}

bool SequenceCore::Join(const std::shared_ptr<TweenCore>& tween) {
    if (!Accepts(tween, "join")) return false;
    Place(lastStart_, tween);
    return true;
}

bool SequenceCore::Prepend(const std::shared_ptr<TweenCore>& tween) {
    if (!Accepts(tween, "prepend")) return false;
    // Existing entries move before the new one is placed at 0, so it is not shifted itself. A
    // following Join then also lands at 0.
    const double shift = tween->Span();
    for (Entry& e : entries_) e.start += shift;
    duration = static_cast<float>(duration + shift);
    Place(0.0, tween);
    return true;
}

bool SequenceCore::AppendInterval(double interval) {
    if (!CanEdit("append an interval")) return false;
    if (interval > 0.0) duration = static_cast<float>(duration + interval);
    return true;
}

// lastStart_ is left alone, so a Join after a callback still lines up with the last tween. An
// empty callback is accepted but adds nothing.
bool SequenceCore::InsertCallback(double at, Callback callback) {
    if (!CanEdit("insert a callback")) return false;
    if (!callback) return true;
    if (at < 0.0) at = 0.0;
    Entry entry;
    entry.start = at;
    entry.callback = std::move(callback);
    auto where = std::upper_bound(entries_.begin(), entries_.end(), at,
                                  [](double t, const Entry& e) { return t < e.start; });
    entries_.insert(where, std::move(entry));
    duration = static_cast<float>(std::max(static_cast<double>(duration), at));
    return true;
}

bool SequenceCore::AppendCallback(Callback callback) {
    return InsertCallback(duration, std::move(callback));
}

void SequenceCore::CollectChildren(std::vector<std::shared_ptr<TweenCore>>& out) const {
    for (const Entry& e : entries_) {
        if (!e.tween || !e.tween->active) continue;
        out.push_back(e.tween);
        if (e.tween->IsSequence()) static_cast<const SequenceCore&>(*e.tween).CollectChildren(out);
    }
}

void SequenceCore::Release(bool notify) {
    // The list is taken out first, so an onKill callback that reaches this sequence finds it
    // already empty and cannot disturb the loop.
    std::vector<Entry> entries = std::move(entries_);
    entries_.clear();
    for (Entry& e : entries)
        if (e.tween) e.tween->DoKill(notify);
}

// Needs a positive loop duration, which Render ensures. With d = 2 in yoyo loop 1, e = 2.5 gives p
// = 0.5, mirrored to 1.5. The ease comes after the mirroring, so the way back retraces the same
// eased positions; InQuad turns 1.5 into 2 * 0.75 * 0.75 = 1.125.
double SequenceCore::LocalOf(double e, int loop) const {
    const double d = LoopDuration();
    double p = std::clamp(e - loop * d, 0.0, d);
    if (loopType == LoopType::Yoyo && (loop % 2) == 1) p = d - p;
    if (!easeCurve && ease == Ease::Linear) return p;
    return d * static_cast<double>(EaseAt(static_cast<float>(p / d)));
}

void SequenceCore::Render(double from, double to, bool forwardMotion, bool jump) {
    const std::uint64_t serial = moveSerial_;
    const double d = LoopDuration();
    if (d <= 0.0) {
        MovePlayhead(forwardMotion ? 0.0 : kBeforeStart, jump, serial);
        return;
    }
    // Incremental sequences repeat like restarting ones: their children hold their own values.
    const bool restarts = loopType != LoopType::Yoyo;
    int first = LoopAt(from, forwardMotion);
    const int last = LoopAt(to, forwardMotion);
    if (forwardMotion) {
        // A jump renders at most the last two loops, however many it skips.
        if (jump && last - first > 1) first = last - 1;
        for (int k = first; k <= last; ++k) {
            if (k > first && restarts) {
                MovePlayhead(kBeforeStart, true, serial);  // children back to their start for the new loop
                if (!Current(serial)) return;
            }
            // Loops before the last are played to their full end, so children and callbacks late
            // in them are not missed. Yoyo needs no reset between loops, because the next one
            // continues from the same end.
            MovePlayhead(LocalOf(k == last ? to : (k + 1) * d, k), jump, serial);
            if (!Current(serial)) return;
        }
    } else {
        if (jump && first - last > 1) first = last + 1;
        for (int k = first; k >= last; --k) {
            if (k < first && restarts) {
                MovePlayhead(d, true, serial);  // entering the loop before from its end
                if (!Current(serial)) return;
            }
            MovePlayhead(LocalOf(k == last ? to : static_cast<double>(k) * d, k), jump, serial);
            if (!Current(serial)) return;
        }
    }
}

// Going up, entries are visited by rising start, going down in reverse. When children write the
// same property, the earlier one therefore has the last word on the way back.
void SequenceCore::MovePlayhead(double to, bool jump, std::uint64_t serial) {
    const double from = playhead_;
    playhead_ = to;
    // Indexes, not iterators: the entries stay put while the sequence lives (editing stops at its start),
    // and a kill empties them only after `active` dropped, which the serial check sees.
    if (to >= from) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (e.callback) {
                // A callback fires only if this move crosses its time; one already reached at
                // `from` stays silent. Starting from -1 is what lets a callback at 0 fire.
                if (!jump && ReachedUp(e.start, to) && !ReachedUp(e.start, from)) {
                    Callback callback = e.callback;
                    Fire(callback);
                    if (!Current(serial)) return;
                }
                continue;
            }
            if (!e.tween->active || !ReachedUp(e.start, to)) continue;
            const double end = e.start + e.span;
            if (ReachedUp(end, from)) continue;  // finished on an earlier move
            // At the end the exact span is passed, so rounding cannot leave the child just short
            // of finishing.
            const double local = ReachedUp(end, to) ? e.span : std::clamp(to - e.start, 0.0, e.span);
            // Holds the child during the call, since a callback inside it may kill this sequence
            // and release its entries.
            std::shared_ptr<TweenCore> child = e.tween;
            child->NestedGoto(local, jump, false);
            if (!Current(serial)) return;
        }
    } else {
        for (std::size_t i = entries_.size(); i-- > 0;) {
            if (i >= entries_.size()) return;
            const Entry& e = entries_[i];
            if (e.callback) {
                if (!jump && ReachedDown(e.start, to) && !ReachedDown(e.start, from)) {
                    Callback callback = e.callback;
                    Fire(callback);
                    if (!Current(serial)) return;
                }
                continue;
            }
            if (!e.tween->active) continue;
            if (e.start > from + kTimeTolerance) continue;  // never reached on this pass
            const double end = e.start + e.span;
            if (end < to - kTimeTolerance) continue;  // stays finished
            // For a child in the slot 1 to 3, moving from 4 to 2 gives local time 1, while moving
            // to 0.5 gives 0 with `before` set.
            const bool before = to < e.start - kTimeTolerance;
            double local = before ? 0.0 : std::clamp(to - e.start, 0.0, e.span);
            if (local <= kTimeTolerance) local = 0.0;
            std::shared_ptr<TweenCore> child = e.tween;
            child->NestedGoto(local, jump, before);
            if (!Current(serial)) return;
        }
    }
}

}  // namespace engine::tween_detail
