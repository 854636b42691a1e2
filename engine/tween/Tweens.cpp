/*
 * Builds tweens and registers them with the current TweenManager, or forwards bulk operations to
 * it, keeping no state here. The transform shortcuts differ only in the property they read and
 * write; the Shortcut helper they share refuses a null transform, looks the object up again for
 * each access and sets it as the target.
 */
#include "engine/tween/Tweens.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

void Tweens::LogRefused(const char* what) {
    Log::Error(std::string("Tweens::") + what + ": no object to animate");
}

Sequence Tweens::CreateSequence() {
    auto core = std::make_shared<tween_detail::SequenceCore>();
    // The manager and the handle share the core, so the sequence goes on running after the handle
    // is dropped.
    TweenManager::Current().Add(core);
    return Sequence(std::move(core));
}

Tweener<std::int64_t> Tweens::Counter(const Object* target, std::int64_t from, std::int64_t to,
                                      float duration, std::function<void(std::int64_t)> setter) {
    Tweener<std::int64_t> tween = To([from] { return from; }, std::move(setter), to, duration);
    // Fixes the start value without writing it, so the setter is first called when the tween runs,
    // not while it is being made.
    tween.From(from, false).SetTarget(target);
    return tween;
}

Tweener<Vector3> Tweens::Scale(Transform* transform, Vector3 endValue, float duration) {
    return Shortcut(
        transform, "Scale", endValue, duration, [](Transform& t) { return t.localScale(); },
        [](Transform& t, Vector3 v) { t.SetLocalScale(v); });
}

Tweener<Vector3> Tweens::Scale(Transform* transform, float endValue, float duration) {
    return Scale(transform, Vector3(endValue, endValue, endValue), duration);
}

Tweener<Vector3> Tweens::LocalMove(Transform* transform, Vector3 endValue, float duration) {
    return Shortcut(
        transform, "LocalMove", endValue, duration, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, Vector3 v) { t.SetLocalPosition(v); });
}

Tweener<Vector3> Tweens::Move(Transform* transform, Vector3 endValue, float duration) {
    return Shortcut(
        transform, "Move", endValue, duration, [](Transform& t) { return t.position(); },
        [](Transform& t, Vector3 v) { t.SetPosition(v); });
}

Tweener<Vector3> Tweens::LocalRotate(Transform* transform, Vector3 endEulerDegrees, float duration) {
    // Blends the angles as a Vector3: from z = 0 to z = -360 the halfway value is -180, whereas a
    // slerp would see both ends as the same rotation.
    return Shortcut(
        transform, "LocalRotate", endEulerDegrees, duration,
        [](Transform& t) { return t.localEulerAngles(); },
        [](Transform& t, Vector3 v) { t.SetLocalEulerAngles(v); });
}

int Tweens::Kill(const Object* target, bool complete) {
    // A null target gives 0 without asking for the manager, which would throw with no engine
    // running.
    return target ? TweenManager::Current().Kill(target->GetInstanceId(), complete) : 0;
}

int Tweens::KillById(const std::string& id, bool complete) {
    return TweenManager::Current().KillById(id, complete);
}

int Tweens::Complete(const Object* target) {
    return target ? TweenManager::Current().Complete(target->GetInstanceId()) : 0;
}

int Tweens::KillAll(bool complete) {
    return TweenManager::Current().KillAll(complete);
}

bool Tweens::IsTweening(const Object* target) {
    return target && TweenManager::Current().IsTweening(target->GetInstanceId());
}

int Tweens::PlayingCount() {
    return TweenManager::Current().PlayingCount();
}

}  // namespace engine
