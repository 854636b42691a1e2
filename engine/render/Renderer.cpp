/*
 * Holds a shared material and, once material() or SetMaterial() is called, a private copy that
 * takes precedence until SetSharedMaterial() drops it.
 */
#include "engine/render/Renderer.h"

#include <utility>

namespace engine {

Renderer::Renderer() : shared_(std::make_shared<Material>()) {}

Material& Renderer::material() {
    // Later calls return the same copy, so edits accumulate on it.
    if (!instance_) {
        instance_ = std::make_shared<Material>(*shared_);
        instance_->SetName(shared_->name() + " (Instance)");
    }
    return *instance_;
}

void Renderer::SetMaterial(const Material& material) {
    instance_ = std::make_shared<Material>(material);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    shared_ = material ? std::move(material) : std::make_shared<Material>();
    instance_.reset();
}

}  // namespace engine
