/*
 * Rescales one local axis by the reciprocal of its world scale: local 2 under a parent of 3 is
 * world 6, so local becomes 1/3.
 */
#include "match/keeper/GateReferenceScale.h"

#include "engine/core/Transform.h"

void GateReferenceScale::Apply() {
    engine::Transform* own = transform();
    const engine::Vector3 world = own->lossyScale();
    engine::Vector3 local = own->localScale();
    float& scaled = axis_ == Axis::X ? local.x : local.y;
    const float along = axis_ == Axis::X ? world.x : world.y;
    if (along == 0.0f) return;
    scaled *= 1.0f / along;
    own->SetLocalScale(local);
}
