/*
 * Drives the camera work of a runtime from one phase hook, which lives exactly as long as this
 * service. Each frame virtual cameras settle their poses before brains read them.
 */
#include "engine/render/CameraSystem.h"

#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

CameraSystem::CameraSystem() : runtime_(&Runtime::Require()) {
    // The callback captures this, so the destructor must remove the hook by the id kept here.
    hook_ = runtime_->AddPhaseHook(FramePhase::Cameras, [this] { Update(); });
}

CameraSystem::~CameraSystem() {
    runtime_->RemovePhaseHook(hook_);
}

CameraSystem& CameraSystem::Current() {
    return Runtime::Require().Service<CameraSystem>();
}

CameraSystem* CameraSystem::Find() {
    Runtime* runtime = Runtime::Current();
    return runtime ? runtime->FindService<CameraSystem>() : nullptr;
}

void CameraSystem::Update() {
    // Both passes share one time step.
    const float dt = runtime_->deltaTime();
    // Lists are copied first: a pose update or a listener may enable or disable cameras.
    for (VirtualCamera* camera : virtualCameras.Live())
        if (camera->isActiveAndEnabled()) camera->UpdatePose(dt);
    for (CameraBrain* brain : brains.Live())
        if (brain->isActiveAndEnabled()) brain->UpdateBrain(dt);
}

}  // namespace engine
