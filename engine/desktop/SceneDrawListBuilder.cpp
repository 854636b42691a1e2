/*
 * Turns the live scene into one frame's draw list, with a view for each camera in depth order.
 * Build gathers roots and renderers through Collect, lets CollectGoal derive the goal bars and the
 * arena from tagged colliders, and places meshes in world space once for all cameras. Then, camera
 * by camera, it filters by layer, culls meshes and the arena against the view volume, and appends
 * shadows, strips and sprites as flat triangles. The arena outlives the frame: arena_ and
 * arenaKey_ hold the last one made, and views share it by pointer. CollectGoal therefore has to
 * run before any view reads arena_.
 */
#include "engine/desktop/SceneDrawListBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/desktop/FigurePose.h"
#include "engine/desktop/PrimitiveMesh.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

// The flat layers stack in steps of this: surround at 0, stripes at 0.0025, markings at 0.005 and
// shadows at 0.01.
constexpr float kGroundLift = 0.005f;  // above the grass, so markings and shadows never fight it

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The surface colour: "_BaseColor" where the material (or the renderer's overrides) has one, as the
// lit surfaces name it, else "_Color".
Color MainColor(const Renderer& renderer) {
    // The renderer's overrides are asked first, under both names, so an override of the plain main
    // colour beats a material's "_BaseColor". A block with neither name falls through to the
    // material.
    constexpr std::string_view kBaseColor = "_BaseColor";
    if (renderer.HasPropertyBlock()) {
        MaterialPropertyBlock block;
        renderer.GetPropertyBlock(block);
        for (std::string_view name : {kBaseColor, Material::kMainColor})
            if (block.HasProperty(name)) return block.GetColor(name);
    }
    const Material& material = *renderer.sharedMaterial();
    return material.HasProperty(kBaseColor) ? material.GetColor(kBaseColor) : material.color();
}

// A flat quad on the ground from corner a to corner b (x and z).
void GroundRect(std::vector<SceneFlatVertex>& out, float x0, float z0, float x1, float z1, float y, Color c) {
    const SceneFlatVertex p00{{x0, y, z0}, c}, p10{{x1, y, z0}, c}, p11{{x1, y, z1}, c}, p01{{x0, y, z1}, c};
    out.insert(out.end(), {p00, p10, p11, p00, p11, p01});
}

// A round shadow on the ground, fading as the caster rises.
void Shadow(std::vector<SceneFlatVertex>& out, Vector3 at, float radius, Color color) {
    // Height is measured from y = 0: a caster at 1.5 has half the shadow's alpha, and one at 3 or
    // higher adds no triangles. Below the ground the fade stays at 1.
    const float fade = Mathf::Clamp01(1.0f - at.y / 3.0f);
    if (fade <= 0.0f) return;
    color.a *= fade;
    constexpr int kSides = 16;
    // The disc is a fan around this point, laid flat above the markings whatever the caster's
    // height.
    const Vector3 centre{at.x, kGroundLift * 2.0f, at.z};
    for (int i = 0; i < kSides; ++i) {
        const float a0 = 2.0f * Mathf::PI * static_cast<float>(i) / kSides;
        const float a1 = 2.0f * Mathf::PI * static_cast<float>(i + 1) / kSides;
        out.insert(out.end(), {SceneFlatVertex{centre, color},
                               {centre + Vector3(std::cos(a0), 0.0f, std::sin(a0)) * radius, color},
                               {centre + Vector3(std::cos(a1), 0.0f, std::sin(a1)) * radius, color}});
    }
}

// The object with the animator a figure part hangs under (its parent), or null.
Animator* FigureOf(const Renderer& renderer) {
    // Only the direct parent is looked at, so a part nested deeper below its animator counts as
    // having no figure.
    Transform* parent = renderer.transform()->parent();
    return parent ? parent->gameObject()->GetComponent<Animator>() : nullptr;
}

bool HasTaggedAncestor(const GameObject& go, const std::vector<std::string>& tags) {
    if (tags.empty()) return false;
    // The walk starts at the object itself, so its own tag counts as well as its ancestors'.
    for (const Transform* t = go.transform(); t; t = t->parent())
        if (std::find(tags.begin(), tags.end(), t->gameObject()->tag()) != tags.end()) return true;
    return false;
}

Matrix4x4 CapsuleMatrix(const CapsuleCollider& capsule) {
    Quaternion axis = Quaternion::Identity();
    if (capsule.direction() == 0) axis = Quaternion::AngleAxis(90.0f, Vector3::Forward());
    if (capsule.direction() == 2) axis = Quaternion::AngleAxis(90.0f, Vector3::Right());
    const float d = 2.0f * capsule.radius();
    const float length = std::max(capsule.height(), d);
    return capsule.transform()->localToWorldMatrix() *
           Matrix4x4::TRS(capsule.center(), axis, {d, length / 2.0f, d});
}

// A net panel: thin strands across the box's two widest axes.
void NetPanel(std::vector<SceneFlatVertex>& out, const BoxCollider& box, Color color) {
    const Vector3 size = box.size();
    const float extent[3] = {size.x, size.y, size.z};
    // Picks the index of the smallest side; the other two span the panel. A 7 x 2.4 x 0.1 box
    // gives thin = 2, u = 0 (x) and v = 1 (y).
    const int thin = static_cast<int>(std::min_element(extent, extent + 3) - extent);
    const int u = (thin + 1) % 3, v = (thin + 2) % 3;
    const auto axis = [](int i) {
        return i == 0 ? Vector3::Right() : i == 1 ? Vector3::Up() : Vector3::Forward();
    };
    const Matrix4x4 world = box.transform()->localToWorldMatrix();
    constexpr float kMesh = 0.18f, kStrand = 0.015f;
    const auto strands = [&](int along, int across) {
        const float length = extent[along], span = extent[across];
        // Strands start on one edge and step by 0.18; the small slack keeps a last strand that
        // rounding would push just past the far edge. A span of 0.9 gives six, from -0.45 to 0.45.
        for (float s = -span / 2.0f; s <= span / 2.0f + 1e-4f; s += kMesh) {
            const Vector3 mid = box.center() + axis(across) * s;
            const Vector3 a = mid - axis(along) * (length / 2.0f), b = mid + axis(along) * (length / 2.0f);
            // Half the strand's width, within the panel's plane. It is in the box's local units,
            // so the object's scale changes how thick strands look.
            const Vector3 w = axis(across) * (kStrand / 2.0f);
            const SceneFlatVertex p0{world.MultiplyPoint3x4(a - w), color},
                p1{world.MultiplyPoint3x4(b - w), color}, p2{world.MultiplyPoint3x4(b + w), color},
                p3{world.MultiplyPoint3x4(a + w), color};
            out.insert(out.end(), {p0, p1, p2, p0, p2, p3});
        }
    };
    // Two passes with the axes swapped make the crossing strands.
    strands(u, v);
    strands(v, u);
}

// The box a local box takes in world space under a matrix (rotations widen it).
Bounds WorldBox(const Matrix4x4& m, const Bounds& local) {
    // The centre goes through the whole matrix, while the half sizes go through the absolute
    // values of its 3 x 3 part, which bounds all eight corners without visiting them. A unit cube
    // turned 45 degrees about y gets x and z extents of 0.5 * 0.707 + 0.5 * 0.707 = 0.707.
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    const Vector3 extents{std::fabs(m.m00) * e.x + std::fabs(m.m01) * e.y + std::fabs(m.m02) * e.z,
                          std::fabs(m.m10) * e.x + std::fabs(m.m11) * e.y + std::fabs(m.m12) * e.z,
                          std::fabs(m.m20) * e.x + std::fabs(m.m21) * e.y + std::fabs(m.m22) * e.z};
    return Bounds(c, extents * 2.0f);
}

// The view volume of a camera, as the six planes of its view-projection (OpenGL clip space): what lies
// wholly outside one of them cannot show.
class ViewVolume {
public:
    explicit ViewVolume(const Matrix4x4& m) {
        // A point shows when -w <= x, y, z <= w in clip space. Each half of that is a sum or
        // difference of two rows: x >= -w becomes (r3 + r0) . p >= 0. The planes are not
        // normalised, which is enough here because only the sign of the result is used.
        const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
        planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    }
    // False only when the box is wholly outside (a degenerate matrix lets everything through).
    bool MayShow(const Bounds& box) const {
        // If even the furthest corner is behind a plane, the whole box is. A box outside the
        // volume but not wholly behind a single plane still passes, which costs a needless draw
        // but never drops something visible.
        for (const Vector4& p : planes_) {
            // The box's corner furthest along the plane's normal.
            const Vector3 c{box.center.x + (p.x >= 0.0f ? box.extents.x : -box.extents.x),
                            box.center.y + (p.y >= 0.0f ? box.extents.y : -box.extents.y),
                            box.center.z + (p.z >= 0.0f ? box.extents.z : -box.extents.z)};
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < 0.0f) return false;
        }
        return true;
    }

private:
    std::array<Vector4, 6> planes_;
};

