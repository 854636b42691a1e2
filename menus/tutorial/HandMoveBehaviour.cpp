/*
 * Slides a hand from its first measured position to the target with an endless tween of t from 0
 * to 1. The start is captured once, in Awake or at the first enable; each enable begins there and
 * each disable returns the hand to it.
 */
#include "menus/tutorial/HandMoveBehaviour.h"

#include <cmath>

#include "engine/tween/Tweens.h"

namespace {

engine::Vector3 Rounded(engine::Vector3 v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}

}  // namespace

void HandMoveBehaviour::Awake() {
    if (engine::Transform* hand = transformHand.Get()) {
        initialPosition = hand->localPosition();
        captured_ = true;
    }
}

void HandMoveBehaviour::OnEnable() {
    engine::Transform* hand = transformHand.Get();
    const engine::Transform* to = target.Get();
    if (!hand) return;
    // A hand set after creation is measured at its first enable.
    if (!captured_) {
        initialPosition = hand->localPosition();
        captured_ = true;
    }
    hand->SetLocalPosition(initialPosition);
    if (!to) return;
    // The tween holds a Ref rather than the raw pointer, so its setter can find the hand gone and
    // do nothing.
    const engine::Ref<engine::Transform> ref(hand);
    const engine::Vector3 start = initialPosition;
    // Read once per enable: a target that moves later is not followed. Both positions are local,
    // so hand and target need the same parent space.
    const engine::Vector3 end = to->localPosition();
    engine::Tweens::To<float>([] { return 0.0f; },
                              [ref, start, end](float t) {
                                  // From x 0 to x 101, t 0.5 gives 50.5, which is rounded to 51.
                                  if (engine::Transform* h = ref.Get())
                                      h->SetLocalPosition(Rounded(start + (end - start) * t));
                              },
                              1.0f, duration)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetTarget(hand);
}

void HandMoveBehaviour::OnDisable() {
    if (engine::Transform* hand = transformHand.Get()) {
        // The tween loops without end and is found by the hand set as its target. It is killed
        // before the reset, or its next step would move the hand away again.
        engine::Tweens::Kill(hand);
        hand->SetLocalPosition(initialPosition);
    }
}
