#pragma once

#include "engine/core/Component.h"

namespace engine {

// The built-in meshes our stand-in models are made of.
enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// Which mesh the renderer on the same object draws. State only, like the rest of the render state.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(PrimitiveType primitive) : mesh(primitive) {}

    PrimitiveType mesh = PrimitiveType::Cube;
};

}  // namespace engine