// The local boxes are measured from the mesh vertices on the first call and then reused. They are
// indexed by the enum's value, so the values of PrimitiveType must stay 0 to 5 in step with the
// table in PrimitiveMesh::Get.
Bounds MeshBox(const SceneMesh& mesh) {
    static const std::array<Bounds, 6> local = [] {
        std::array<Bounds, 6> boxes;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            boxes[i] = PrimitiveMesh::Get(static_cast<PrimitiveType>(i)).bounds();
        return boxes;
    }();
    return WorldBox(mesh.model, local[static_cast<std::size_t>(mesh.mesh)]);
}

void Append(std::vector<float>& key, Color c) {
    key.insert(key.end(), {c.r, c.g, c.b, c.a});
}

}  // namespace

// The view matrix applies first, then the projection; Build forms its culling matrix in the same
// order.
Matrix4x4 SceneDrawListBuilder::ViewProjection(const Camera& camera) {
    return camera.projectionMatrix() * camera.worldToCameraMatrix();
}

void SceneDrawListBuilder::Collect(std::vector<Renderer*>& renderers, std::vector<GameObject*>& roots) const {
    std::vector<Scene> scenes;
    for (int i = 0; i < SceneManager::sceneCount(); ++i) scenes.push_back(SceneManager::GetSceneAt(i));
    // Objects kept across scene loads live in a scene of their own, which is asked for separately
    // from the indexed ones.
    scenes.push_back(SceneManager::DontDestroyOnLoadScene());
    for (const Scene& scene : scenes) {
        if (!scene.IsValid()) continue;
        for (GameObject* root : scene.GetRootGameObjects()) {
            // An inactive root is skipped with everything under it, so neither its renderers nor
            // its colliders and animators reach the later steps.
            if (!root->activeInHierarchy()) continue;
            roots.push_back(root);
            for (Renderer* renderer : root->GetComponentsInChildren<Renderer>())
                if (renderer->enabled()) renderers.push_back(renderer);
        }
    }
}

