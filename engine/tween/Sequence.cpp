/*
 * Forwards the chained building calls of a sequence handle to its core. Each call looks the core
 * up again, drops the core's success flag and returns the handle, so a refused addition does not
 * break the chain.
 */
#include "engine/tween/Sequence.h"

namespace engine {

// Null for an empty handle or a killed sequence, which turns the building calls into no-ops. The
// downcast relies on the constructor accepting only a SequenceCore.
tween_detail::SequenceCore* Sequence::sequence() const {
    return core_ && core_->active ? static_cast<tween_detail::SequenceCore*>(core_.get()) : nullptr;
}

Sequence& Sequence::Append(const TweenBase& tween) {
    if (auto* s = sequence()) s->Append(tween.core_);
    return *this;
}

Sequence& Sequence::Join(const TweenBase& tween) {
    if (auto* s = sequence()) s->Join(tween.core_);
    return *this;
}

Sequence& Sequence::Insert(float atTime, const TweenBase& tween) {
    if (auto* s = sequence()) s->Insert(atTime, tween.core_);
    return *this;
}

Sequence& Sequence::Prepend(const TweenBase& tween) {
    if (auto* s = sequence()) s->Prepend(tween.core_);
    return *this;
}

Sequence& Sequence::AppendInterval(float interval) {
    if (auto* s = sequence()) s->AppendInterval(interval);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* s = sequence()) s->AppendCallback(std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (auto* s = sequence()) s->InsertCallback(atTime, std::move(callback));
    return *this;
}

}  // namespace engine
