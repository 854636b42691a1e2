/*
 * Lines a highlight up with its element over several frame ends, looking both objects up again
 * after each wait so the routine stops once either is gone.
 */
#include "menus/gear/GearFtuePlacement.h"

#include "frame/helpers/SceneObjectExtensions.h"

engine::Routine GearFtuePlacement::SyncRectTransforms(engine::Ref<engine::Transform> target,
                                                      engine::Ref<engine::Transform> reference) {
    for (int i = 0; i < frames; ++i) {
        co_await engine::EndOfFrame{};
        engine::Transform* t = target.Get();
        const engine::Transform* r = reference.Get();
        if (t == nullptr || r == nullptr) co_return;
        SceneObjectExtensions::MoveRectTransformOnTop(t, r);
    }
}
