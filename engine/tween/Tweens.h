#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenerCore.h"

namespace engine {

// Making tweens, and the operations over all running tweens of the engine. Tweens start playing at once
// (after their delay), read their start value when they start, use the OutQuad ease unless told otherwise and
// are killed when they complete. Main thread only; an engine must be running.
//
// Shortcuts take the animated object as their target, so they are killed by target and die with it; a null
// object is refused (logged) with an inactive handle.
class Tweens {
public:
    // A tween of any supported value (float, double, std::int64_t, Vector2/3/4, Color, Quaternion) through a
    // getter and a setter; T comes from the end value. Give it a target with SetTarget when the setter writes
    // to an engine object, so it stops when the object is destroyed.
    template <class T, class Getter, class Setter>
    static Tweener<T> To(Getter&& getter, Setter&& setter, T endValue, float duration) {
        static_assert(tween_detail::Tweenable<T>, "no tween for this value type");
        auto core = std::make_shared<tween_detail::TweenerCore<T>>(
            std::function<T()>(std::forward<Getter>(getter)),
            std::function<void(T)>(std::forward<Setter>(setter)), endValue, duration);
        TweenManager::Current().Add(core);
        return Tweener<T>(std::move(core));
    }

    static Sequence CreateSequence();

    // A whole-number counter from `from` to `to` handed to `setter` each frame (a label's text, say); its
    // target is `target` (may be null).
    static Tweener<std::int64_t> Counter(const Object* target, std::int64_t from, std::int64_t to,
                                         float duration, std::function<void(std::int64_t)> setter);

    static Tweener<Vector3> Scale(Transform* transform, Vector3 endValue, float duration);
    static Tweener<Vector3> Scale(Transform* transform, float endValue, float duration);  // all three axes
    static Tweener<Vector3> LocalMove(Transform* transform, Vector3 endValue, float duration);
    static Tweener<Vector3> Move(Transform* transform, Vector3 endValue, float duration);  // world position
    // Local rotation as Euler angles in degrees, blended angle by angle: a change of -360 about z is a full
    // turn (use SetRelative for turns from the current rotation).
    static Tweener<Vector3> LocalRotate(Transform* transform, Vector3 endEulerDegrees, float duration);

    // Kills the tweens whose target is `target` (those inside sequences too); returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int KillById(const std::string& id, bool complete = false);
    static int Complete(const Object* target);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
    static int PlayingCount();

    // For shortcut makers: a tween whose setter resolves the target anew for every write.
    template <class T, class Target, class Get, class Put>
    static Tweener<T> Shortcut(Target* target, const char* what, T endValue, float duration, Get get,
                               Put put) {
        if (target == nullptr) return Refused<T>(what);
        const ObjectId id = static_cast<const Object*>(target)->GetInstanceId();
        auto resolve = [id]() -> Target* { return static_cast<Target*>(Resolve(id)); };
        Tweener<T> tween = To(
            [resolve, get]() -> T {
                Target* t = resolve();
                return t ? get(*t) : T{};
            },
            [resolve, put](T value) {
                if (Target* t = resolve()) put(*t, value);
            },
            endValue, duration);
        tween.SetTarget(target);
        return tween;
    }

private:
    template <class T>
    static Tweener<T> Refused(const char* what) {
        LogRefused(what);
        return Tweener<T>();
    }
    static void LogRefused(const char* what);
};

}  // namespace engine
