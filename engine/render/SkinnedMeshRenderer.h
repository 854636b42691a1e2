#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// A mesh bent by a skeleton (characters); its look is its material.
class SkinnedMeshRenderer : public Renderer {
public:
    SkinnedMeshRenderer() = default;
};

}  // namespace engine
