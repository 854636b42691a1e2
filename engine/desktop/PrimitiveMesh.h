#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/render/MeshFilter.h"

namespace engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
};

// Vertex data of a built-in shape, as a triangle list with outward normals, in the shapes' usual sizes: a
// cube of side 1, a sphere of diameter 1, a capsule and a cylinder 2 high and 1 across along y, a 10 x 10
// plane facing +y and a 1 x 1 quad facing -z, all centred on the origin. Made once per shape.
class PrimitiveMesh {
public:
    static const PrimitiveMesh& Get(PrimitiveType type);

    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    // The same triangles with every distinct vertex stored once (what a renderer uploads: each vertex is
    // transformed once, not once per triangle it belongs to): indices() into uniqueVertices(), three a
    // triangle, in the order of vertices().
    const std::vector<MeshVertex>& uniqueVertices() const { return unique_; }
    const std::vector<std::uint16_t>& indices() const { return indices_; }
    int triangleCount() const { return static_cast<int>(vertices_.size() / 3); }
    Bounds bounds() const;

private:
    explicit PrimitiveMesh(PrimitiveType type);
    void Index();
    std::vector<MeshVertex> vertices_;
    std::vector<MeshVertex> unique_;
    std::vector<std::uint16_t> indices_;
};

}  // namespace engine
