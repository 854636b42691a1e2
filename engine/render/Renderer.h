#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

// Base of everything drawn in the world. Nothing is drawn here: the state is what game code sets and tests
// (or a drawing backend) read back. Switching the renderer off (SetEnabled) hides it.
//
// A renderer refers to a shared material; material() gives the renderer its own copy on first use, so
// changing it never changes other renderers.
class Renderer : public Behaviour {
public:
    ~Renderer() override = default;

    // The renderer's own material instance, copied from the shared material on first use.
    Material& material();
    void SetMaterial(const Material& material);
    // The instance when there is one, else the shared material (never null).
    const std::shared_ptr<Material>& sharedMaterial() const { return instance_ ? instance_ : shared_; }
    // Drops the own instance; a null material puts a default one back.
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // Overrides drawn over the material; an empty block removes them.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { propertyBlock_ = block; }
    // Copies the renderer's overrides into block (an empty block when there are none).
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = propertyBlock_; }
    bool HasPropertyBlock() const { return !propertyBlock_.isEmpty(); }

protected:
    Renderer();

private:
    std::shared_ptr<Material> shared_;
    std::shared_ptr<Material> instance_;
    MaterialPropertyBlock propertyBlock_;
};

}  // namespace engine
