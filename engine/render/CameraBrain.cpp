/*
 * Picks the live virtual camera each frame, moves the stored pose to it at once or through a
 * blend, then writes that pose plus shake offsets to the transform and lens. UpdateBrain runs
 * these steps in order: ChooseLive, blend bookkeeping, then Apply. Offsets are kept apart from the
 * pose, so the next frame starts from an unshaken one.
 */
#include "engine/render/CameraBrain.h"

#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraImpulseListener.h"
#include "engine/render/CameraSystem.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

float CameraBlend::weight() const {
    // The negated test also catches a NaN time, and the division below never sees zero.
    if (definition.style == CameraBlendStyle::Cut || !(definition.time > 0.0f)) return 1.0f;
    const float t = Mathf::Clamp01(elapsed / definition.time);
    // Smoothstep: 0.5 s into a 2 s blend, t is 0.25 and the weight about 0.16.
    return t * t * (3.0f - 2.0f * t);
}

void CameraBrain::OnEnable() {
    CameraSystem::Current().brains.Add(this);
}

void CameraBrain::OnDisable() {
    if (CameraSystem* system = CameraSystem::Find()) system->brains.Remove(this);
}

bool CameraBrain::IsLive(const VirtualCamera* camera) const {
    // Without the null test, a null argument would count as live whenever no camera is.
    return camera != nullptr && active_.Get() == camera;
}

VirtualCamera* CameraBrain::ChooseLive() const {
    const CameraSystem* system = CameraSystem::Find();
    if (system == nullptr) return nullptr;
    const Camera* camera = GetComponent<Camera>();
    VirtualCamera* best = nullptr;
    for (VirtualCamera* candidate : system->virtualCameras.Live()) {
        if (!candidate->isActiveAndEnabled()) continue;
        if (camera != nullptr && !camera->Sees(*candidate->gameObject())) continue;
        if (best == nullptr || candidate->priority() > best->priority() ||
            (candidate->priority() == best->priority() &&
             candidate->activationOrder() > best->activationOrder()))
            best = candidate;
    }
    return best;
}

void CameraBrain::UpdateBrain(float deltaTime) {
    VirtualCamera* live = ChooseLive();
    if (live != active_.Get()) {
        const bool blends = hasPose_ && live != nullptr && defaultBlend_.style != CameraBlendStyle::Cut &&
                            defaultBlend_.time > 0.0f;
        if (blends) {
            // Starting from pose_ means a change in mid-blend continues from the mixed view
            // without a jump. The definition is copied, so a later SetDefaultBlend leaves this
            // blend alone.
            blend_ = CameraBlend{pose_, defaultBlend_, 0.0f};
        } else {
            blend_.reset();
        }
        active_ = live;
    }
    if (live != nullptr) {
        // Read anew each frame, so the blend heads for a target that may itself be moving.
        const CameraPose target = live->state();
        if (blend_) {
            blend_->elapsed += deltaTime;
            if (blend_->elapsed >= blend_->definition.time) {
                blend_.reset();
                pose_ = target;
            } else {
                pose_ = CameraPose::Lerp(blend_->from, target, blend_->weight());
            }
        } else {
            pose_ = target;
        }
        hasPose_ = true;
    }
    // Runs even with no live camera, so shakes still play over the held pose.
    if (hasPose_) Apply(deltaTime);
}

void CameraBrain::Apply(float deltaTime) {
    impulsePosition_ = Vector3::Zero();
    impulseRotation_ = Quaternion::Identity();
    if (CameraSystem* system = CameraSystem::Find()) {
        for (CameraImpulseListener* listener : system->impulseListeners.Live()) {
            if (!listener->isActiveAndEnabled()) continue;
            // A throwing listener is logged and the rest still run; whatever it had already added
            // to the offsets stays.
            try {
                listener->AddImpulseOffset(*this, pose_, deltaTime, impulsePosition_, impulseRotation_);
            } catch (const std::exception& e) {
                Log::Error(std::string("Camera impulse listener failed: ") + e.what());
            }
        }
    }
    transform()->SetPositionAndRotation(pose_.position + impulsePosition_, impulseRotation_ * pose_.rotation);
    if (Camera* camera = GetComponent<Camera>()) {
        camera->SetFieldOfView(pose_.lens.fieldOfView);
        camera->SetNearClipPlane(pose_.lens.nearClipPlane);
        camera->SetFarClipPlane(pose_.lens.farClipPlane);
    }
}

}  // namespace engine
