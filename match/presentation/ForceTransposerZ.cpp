/*
 * Rewrites the z of the camera's follow offset from the distance between its follow target and
 * another object, leaving x and y as they were.
 */
#include "match/presentation/ForceTransposerZ.h"

#include "engine/core/GameObject.h"

void ForceTransposerZ::Update() {
    const engine::VirtualCamera* camera = virtualCamera.Get();
    const engine::Transform* target = camera ? camera->follow() : nullptr;
    const engine::Transform* relative = relativeObject.Get();
    if (target == nullptr || relative == nullptr) return;
    // Looked up again as long as the ref is empty, so a follow body added later is still found.
    if (!_transposer) _transposer = camera->gameObject()->GetComponent<engine::FollowBody>();
    engine::FollowBody* body = _transposer.Get();
    if (body == nullptr) return;
    engine::Vector3 offset = body->followOffset();
    // With the default 16, a target 10 units from the object gets an offset z of 26.
    offset.z =
        engine::Vector3::Distance(target->position(), relative->position()) + fixedDistanceFromRelativeObject;
    body->SetFollowOffset(offset);
}
