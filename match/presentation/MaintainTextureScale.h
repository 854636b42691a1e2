#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

// Keeps a stretched object's texture tiling in step with its width: the main texture repeats along x as
// often as the object is wider than at the start.
class MaintainTextureScale : public engine::Behaviour {
public:
    engine::Ref<engine::Renderer> _rend;  // looked up on first use
    engine::Vector3 initialScale = engine::Vector3::One();

protected:
    void Start() override;
    void Update() override;
};
