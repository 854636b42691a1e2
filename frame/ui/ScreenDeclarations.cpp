#include "frame/ui/ScreenDeclarations.h"

#include "engine/render/CameraBrain.h"
#include "engine/render/CameraSystem.h"
#include "engine/render/VirtualCamera.h"

namespace {

// The declaration component of its kind on the object, made on first use; several behaviours on one object
// (two virtual cameras, say) each get their own.
WorldInSight* SightOn(engine::GameObject* holder, engine::Behaviour* behaviour) {
    for (WorldInSight* sight : holder->GetComponents<WorldInSight>())
        if (sight->byBehaviour == (behaviour != nullptr) && sight->whileEnabled.Get() == behaviour)
            return sight;
    auto* sight = holder->AddComponent<WorldInSight>();
    sight->byBehaviour = behaviour != nullptr;
    sight->whileEnabled = behaviour;
    return sight;
}

}  // namespace

bool WorldInSight::Applies() const {
    if (!byBehaviour) return gameObject()->activeInHierarchy();
    const engine::Behaviour* behaviour = whileEnabled.Get();
    if (behaviour == nullptr || !behaviour->isActiveAndEnabled()) return false;
    const auto* camera = dynamic_cast<const engine::VirtualCamera*>(behaviour);
    if (camera == nullptr) return true;
    // A virtual camera's phase is up while a brain films it (an enabled one of lower priority films
    // nothing).
    const engine::CameraSystem* cameras = engine::CameraSystem::Find();
    if (cameras == nullptr) return false;
    for (const engine::CameraBrain* brain : cameras->brains.Live())
        if (brain->isActiveAndEnabled() && brain->IsLive(camera)) return true;
    return false;
}

void ScreenDeclarations::MustSee(engine::GameObject* when, std::string what, engine::GameObject* object) {
    if (when == nullptr || object == nullptr) return;
    SightOn(when, nullptr)->entries.push_back({std::move(what), object});
}

void ScreenDeclarations::MustSee(engine::Behaviour* when, std::string what, engine::GameObject* object) {
    if (when == nullptr || object == nullptr) return;
    SightOn(when->gameObject(), when)->entries.push_back({std::move(what), object});
}

void ScreenDeclarations::OverlayOf(engine::GameObject* label, engine::GameObject* other) {
    if (label == nullptr || other == nullptr) return;
    auto* overlay = label->GetComponent<OverlaidLabel>();
    if (overlay == nullptr) overlay = label->AddComponent<OverlaidLabel>();
    overlay->others.emplace_back(other);
}

void ScreenDeclarations::PlainShape(engine::GameObject* image) {
    if (image != nullptr && image->GetComponent<PlainShapeImage>() == nullptr)
        image->AddComponent<PlainShapeImage>();
}
