#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

// Keeps a tutorial highlight on the element it stands for while scrolling and layout settle: ten frames,
// at the end of each, the target takes the reference's world position, rotation and local scale.
struct GearFtuePlacement {
    static constexpr int frames = 10;
    static engine::Routine SyncRectTransforms(engine::Ref<engine::Transform> target,
                                              engine::Ref<engine::Transform> reference);
};