// Appends the goal bars on each call, but remakes the arena only when its inputs differ from the
// last time. On return arena_ is set even when no collider carries the tags, which Build relies on
// when it reads the arena's bounds.
void SceneDrawListBuilder::CollectGoal(const std::vector<GameObject*>& roots, const ArenaLook& look,
                                       std::vector<SceneMesh>& bars) const {
    // The goal frame and net from the goal's colliders; the pitch is laid out from its goal line.
    std::vector<const BoxCollider*> nets;
    float goalX = 0.0f, goalZ = 0.0f;
    int posts = 0;
    for (GameObject* root : roots) {
        if (!palette_.frameTag.empty())
            for (CapsuleCollider* bar : root->GetComponentsInChildren<CapsuleCollider>()) {
                if (!bar->gameObject()->CompareTag(palette_.frameTag)) continue;
                bars.push_back({PrimitiveType::Capsule, CapsuleMatrix(*bar), look.frame});
                // The goal's place is the mean of the bars' centres: posts at x = -3.6 and 3.6
                // with a crossbar at 0 give 0. With no bars it stays at the origin.
                const Vector3 at = bar->transform()->TransformPoint(bar->center());
                goalX += at.x;
                goalZ += at.z;
                ++posts;
            }
        if (!palette_.netTag.empty())
            for (BoxCollider* box : root->GetComponentsInChildren<BoxCollider>())
                if (!box->isTrigger() && box->gameObject()->CompareTag(palette_.netTag)) nets.push_back(box);
    }
    if (posts > 0) {
        goalX /= static_cast<float>(posts);
        goalZ /= static_cast<float>(posts);
    }
    // The arena's triangles are made again only when what they are made from has changed.
    std::vector<float> key;
    // The key has to hold everything the triangles below depend on; an input left out of it would
    // leave a stale arena on screen when that input changes.
    for (Color c : {look.surround, look.grass, look.grassStripe, look.lines, look.net}) Append(key, c);
    key.insert(key.end(), {goalX, goalZ});
    for (const BoxCollider* box : nets) {
        const Matrix4x4 world = box->transform()->localToWorldMatrix();
        // Copies the matrix as 16 floats in a row starting at m00, so this depends on its fields
        // lying next to each other in memory.
        key.insert(key.end(), &world.m00, &world.m00 + 16);
        key.insert(key.end(), {box->size().x, box->size().y, box->size().z, box->center().x, box->center().y,
                               box->center().z});
    }
    // Leaving here keeps the same shared object, so views in successive frames point at one arena.
    if (arena_ && key == arenaKey_) return;
    arenaKey_ = std::move(key);

    // A fresh object is filled instead of the old one being edited, because draw lists made
    // earlier may still share the old one.
    auto arena = std::make_shared<SceneStaticFlats>();
    std::vector<SceneFlatVertex>& g = arena->vertices;
    // The half pitch in front of the goal (it faces -z), striped across, with the usual markings.
    constexpr float kHalfWidth = 34.0f, kLength = 52.5f, kStripe = 5.25f, kLine = 0.12f;
    // Counts whole stripes until they cover the pitch and 4 units more: 56.5 / 5.25 rounds up to
    // 11, which is 57.75 deep. With the 4 units behind the goal line, the grass ends 53.75 in
    // front of it.
    int stripes = 0;
    while (stripes * kStripe < kLength + 4.0f) ++stripes;
    const float stripeX0 = goalX - kHalfWidth - 4.0f, stripeX1 = goalX + kHalfWidth + 4.0f;
    const float stripeZ0 = goalZ + 4.0f - stripes * kStripe, stripeZ1 = goalZ + 4.0f;
    // The surround all round, with a hole under the stripes (a metre inside their edge, so no seam can
    // show): the same picture as a whole field under them, without filling those pixels twice.
    {
        const float x0 = goalX - 150.0f, z0 = goalZ - 150.0f, x1 = goalX + 150.0f, z1 = goalZ + 60.0f;
        const float hx0 = stripeX0 + 1.0f, hz0 = stripeZ0 + 1.0f, hx1 = stripeX1 - 1.0f,
                    hz1 = stripeZ1 - 1.0f;
        GroundRect(g, x0, z0, x1, hz0, 0.0f, look.surround);
        GroundRect(g, x0, hz1, x1, z1, 0.0f, look.surround);
        GroundRect(g, x0, z0, hx0, z1, 0.0f, look.surround);
        GroundRect(g, hx1, z0, x1, z1, 0.0f, look.surround);
    }
    // Stripe 0 lies behind and across the goal line, and the rest follow towards -z, with even
    // ones in the plain grass colour.
    for (int i = 0; i < stripes; ++i)
        GroundRect(g, stripeX0, stripeZ1 - (i + 1) * kStripe, stripeX1, stripeZ1 - i * kStripe,
                   kGroundLift * 0.5f, i % 2 ? look.grassStripe : look.grass);
    const float y = kGroundLift;
    // Draws three sides of a rectangle that opens on the goal line, which is drawn once for all of
    // them just below. The lines lie inside the given width and depth.
    const auto box = [&](float halfWidth, float depth) {
        GroundRect(g, goalX - halfWidth, goalZ - depth, goalX - halfWidth + kLine, goalZ, y, look.lines);
        GroundRect(g, goalX + halfWidth - kLine, goalZ - depth, goalX + halfWidth, goalZ, y, look.lines);
        GroundRect(g, goalX - halfWidth, goalZ - depth, goalX + halfWidth, goalZ - depth + kLine, y,
                   look.lines);
    };
    GroundRect(g, goalX - kHalfWidth, goalZ - kLine / 2.0f, goalX + kHalfWidth, goalZ + kLine / 2.0f, y,
               look.lines);
    box(kHalfWidth, kLength);  // touchlines and the halfway line
    box(20.16f, 16.5f);        // penalty area
    box(9.16f, 5.5f);          // goal area
    // The penalty spot is a small square, 0.24 a side, centred 11 in front of the goal line.
    GroundRect(g, goalX - 0.12f, goalZ - 11.12f, goalX + 0.12f, goalZ - 10.88f, y, look.lines);
    // Taken before the nets are appended to the same vector, so the count and the opacity test
    // cover the ground layers alone.
    arena->groundCount = g.size();
    arena->groundOpaque =
        std::all_of(g.begin(), g.end(), [](const SceneFlatVertex& v) { return v.color.a >= 1.0f; });
    for (const BoxCollider* net : nets) NetPanel(g, *net, look.net);
    // The box starts as a point on a real vertex, so the origin is not drawn into it. The ground
    // rectangles above guarantee that there is a first vertex.
    arena->bounds = Bounds(g.front().position, Vector3::Zero());
    for (const SceneFlatVertex& v : g) arena->bounds.Encapsulate(v.position);
    arena_ = std::move(arena);
}

