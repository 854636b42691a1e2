#pragma once

#include <memory>
#include <vector>

#include "engine/desktop/ArenaPalette.h"
#include "engine/desktop/SceneDrawList.h"

namespace engine {

class Camera;
class GameObject;
class Renderer;

// Turns the render state of the loaded scenes into the 3D pass's draw list: for each enabled camera by
// depth, the mesh renderers it sees (skinned figures posed from their animator's state), line and trail
// renderers as strips facing it, sprite renderers as world quads, round shadows under figures and tagged
// objects, and the arena's procedural pitch and goal in the loaded arena's look (its ground and net made
// again only when the goal or the look changes, so the renderer uploads them once). Main thread; CPU only,
// so tests and benchmarks read it without a display.
class SceneDrawListBuilder {
public:
    explicit SceneDrawListBuilder(ArenaPalette palette = {}) : palette_(std::move(palette)) {}

    SceneDrawList Build() const;
    const ArenaPalette& palette() const { return palette_; }

    // The view and projection the GL pass uses for a camera (the camera's own matrices).
    static Matrix4x4 ViewProjection(const Camera& camera);

    // A strip through the points, facing the eye, as triangles; widths and colours by fraction of the
    // way (0 at the first point).
    template <class Width, class Tint>
    static void AppendStrip(const std::vector<Vector3>& points, Vector3 eye, Width widthAt, Tint colorAt,
                            std::vector<SceneFlatVertex>& out);

private:
    void Collect(std::vector<Renderer*>& renderers, std::vector<GameObject*>& roots) const;
    // The goal's frame bars, and the arena's ground and net (kept from the last frame while unchanged).
    void CollectGoal(const std::vector<GameObject*>& roots, const ArenaLook& look,
                     std::vector<SceneMesh>& bars) const;

    ArenaPalette palette_;
    mutable std::shared_ptr<const SceneStaticFlats> arena_;
    mutable std::vector<float> arenaKey_;
};

template <class Width, class Tint>
void SceneDrawListBuilder::AppendStrip(const std::vector<Vector3>& points, Vector3 eye, Width widthAt,
                                       Tint colorAt, std::vector<SceneFlatVertex>& out) {
    const std::size_t n = points.size();
    if (n < 2) return;
    std::vector<SceneFlatVertex> left(n), right(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 along = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        Vector3 side = Vector3::Cross(along, eye - points[i]);
        side = side.magnitude() > 1e-6f ? side.normalized() : Vector3::Right();
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        const Vector3 half = side * (widthAt(t) * 0.5f);
        const Color color = colorAt(t);
        left[i] = {points[i] - half, color};
        right[i] = {points[i] + half, color};
    }
    for (std::size_t i = 0; i + 1 < n; ++i)
        out.insert(out.end(), {left[i], right[i], right[i + 1], left[i], right[i + 1], left[i + 1]});
}

}  // namespace engine
