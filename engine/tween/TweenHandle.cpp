/*
 * Answers the out-of-line handle queries, giving a zero duration or an empty id when no tween is
 * attached.
 */
#include "engine/tween/TweenHandle.h"

namespace engine {

float TweenBase::Duration(bool includeLoops) const {
    if (!core_) return 0.0f;
    return static_cast<float>(includeLoops ? core_->Total() : core_->LoopDuration());
}

const std::string& TweenBase::id() const {
    static const std::string kNone;
    return core_ ? core_->id : kNone;
}

}  // namespace engine
