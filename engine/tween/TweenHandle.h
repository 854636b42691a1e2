#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenerCore.h"

namespace engine {

class Sequence;

// What every tween handle can do. Handles share the tween: copies control the same one. Once the tween is
// killed (by a call, by completing with auto-kill, or with its target) every call is a no-op and IsActive()
// is false; a default-made handle behaves the same.
//
// Times are seconds after the delay, over all loops. A tween that sits in a sequence is driven by it: the
// control calls below do nothing on it, but Kill drops it from the sequence, whose timing stays as it was.
class TweenBase {
public:
    bool IsActive() const { return core_ && core_->active; }
    // Active, not paused and not complete (a running delay counts as playing).
    bool IsPlaying() const { return core_ && core_->IsPlaying(); }
    bool IsComplete() const { return core_ && core_->complete; }
    bool IsBackwards() const { return core_ && core_->backwards; }
    float ElapsedPercentage(bool includeLoops = true) const {
        return core_ ? core_->ElapsedPercentage(includeLoops) : 0.0f;
    }
    float Elapsed() const { return core_ ? static_cast<float>(core_->elapsed) : 0.0f; }
    // One loop, or all loops (infinite for endless tweens).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const { return core_ ? core_->CompletedLoops() : 0; }
    const std::string& id() const;

    void Play() {
        if (core_) core_->Play();
    }
    void Pause() {
        if (core_) core_->Pause();
    }
    // Turns the direction from where the tween stands and plays on. A tween played backwards before it ever
    // ran starts from its end (after its delay) and ends at its start. Reaching the end of its direction
    // completes it either way.
    void PlayForward() {
        if (core_) core_->PlayForward();
    }
    void PlayBackwards() {
        if (core_) core_->PlayBackwards();
    }
    // Back to the start (shown at once if it has run), forward, and playing (Restart) or paused (Rewind).
    void Restart(bool includeDelay = true) {
        if (core_) core_->Restart(includeDelay);
    }
    void Rewind(bool includeDelay = true) {
        if (core_) core_->Rewind(includeDelay);
    }
    // Jumps to a time (the delay is skipped); callbacks inserted into sequences are not called on the way.
    void Goto(float time, bool andPlay = false) {
        if (core_) core_->Goto(time, andPlay);
    }
    // Jumps to the end of its direction and completes (OnComplete, then auto-kill). An endless tween
    // completes at the end of the loop it is in.
    void Complete() {
        if (core_) core_->Complete();
    }
    // With `complete` the end state is written and OnComplete runs first; OnKill runs either way.
    void Kill(bool complete = false) {
        if (core_) core_->Kill(complete);
    }

    friend bool operator==(const TweenBase& a, const TweenBase& b) { return a.core_ == b.core_; }

protected:
    TweenBase() = default;
    explicit TweenBase(std::shared_ptr<tween_detail::TweenCore> core) : core_(std::move(core)) {}
    tween_detail::TweenCore* Live() const { return core_ && core_->active ? core_.get() : nullptr; }

    std::shared_ptr<tween_detail::TweenCore> core_;

    friend class Sequence;
    friend class TweenHandle;
};

// The options, chained on the handle's own type. Set them before the tween starts running (or is put into
// a sequence); ease, callbacks, target and id may change at any time.
template <class Self>
class TweenOptions : public TweenBase {
public:
    // `parameter`: overshoot of Back, amplitude of Elastic, flashes of Flash; `period`: period of Elastic;
    // 0 keeps the ease's default.
    Self& SetEase(Ease ease, float parameter = 0.0f, float period = 0.0f) {
        if (auto* c = Live()) {
            c->ease = ease;
            c->easeParameter = parameter;
            c->easePeriod = period;
            c->easeCurve.reset();
        }
        return self();
    }
    // The curve, evaluated at the fraction of the tween's time, gives the fraction of its change.
    Self& SetEase(const AnimationCurve& curve) {
        if (auto* c = Live()) c->easeCurve = std::make_shared<const AnimationCurve>(curve);
        return self();
    }
    Self& SetDelay(float seconds) {
        if (auto* c = Live()) c->delay = seconds > 0.0f ? seconds : 0.0f;
        return self();
    }
    // -1 (any negative count) loops without end; 0 counts as 1. Inside a sequence an endless tween runs once.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        if (auto* c = Live()) {
            c->loops = loops;
            c->loopType = type;
        }
        return self();
    }
    // The end value is added to the start value read when the tween starts.
    Self& SetRelative(bool relative = true) {
        if (auto* c = Live()) c->relative = relative;
        return self();
    }
    // Independent tweens run on unscaled time, so they keep going at time scale 0.
    Self& SetUpdate(bool independent) {
        if (auto* c = Live()) c->independent = independent;
        return self();
    }
    // The object the tween animates: kill and complete by target find it, and once the object is destroyed
    // the tween is killed without touching it. nullptr clears it.
    Self& SetTarget(const Object* target) {
        if (auto* c = Live()) c->target = target ? target->GetInstanceId() : ObjectId{};
        return self();
    }
    Self& SetId(std::string id) {
        if (auto* c = Live()) c->id = std::move(id);
        return self();
    }
    // Auto-killed tweens (the default) are killed when they complete; others stay, paused at the end, until
    // killed, and can be rewound or played backwards.
    Self& SetAutoKill(bool autoKill = true) {
        if (auto* c = Live()) c->autoKill = autoKill;
        return self();
    }
    // Once, when the tween first starts after its delay.
    Self& OnStart(std::function<void()> callback) {
        return Set(&tween_detail::TweenCore::onStart, std::move(callback));
    }
    // After every frame's value has been written.
    Self& OnUpdate(std::function<void()> callback) {
        return Set(&tween_detail::TweenCore::onUpdate, std::move(callback));
    }
    // At the end of each loop.
    Self& OnStepComplete(std::function<void()> callback) {
        return Set(&tween_detail::TweenCore::onStepComplete, std::move(callback));
    }
    Self& OnComplete(std::function<void()> callback) {
        return Set(&tween_detail::TweenCore::onComplete, std::move(callback));
    }
    Self& OnKill(std::function<void()> callback) {
        return Set(&tween_detail::TweenCore::onKill, std::move(callback));
    }

protected:
    using TweenBase::TweenBase;

private:
    Self& self() { return static_cast<Self&>(*this); }
    Self& Set(tween_detail::Callback tween_detail::TweenCore::*slot, std::function<void()> callback) {
        if (auto* c = Live()) c->*slot = std::move(callback);
        return self();
    }
};

// A handle to any tween or sequence.
class TweenHandle final : public TweenOptions<TweenHandle> {
public:
    TweenHandle() = default;
    TweenHandle(const TweenBase& other) : TweenOptions(other.core_) {}  // NOLINT: any handle converts
};

// A handle to a tween of one value of type T.
template <class T>
class Tweener final : public TweenOptions<Tweener<T>> {
public:
    Tweener() = default;
    explicit Tweener(std::shared_ptr<tween_detail::TweenerCore<T>> core)
        : TweenOptions<Tweener<T>>(std::move(core)) {}

    // Starts from `value` instead of the value the tween finds when it starts; with setImmediately the value
    // is written now.
    Tweener& From(T value, bool setImmediately = true) {
        if (auto* c = typed()) c->SetFrom(value, setImmediately);
        return *this;
    }

private:
    tween_detail::TweenerCore<T>* typed() const {
        return this->core_ && this->core_->active
                   ? static_cast<tween_detail::TweenerCore<T>*>(this->core_.get())
                   : nullptr;
    }
};

}  // namespace engine
