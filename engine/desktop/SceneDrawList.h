#pragma once

#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// A lit primitive mesh to draw.
struct SceneMesh {
    PrimitiveType mesh = PrimitiveType::Cube;
    Matrix4x4 model = Matrix4x4::Identity();
    Color color = Color::White();
    // A darker band round the local equator (|y| below the value), so a ball's spin shows; 0 for none.
    float band = 0.0f;
};

// A vertex of the unlit, blended triangles: lines, trails, sprites, shadows, the pitch's markings.
struct SceneFlatVertex {
    Vector3 position;
    Color color;
};

// Unlit triangles that stay the same from frame to frame (the arena's ground layers and goal net): made once
// by the list's builder, uploaded once by the renderer and kept while the builder keeps them.
struct SceneStaticFlats {
    std::vector<SceneFlatVertex> vertices;  // the ground layers first (in order), then the net
    std::size_t groundCount = 0;
    bool groundOpaque = false;  // every ground vertex fully opaque: what lies under it is replaced
    Bounds bounds;              // of every vertex
};

// What one camera draws, in its order. Meshes and the arena wholly outside the camera's view are left out.
struct SceneView {
    Matrix4x4 view = Matrix4x4::Identity();
    Matrix4x4 projection = Matrix4x4::Identity();
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background;
    std::shared_ptr<RenderTexture> target;  // null: the screen
    std::vector<SceneMesh> meshes;
    // Drawn after the meshes without depth writes: the arena (null when the camera does not show it), then
    // the rest.
    std::shared_ptr<const SceneStaticFlats> arena;
    std::vector<SceneFlatVertex> flats;
};

// One frame of the 3D pass: the enabled cameras by depth and the light they share.
struct SceneDrawList {
    std::vector<SceneView> views;
    Vector3 lightDirection{0.3f, -1.0f, 0.5f};  // the way the light travels
    Color lightColor = Color::White();
    Color ambient{0.45f, 0.45f, 0.5f, 1.0f};
};

}  // namespace engine
