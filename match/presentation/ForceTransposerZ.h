#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/FollowBody.h"
#include "engine/render/VirtualCamera.h"

// Keeps a view a fixed distance behind an object beyond its follow target.
class ForceTransposerZ : public engine::Behaviour {
public:
    // Scene data.
    float fixedDistanceFromRelativeObject = 16.0f;
    engine::Ref<engine::Transform> relativeObject;
    engine::Ref<engine::VirtualCamera> virtualCamera;

protected:
    void Update() override;

private:
    engine::Ref<engine::FollowBody> _transposer;
};
