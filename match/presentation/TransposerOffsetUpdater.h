#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/FollowBody.h"
#include "engine/render/VirtualCamera.h"
#include "match/presentation/AspectChangeApplier.h"
#include "match/presentation/AspectSetting.h"

// Carries a view's offsets by screen shape; the match applies none of them.
class TransposerOffsetUpdater : public AspectChangeApplier {
public:
    // Scene data.
    engine::Ref<engine::VirtualCamera> virtualCamera;
    engine::Ref<engine::Transform> lookAtTarget;
    AspectSetting zOffset;
    AspectSetting yOffset;
    AspectSetting targetHeight;

    engine::Ref<engine::FollowBody> ct;

    void Apply() override {}

protected:
    // Looks the follow body up instead of storing the screen size, so Apply also runs on the first frame.
    void Awake() override;
};
