#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// A rigid mesh in the world; its look is its material.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
};

}  // namespace engine