// Builds the list from the scene as it stands now. Work that does not depend on the camera is done
// once up front, and the loop at the end filters and completes it for each view.
SceneDrawList SceneDrawListBuilder::Build() const {
    SceneDrawList list;
    list.lightDirection = palette_.lightDirection;
    list.lightColor = palette_.lightColor;
    list.ambient = palette_.ambient;

    std::vector<Camera*> cameras = Camera::allCameras();
    // Without a camera the list carries the light but no views, and the arena is left as it was.
    if (cameras.empty()) return list;
    // The stable sort keeps cameras of equal depth in the order allCameras gave them, so their
    // drawing order does not flicker between frames.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    std::vector<Renderer*> renderers;
    std::vector<GameObject*> roots;
    Collect(renderers, roots);
    std::vector<std::string> sceneNames;
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        sceneNames.push_back(SceneManager::GetSceneAt(i).name());
    const ArenaLook& look = palette_.LookFor(sceneNames);

    std::vector<SceneMesh> bars;
    CollectGoal(roots, look, bars);

    // Meshes and shadows are the same for every camera; strips turn to face each one.
    std::vector<std::pair<int, SceneMesh>> meshes;
    // Each entry keeps its object's layer, so that cameras can filter later without going back to
    // the object.
    std::vector<std::pair<int, Vector3>> figureShadows, tagShadows;
    for (Renderer* renderer : renderers) {
        GameObject* go = renderer->gameObject();
        const bool skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer) != nullptr;
        // Lines, trails and sprites are passed over here and handled in the camera loop.
        if (!skinned && !dynamic_cast<MeshRenderer*>(renderer)) continue;
        // A mesh renderer without a filter is a stand-in's unit sphere (the ball's models are).
        const auto* filter = go->GetComponent<MeshFilter>();
        const PrimitiveType shape = filter ? filter->mesh : PrimitiveType::Sphere;
        SceneMesh mesh{shape, go->transform()->localToWorldMatrix(), MainColor(*renderer)};
        if (shape == PrimitiveType::Sphere && HasTaggedAncestor(*go, palette_.bandTags)) mesh.band = 0.09f;
        // Only a skinned renderer directly under an animator is posed; others keep their own
        // transform.
        if (Animator* figure = skinned ? FigureOf(*renderer) : nullptr) {
            const FigurePose pose = FigurePose::Of(FigurePose::NameFor(*figure),
                                                   figure->GetCurrentAnimatorStateInfo().normalizedTime);
            const Matrix4x4 root = figure->transform()->localToWorldMatrix();
            // The part's matrix is taken into the figure's local space, posed there by the part's
            // name, and brought back to world space. The pose therefore follows the figure
            // wherever it stands or turns.
            mesh.model = root * pose.PartMatrix(go->name(), root.inverse() * mesh.model);
        }
        meshes.emplace_back(go->layer(), mesh);
    }
    for (GameObject* root : roots)
        for (Animator* figure : root->GetComponentsInChildren<Animator>())
            figureShadows.emplace_back(figure->gameObject()->layer(), figure->transform()->position());
    for (const std::string& tag : palette_.shadowTags)
        for (GameObject* go : GameObject::FindGameObjectsWithTag(tag))
            tagShadows.emplace_back(go->layer(), go->transform()->position());

    for (Camera* camera : cameras) {
        SceneView view;
        view.view = camera->worldToCameraMatrix();
        view.projection = camera->projectionMatrix();
        view.clearFlags = camera->clearFlags();
        // No sky is drawn as geometry: a camera that clears to the skybox gets the look's sky
        // colour as its background.
        view.background =
            camera->clearFlags() == CameraClearFlags::Skybox ? look.sky : camera->backgroundColor();
        view.target = camera->targetTexture();
        const ViewVolume volume(view.projection * view.view);
        for (const auto& [layer, mesh] : meshes)
            if (camera->SeesLayer(layer) && volume.MayShow(MeshBox(mesh))) view.meshes.push_back(mesh);
        // The bars and the arena are treated as layer 0, whatever layer their colliders' objects
        // are on.
        if (camera->SeesLayer(0)) {
            for (const SceneMesh& bar : bars)
                if (volume.MayShow(MeshBox(bar))) view.meshes.push_back(bar);
            if (volume.MayShow(arena_->bounds)) view.arena = arena_;
        }
        // Shadows go into the flats before strips and sprites, so in list order those blend over
        // them. Figures get a wider disc than tagged objects.
        for (const auto& [layer, at] : figureShadows)
            if (camera->SeesLayer(layer)) Shadow(view.flats, at, 0.45f, palette_.shadow);
        for (const auto& [layer, at] : tagShadows)
            if (camera->SeesLayer(layer)) Shadow(view.flats, at, 0.16f, palette_.shadow);

        const Vector3 eye = camera->transform()->position();
        // Mesh renderers come through this loop too, but match none of the casts and add nothing.
        for (Renderer* renderer : renderers) {
            GameObject* go = renderer->gameObject();
            if (!camera->SeesLayer(go->layer())) continue;
            const Color tint = MainColor(*renderer);
            if (auto* line = dynamic_cast<LineRenderer*>(renderer)) {
                std::vector<Vector3> points = line->GetPositions();
                // Local points are moved into world space first, because the strip is turned
                // towards the eye, which is a world position.
                if (!line->useWorldSpace())
                    for (Vector3& p : points) p = go->transform()->TransformPoint(p);
                AppendStrip(
                    points, eye, [line](float t) { return line->WidthAt(t); },
                    [line, tint](float t) { return Multiply(line->colorGradient().Evaluate(t), tint); },
                    view.flats);
            } else if (auto* trail = dynamic_cast<TrailRenderer*>(renderer)) {
                // Oldest first in the list; the trail's own fraction is 0 at the object.
                AppendStrip(
                    trail->GetPositions(), eye, [trail](float t) { return trail->WidthAt(1.0f - t); },
                    [trail, tint](float t) {
                        // The strip starts at the oldest point, so its fraction is flipped: 0.25
                        // along the strip reads the gradient at 0.75. The width above is flipped
                        // the same way, so the two stay matched.
                        return Multiply(trail->colorGradient().Evaluate(1.0f - t), tint);
                    },
                    view.flats);
            } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(renderer)) {
                const Color c = Multiply(sprite->color(), tint);
                const Transform* t = go->transform();
                // A unit square in the object's own xy plane: its transform sets the size and
                // facing, and unlike the strips it does not turn to the camera. The corners run a,
                // b, d, e and are split along a to d.
                const SceneFlatVertex a{t->TransformPoint({-0.5f, -0.5f, 0.0f}), c},
                    b{t->TransformPoint({0.5f, -0.5f, 0.0f}), c}, d{t->TransformPoint({0.5f, 0.5f, 0.0f}), c},
                    e{t->TransformPoint({-0.5f, 0.5f, 0.0f}), c};
                view.flats.insert(view.flats.end(), {a, b, d, a, d, e});
            }
        }
        list.views.push_back(std::move(view));
    }
    return list;
}

}  // namespace engine
