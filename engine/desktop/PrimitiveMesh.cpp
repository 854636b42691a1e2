#include "engine/desktop/PrimitiveMesh.h"

#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

constexpr int kSegments = 24;  // around the y axis
constexpr int kRings = 8;      // per quarter circle of a round end

// A point of a shape turned about the y axis: its distance from the axis, its height and the normal's
// outward and upward parts.
struct ProfilePoint {
    float radius, y, normalOut, normalUp;
};

void Quad(std::vector<MeshVertex>& out, const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
          const MeshVertex& d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

// Turns a profile (bottom to top) about the y axis, counter-clockwise seen from outside.
void Lathe(std::vector<MeshVertex>& out, const std::vector<ProfilePoint>& profile) {
    const auto at = [](const ProfilePoint& p, int segment) {
        const float angle = 2.0f * Mathf::PI * static_cast<float>(segment) / kSegments;
        const float c = std::cos(angle), s = std::sin(angle);
        return MeshVertex{{p.radius * c, p.y, p.radius * s},
                          Vector3(p.normalOut * c, p.normalUp, p.normalOut * s).normalized()};
    };
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        if (profile[i].y == profile[i + 1].y && profile[i].radius == profile[i + 1].radius) continue;
        for (int s = 0; s < kSegments; ++s) {
            const MeshVertex a = at(profile[i], s), b = at(profile[i], s + 1), c = at(profile[i + 1], s + 1),
                             d = at(profile[i + 1], s);
            // A ring on the axis (a pole, a cap's centre) closes with triangles.
            if (profile[i].radius == 0.0f)
                out.insert(out.end(), {a, c, d});
            else if (profile[i + 1].radius == 0.0f)
                out.insert(out.end(), {a, b, c});
            else
                Quad(out, a, b, c, d);
        }
    }
}

// A half circle of radius r from the bottom pole to the top one, its straight middle stretched by
// `middle` (0 for a sphere).
std::vector<ProfilePoint> RoundProfile(float r, float middle) {
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= 2 * kRings; ++i) {
        const float angle = -Mathf::PI / 2.0f + Mathf::PI * static_cast<float>(i) / (2 * kRings);
        const float out = std::cos(angle), up = std::sin(angle);
        const float shift = i < kRings ? -middle / 2.0f : i > kRings ? middle / 2.0f : 0.0f;
        if (i == kRings && middle > 0.0f) {
            profile.push_back({r, -middle / 2.0f, 1.0f, 0.0f});
            profile.push_back({r, middle / 2.0f, 1.0f, 0.0f});
            continue;
        }
        profile.push_back({r * (std::fabs(out) < 1e-6f ? 0.0f : out), r * up + shift, out, up});
    }
    return profile;
}

void Box(std::vector<MeshVertex>& out) {
    // Each face: its normal and two axes in its plane.
    const std::array<std::array<Vector3, 3>, 6> faces = {{
        {Vector3::Right(), Vector3::Forward(), Vector3::Up()},
        {Vector3::Left(), Vector3::Up(), Vector3::Forward()},
        {Vector3::Up(), Vector3::Right(), Vector3::Forward()},
        {Vector3::Down(), Vector3::Forward(), Vector3::Right()},
        {Vector3::Forward(), Vector3::Up(), Vector3::Right()},
        {Vector3::Back(), Vector3::Right(), Vector3::Up()},
    }};
    for (const auto& [n, u, v] : faces) {
        const auto corner = [&](float a, float b) { return MeshVertex{(n + u * a + v * b) * 0.5f, n}; };
        Quad(out, corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
    }
}

void Flat(std::vector<MeshVertex>& out, Vector3 normal, Vector3 u, Vector3 v, float size) {
    const auto corner = [&](float a, float b) { return MeshVertex{(u * a + v * b) * (size / 2.0f), normal}; };
    Quad(out, corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
}

}  // namespace

PrimitiveMesh::PrimitiveMesh(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            Lathe(vertices_, RoundProfile(0.5f, 0.0f));
            break;
        case PrimitiveType::Capsule:
            Lathe(vertices_, RoundProfile(0.5f, 1.0f));
            break;
        case PrimitiveType::Cylinder:
            Lathe(vertices_, {{0.0f, -1.0f, 0.0f, -1.0f},
                              {0.5f, -1.0f, 0.0f, -1.0f},
                              {0.5f, -1.0f, 1.0f, 0.0f},
                              {0.5f, 1.0f, 1.0f, 0.0f},
                              {0.5f, 1.0f, 0.0f, 1.0f},
                              {0.0f, 1.0f, 0.0f, 1.0f}});
            break;
        case PrimitiveType::Cube:
            Box(vertices_);
            break;
        case PrimitiveType::Plane:
            Flat(vertices_, Vector3::Up(), Vector3::Forward(), Vector3::Right(), 10.0f);
            break;
        case PrimitiveType::Quad:
            Flat(vertices_, Vector3::Back(), Vector3::Up(), Vector3::Right(), 1.0f);
            break;
    }
    Index();
}

void PrimitiveMesh::Index() {
    // Vertices are the same when every bit is: a shared corner is computed the same way each time.
    using Bits = std::array<std::uint32_t, 6>;
    std::map<Bits, std::uint16_t> seen;
    indices_.reserve(vertices_.size());
    for (const MeshVertex& v : vertices_) {
        Bits bits;
        std::memcpy(bits.data(), &v, sizeof bits);
        const auto [it, added] = seen.emplace(bits, static_cast<std::uint16_t>(unique_.size()));
        if (added) unique_.push_back(v);
        indices_.push_back(it->second);
    }
}

const PrimitiveMesh& PrimitiveMesh::Get(PrimitiveType type) {
    static const std::array<PrimitiveMesh, 6> meshes = {
        PrimitiveMesh(PrimitiveType::Sphere),   PrimitiveMesh(PrimitiveType::Capsule),
        PrimitiveMesh(PrimitiveType::Cylinder), PrimitiveMesh(PrimitiveType::Cube),
        PrimitiveMesh(PrimitiveType::Plane),    PrimitiveMesh(PrimitiveType::Quad)};
    return meshes[static_cast<std::size_t>(type)];
}

Bounds PrimitiveMesh::bounds() const {
    if (vertices_.empty()) return {};
    Bounds box(vertices_.front().position, Vector3::Zero());
    for (const MeshVertex& v : vertices_) box.Encapsulate(v.position);
    return box;
}

}  // namespace engine
