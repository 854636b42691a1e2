/*
 * Finds the follow body on the virtual camera's object and keeps it in ct.
 */
#include "match/presentation/TransposerOffsetUpdater.h"

#include "engine/core/GameObject.h"

void TransposerOffsetUpdater::Awake() {
    if (const engine::VirtualCamera* camera = virtualCamera.Get())
        ct = camera->gameObject()->GetComponent<engine::FollowBody>();
}
