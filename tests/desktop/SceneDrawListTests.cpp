/*
 * Checks the data the desktop front end prepares for 3D drawing, from the built-in shapes up to
 * the finished list for each camera. The parts are tested first: mesh geometry, the view and
 * projection matrix, and the figure poses with the animator states that select them. The draw list
 * tests then build small scenes from game objects and read the views, meshes, flat triangles and
 * arena that the builder returns. The last tests parse arena palettes, which give the builder its
 * tags and colours. The scene fixtures hold a harness, and those whose tests set the static screen
 * size reset the device afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/desktop/FigurePose.h"
#include "engine/desktop/PrimitiveMesh.h"
#include "engine/desktop/SceneDrawListBuilder.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/testing/Harness.h"
#include "support/ArenaGoal.h"

namespace {

using engine::Camera;
using engine::FigurePose;
using engine::GameObject;
using engine::PrimitiveMesh;
using engine::PrimitiveType;
using engine::Vector3;

// ---- Primitive meshes ----

struct MeshCase {
    const char* name;
    PrimitiveType type;
    // The expected extent of the bounding box, which may be zero along one axis for a flat shape.
    Vector3 size;
    // Round shapes: every normal points away from the axis or the centre; flat ones have one normal.
    bool round;
    // Read only when round is false, so the round rows leave it empty.
    Vector3 flatNormal;
};

class PrimitiveMeshTest : public ::testing::TestWithParam<MeshCase> {};

// The plain vertex list holds three entries for each triangle and no sharing. The test checks that
// list first and then uses it as the reference for the indexed form.
TEST_P(PrimitiveMeshTest, SizeNormalsAndTriangles) {
    const MeshCase& c = GetParam();
    const PrimitiveMesh& mesh = PrimitiveMesh::Get(c.type);
    ASSERT_GT(mesh.triangleCount(), 0);
    EXPECT_EQ(mesh.vertices().size(), static_cast<std::size_t>(mesh.triangleCount()) * 3);
    const engine::Bounds bounds = mesh.bounds();
    // The shape must be centred on the origin, because the normal check below takes a vertex's
    // position as its outward direction.
    EXPECT_NEAR((bounds.center - Vector3::Zero()).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR(bounds.size().x, c.size.x, 1e-4f);
    EXPECT_NEAR(bounds.size().y, c.size.y, 1e-4f);
    EXPECT_NEAR(bounds.size().z, c.size.z, 1e-4f);
    int degenerate = 0;
    for (std::size_t i = 0; i < mesh.vertices().size(); ++i) {
        const engine::MeshVertex& v = mesh.vertices()[i];
        ASSERT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f) << "vertex " << i;
        // The cube passes as round too: on its face at x = 0.5 the normal (1, 0, 0) gives a dot
        // product of 0.5 at each corner. The small negative limit leaves room for rounding where
        // normal and position are at right angles.
        if (c.round)
            EXPECT_GE(Vector3::Dot(v.normal, v.position), -1e-4f) << "inward normal at vertex " << i;
        else
            EXPECT_NEAR((v.normal - c.flatNormal).magnitude(), 0.0f, 1e-5f);
        // Every third vertex completes a triangle, so i = 5 looks at vertices 3, 4 and 5. The
        // cross product of two edges is twice the triangle's area, and a length near zero means
        // its corners coincide or lie on one line.
        if (i % 3 == 2) {
            const Vector3 a = mesh.vertices()[i - 2].position, b = mesh.vertices()[i - 1].position;
            if (Vector3::Cross(b - a, v.position - a).magnitude() < 1e-9f) ++degenerate;
        }
    }
    EXPECT_EQ(degenerate, 0) << "triangles without area";
    // The indexed form draws the very same triangles, each shared corner stored once.
    ASSERT_EQ(mesh.indices().size(), mesh.vertices().size());
    // Walks both forms in step, so the triangles must also come in the same order. The at() call
    // throws on an index past the end, where plain indexing would read outside the vector.
    for (std::size_t i = 0; i < mesh.indices().size(); ++i) {
        const engine::MeshVertex& u = mesh.uniqueVertices().at(mesh.indices()[i]);
        // Compares bytes and not values, so even 0.0 against -0.0 counts as a difference.
        ASSERT_EQ(std::memcmp(&u, &mesh.vertices()[i], sizeof u), 0) << "vertex " << i;
    }
    EXPECT_LT(mesh.uniqueVertices().size(), mesh.vertices().size()) << "corners shared";
}

// The names become part of the test names, where gtest accepts only letters, digits and
// underscores. The plane lies flat and faces up, while the quad stands upright and faces -z,
// towards a camera that looks along +z.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    ::testing::Values(MeshCase{"Cube", PrimitiveType::Cube, {1, 1, 1}, true, {}},
                      MeshCase{"Sphere", PrimitiveType::Sphere, {1, 1, 1}, true, {}},
                      MeshCase{"Capsule", PrimitiveType::Capsule, {1, 2, 1}, true, {}},
                      MeshCase{"Cylinder", PrimitiveType::Cylinder, {1, 2, 1}, true, {}},
                      MeshCase{"Plane", PrimitiveType::Plane, {10, 0, 10}, false, {0, 1, 0}},
                      MeshCase{"Quad", PrimitiveType::Quad, {1, 1, 0}, false, {0, 0, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The GL view and projection against the camera's own projection ----

struct ProjectionCase {
    const char* name;
    bool orthographic;
    float fieldOfView;
    Vector3 position;
    Vector3 euler;
};

class SceneProjectionTest : public ::testing::TestWithParam<ProjectionCase> {
protected:
    // The screen size is set through a static call and would otherwise carry over into later
    // tests.
    void TearDown() override { engine::Device::ResetForTesting(); }
    engine::testing::Harness harness;
};

// A point put through the matrices the 3D pass hands to GL lands on the pixel WorldToScreenPoint names.
TEST_P(SceneProjectionTest, ClipSpaceLandsOnTheScreenPoint) {
    const ProjectionCase& c = GetParam();
    // The size fixes the aspect ratio and must be the 540 by 960 that px and py are scaled with
    // below.
    engine::Device::SetScreenSize(540, 960);
    GameObject* go = GameObject::Create("Camera");
    auto* camera = go->AddComponent<Camera>();
    camera->SetOrthographic(c.orthographic);
    camera->SetFieldOfView(c.fieldOfView);
    go->transform()->SetPosition(c.position);
    go->transform()->SetRotation(engine::Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z));
    const engine::Matrix4x4 viewProjection = engine::SceneDrawListBuilder::ViewProjection(*camera);
    // The test points are laid out along the camera's own axes, so the same four offsets lie ahead
    // of it however a case turns it.
    const Vector3 ahead = go->transform()->forward();
    const Vector3 right = go->transform()->right();
    const Vector3 up = go->transform()->up();
    for (const Vector3 offset :
         {Vector3{0, 0, 10}, Vector3{2, 1, 8}, Vector3{-3, -2, 25}, Vector3{1.5f, -4, 5}}) {
        const Vector3 world = c.position + right * offset.x + up * offset.y + ahead * offset.z;
        const engine::Vector4 clip = viewProjection * engine::Vector4(world.x, world.y, world.z, 1.0f);
        // With a perspective camera, w falls to zero or below for points level with it or behind
        // it, and the divisions below would then give a meaningless pixel.
        ASSERT_GT(clip.w, 0.0f);
        // Maps the range -1 to 1 onto the screen's width, so a point straight ahead has 0 here and
        // lands on 0.5 * 540 = 270. The height works the same way and gives 480. Neither is
        // flipped, so both count from the bottom-left corner.
        const float px = (clip.x / clip.w * 0.5f + 0.5f) * 540.0f;
        const float py = (clip.y / clip.w * 0.5f + 0.5f) * 960.0f;
        const Vector3 screen = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(px, screen.x, 0.01f) << "offset " << offset.x << "," << offset.y << "," << offset.z;
        EXPECT_NEAR(py, screen.y, 0.01f) << "offset " << offset.x << "," << offset.y << "," << offset.z;
        // GL keeps only depths between -1 and 1, so a point outside them would be clipped even
        // though its pixel is right.
        EXPECT_GT(clip.z / clip.w, -1.0f);
        EXPECT_LT(clip.z / clip.w, 1.0f);
    }
}

// Each case adds something the one before lacks: no rotation at all, then yaw and pitch, then roll
// as well, and last a projection without perspective.
INSTANTIATE_TEST_SUITE_P(
    Cameras, SceneProjectionTest,
    ::testing::Values(ProjectionCase{"Level", false, 60.0f, {0, 2, -5}, {0, 0, 0}},
                      ProjectionCase{"TurnedAndTilted", false, 40.0f, {3, 4, -8}, {15, -25, 0}},
                      ProjectionCase{"Rolled", false, 75.0f, {0, 1, 0}, {5, 10, 20}},
                      ProjectionCase{"Orthographic", true, 60.0f, {0, 5, -10}, {20, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Figure poses ----

struct PoseCase {
    const char* name;
    FigurePose::Name pose;
    float time;
    // Where the right hand's end (an arm hanging from the shoulder), the right foot and the body's middle
    // end up, relative to where they are at rest: the sign each must have (0: within 5 cm).
    int handY, footZ, bodyX;
};

class FigurePoseTest : public ::testing::TestWithParam<PoseCase> {};

// All three movements are differences from the idle pose at time 0, so the test depends on which
// way a limb goes and not on exact angles or on where the rest pose puts it.
TEST_P(FigurePoseTest, LimbsAndBodyMoveTheWayThePoseSays) {
    const PoseCase& c = GetParam();
    const FigurePose pose = FigurePose::Of(c.pose, c.time);
    const FigurePose rest = FigurePose::Of(FigurePose::Name::Idle, 0.0f);
    // Moves a point by the matrix its part has in the given pose. The identity goes in as the
    // other matrix, so that the pose alone decides where the point ends up.
    const auto end = [](const FigurePose& p, const char* part, Vector3 local) {
        return p.PartMatrix(part, engine::Matrix4x4::Identity()).MultiplyPoint3x4(local);
    };
    const Vector3 handRest = end(rest, "RightArm", {0.32f, 0.9f, 0.0f});
    const Vector3 hand = end(pose, "RightArm", {0.32f, 0.9f, 0.0f}) - handRest;
    const Vector3 foot =
        end(pose, "RightLeg", {0.12f, 0.0f, 0.0f}) - end(rest, "RightLeg", {0.12f, 0.0f, 0.0f});
    const Vector3 body = end(pose, "Torso", {0.0f, 1.2f, 0.0f}) - end(rest, "Torso", {0.0f, 1.2f, 0.0f});
    // Turns a distance into a direction with a dead zone: 0.06 gives 1, -0.3 gives -1, and 0.04 or
    // exactly 0.05 gives 0.
    const auto sign = [](float v) { return v > 0.05f ? 1 : v < -0.05f ? -1 : 0; };
    EXPECT_EQ(sign(hand.y), c.handY) << "hand height " << hand.y;
    EXPECT_EQ(sign(foot.z), c.footZ) << "foot forward " << foot.z;
    EXPECT_EQ(sign(body.x), c.bodyX) << "body side " << body.x;
}

// The two kick rows catch the same pose at different times: at 0.33 the foot is behind its rest
// position, at 1.0 in front of it. The dives differ only in the sign of the body's sideways
// movement.
INSTANTIATE_TEST_SUITE_P(
    Poses, FigurePoseTest,
    ::testing::Values(PoseCase{"IdleStands", FigurePose::Name::Idle, 0.0f, 0, 0, 0},
                      PoseCase{"KickSwingsThrough", FigurePose::Name::Kick, 1.0f, 1, 1, 0},
                      PoseCase{"KickWindsUp", FigurePose::Name::Kick, 0.33f, 1, -1, 0},
                      PoseCase{"RunUpStrides", FigurePose::Name::RunUp, 0.75f, 0, 1, 0},
                      PoseCase{"DiveLeft", FigurePose::Name::DiveLeft, 1.0f, 1, 0, -1},
                      PoseCase{"DiveRight", FigurePose::Name::DiveRight, 1.0f, 1, 0, 1},
                      PoseCase{"JumpRaisesArmsAndTucksLegs", FigurePose::Name::Jump, 0.5f, 1, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct StateCase {
    const char* name;
    const char* state;
    float handX;  // where both hands reach (figure space); 0 with no IK weight
    FigurePose::Name expected;
};

class FigureStateTest : public ::testing::TestWithParam<StateCase> {
protected:
    engine::testing::Harness harness;
};

TEST_P(FigureStateTest, AnimatorStateNamesThePose) {
    const StateCase& c = GetParam();
    // Holds each state that a row plays, and is filled before the animator gets it and is told to
    // play.
    auto controller = std::make_shared<engine::AnimatorController>("Figure");
    for (const char* name : {"Idle", "Kick", "RunUp", "Jump", "Reaction", "Ready"})
        controller->AddState(engine::AnimatorState{name, 1.0f, 1.0f, false, {}});
    GameObject* go = GameObject::Create("Figure");
    // Keeps figure space and world space apart. A hand goal at -2 in figure space lies at 3 in the
    // world, so code that read the world position would take a reach to the left for one to the
    // right.
    go->transform()->SetPosition({5, 0, 20});
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    animator->Play(c.state);
    // A row with 0 sets neither goal nor weight, which is how the reaction without hands is
    // tested. The comparison is exact because the rows give the value as a literal.
    if (c.handX != 0.0f)
        for (auto goal : {engine::AvatarIKGoal::LeftHand, engine::AvatarIKGoal::RightHand}) {
            animator->SetIKPosition(goal, go->transform()->TransformPoint({c.handX, 1.5f, 0.0f}));
            animator->SetIKPositionWeight(goal, 1.0f);
        }
    EXPECT_EQ(FigurePose::NameFor(*animator), c.expected);
}

// The reaction rows show that one state leads to three poses by where the hands reach: -2.0 is a
// dive to the left, 2.5 one to the right, and 0.2 is near enough to the middle to be a jump. The
// hand position is not set for the other states.
INSTANTIATE_TEST_SUITE_P(
    States, FigureStateTest,
    ::testing::Values(StateCase{"Idle", "Idle", 0.0f, FigurePose::Name::Idle},
                      StateCase{"OtherStatesStand", "Ready", 0.0f, FigurePose::Name::Idle},
                      StateCase{"Kick", "Kick", 0.0f, FigurePose::Name::Kick},
                      StateCase{"RunUp", "RunUp", 0.0f, FigurePose::Name::RunUp},
                      StateCase{"Jump", "Jump", 0.0f, FigurePose::Name::Jump},
                      StateCase{"ReactionToTheLeft", "Reaction", -2.0f, FigurePose::Name::DiveLeft},
                      StateCase{"ReactionToTheRight", "Reaction", 2.5f, FigurePose::Name::DiveRight},
                      StateCase{"ReactionInTheMiddleJumps", "Reaction", 0.2f, FigurePose::Name::Jump},
                      StateCase{"ReactionWithoutHandsJumps", "Reaction", 0.0f, FigurePose::Name::Jump}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The draw list ----

class SceneDrawListTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Device::ResetForTesting(); }

    // The mask has one bit for each layer, so 1 << 3 sees layer 3 alone and its complement sees
    // all the others.
    static Camera* AddCamera(const char* name, float depth, int mask) {
        GameObject* go = GameObject::Create(name);
        auto* camera = go->AddComponent<Camera>();
        camera->SetDepth(depth);
        camera->SetCullingMask(mask);
        return camera;
    }
    // Without a parent the object is created with a null parent transform. The colour goes in
    // through the SetColor overload that takes no property name, which matters to the test that
    // sets "_BaseColor" as well.
    static GameObject* AddMesh(const char* name, PrimitiveType type, int layer, engine::Color color,
                               GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
        go->SetLayer(layer);
        go->AddComponent<engine::MeshFilter>(type);
        go->AddComponent<engine::MeshRenderer>()->material().SetColor(color);
        return go;
    }
    engine::testing::Harness harness;
};

TEST_F(SceneDrawListTest, CamerasDrawByDepthWhatTheirMaskSees) {
    engine::Device::SetScreenSize(540, 960);
    // The camera that draws last is created first, so the order of the views can come only from
    // the depths, -1 before 5.
    AddCamera("Top", 5.0f, 1 << 3)->transform()->SetPosition({0, 0, -5});
    AddCamera("Main", -1.0f, ~(1 << 3))->transform()->SetPosition({0, 0, -5});
    AddMesh("Box", PrimitiveType::Cube, 0, engine::Color::Red());
    AddMesh("Marker", PrimitiveType::Quad, 3, engine::Color::Blue());
    // This cube and the next are on layer 0, which the main camera sees. Only the disabled
    // renderer and the inactive object can keep them out of the list.
    GameObject* hidden = AddMesh("Hidden", PrimitiveType::Cube, 0, engine::Color::Green());
    hidden->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    GameObject* off = AddMesh("Off", PrimitiveType::Cube, 0, engine::Color::Green());
    off->SetActive(false);

    // Gets white through the plain colour and yellow through "_BaseColor", so the colour found in
    // the list tells which of the two was used.
    GameObject* based = AddMesh("Based", PrimitiveType::Cube, 3, engine::Color::White());
    based->GetComponent<engine::MeshRenderer>()->material().SetColor("_BaseColor", engine::Color::Yellow());

    const engine::SceneDrawList list = engine::SceneDrawListBuilder().Build();
    ASSERT_EQ(list.views.size(), 2u);
    ASSERT_EQ(list.views[0].meshes.size(), 1u) << "the main camera first, without the marker's layer";
    EXPECT_EQ(list.views[0].meshes[0].mesh, PrimitiveType::Cube);
    EXPECT_EQ(list.views[0].meshes[0].color.r, 1.0f);
    // The marker and this cube are expected in the order they were created, so swapping their
    // creation above would break the next two checks.
    ASSERT_EQ(list.views[1].meshes.size(), 2u);
    EXPECT_EQ(list.views[1].meshes[0].mesh, PrimitiveType::Quad);
    EXPECT_EQ(list.views[1].meshes[1].color, engine::Color::Yellow()) << "a base colour wins over _Color";
    EXPECT_EQ(list.views[1].arena, nullptr) << "the arena draws for cameras that see the default layer";
    EXPECT_NE(list.views[0].arena, nullptr);
}

TEST_F(SceneDrawListTest, LinesBecomeStripsFacingTheCameraAsWideAsTheirWidth) {
    engine::Device::SetScreenSize(540, 960);
    Camera* camera = AddCamera("Main", 0.0f, engine::LayerMask::Everything);
    // The camera keeps its default rotation and looks along +z at a line that runs along x. The
    // strip's width must therefore go along y, and all its corners stay at z = 0.
    camera->transform()->SetPosition({0, 0, -10});
    GameObject* go = GameObject::Create("Stroke");
    auto* line = go->AddComponent<engine::LineRenderer>();
    // Three points make two segments, and each becomes a quad of two triangles: 2 * 2 * 3 = 12
    // vertices.
    line->SetPositions({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}});
    line->SetWidthMultiplier(0.2f);
    const engine::SceneDrawList list = engine::SceneDrawListBuilder().Build();
    ASSERT_EQ(list.views.size(), 1u);
    const std::vector<engine::SceneFlatVertex>& flats = list.views[0].flats;
    ASSERT_EQ(flats.size(), 12u) << "two quads of two triangles";
    // The absolute value accepts both edges of the strip: a width of 0.2 puts them at y = 0.1 and
    // y = -0.1.
    for (const engine::SceneFlatVertex& v : flats) {
        EXPECT_NEAR(std::fabs(v.position.y), 0.1f, 1e-5f) << "half the width either side, across the view";
        EXPECT_NEAR(v.position.z, 0.0f, 1e-5f) << "facing the camera";
    }
}

TEST_F(SceneDrawListTest, SkinnedPartsArePosedAndTaggedSpheresBanded) {
    engine::Device::SetScreenSize(540, 960);
    AddCamera("Main", 0.0f, engine::LayerMask::Everything)->transform()->SetPosition({0, 1, -8});
    auto controller = std::make_shared<engine::AnimatorController>("Figure");
    // The first height is measured before any call to Play, so it is the one for the state the
    // animator starts in.
    controller->AddState(engine::AnimatorState{"Idle", 1.0f, 1.0f, true, {}})
        .AddState(engine::AnimatorState{"Jump", 1.0f, 1.0f, false, {}});
    GameObject* figure = GameObject::Create("Figure");
    auto* animator = figure->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    // Carries one of the part names that the pose tests ask matrices for, and rests at the height
    // of 1.2 that the first measurement expects.
    GameObject* torso = GameObject::Create("Torso", figure->transform());
    torso->transform()->SetLocalPosition({0, 1.2f, 0});
    torso->AddComponent<engine::MeshFilter>(PrimitiveType::Capsule);
    torso->AddComponent<engine::SkinnedMeshRenderer>();
    GameObject* ball = GameObject::Create("Ball");
    // The tag is on the parent while the renderer sits on the untagged child, so the band appears
    // only if the builder looks further than the drawn object itself.
    ball->SetTag("Ball");
    GameObject* model = GameObject::Create("Model", ball->transform());
    model->AddComponent<engine::MeshRenderer>();  // no filter: the stand-in's sphere

    engine::ArenaPalette palette;
    palette.bandTags = {"Ball"};
    // Only the ball is named here, yet the figure gets a shadow as well. The vertex count at the
    // end stands for both: 2 shadows * 16 triangles * 3 corners = 96.
    palette.shadowTags = {"Ball"};
    const engine::SceneDrawListBuilder builder(palette);
    // Builds a new list on each call, so the height follows the animator's state at that moment.
    // The element m13 is the vertical part of the matrix's translation. With no capsule in the
    // list the result is -1, which fails both height checks.
    const auto torsoHeight = [&] {
        const engine::SceneDrawList list = builder.Build();
        for (const engine::SceneMesh& mesh : list.views[0].meshes)
            if (mesh.mesh == PrimitiveType::Capsule) return mesh.model.m13;
        return -1.0f;
    };
    EXPECT_NEAR(torsoHeight(), 1.2f, 1e-4f);
    animator->Play("Jump", 0.5f);
    EXPECT_GT(torsoHeight(), 1.5f) << "the jump lifts the body";
    // The pose goes into the listed matrix only. If it were written back to the transform, the
    // next build would start from the lifted position.
    EXPECT_NEAR(torso->transform()->position().y, 1.2f, 1e-6f) << "the object itself stays";

    const engine::SceneDrawList list = builder.Build();
    int banded = 0;
    for (const engine::SceneMesh& mesh : list.views[0].meshes)
        if (mesh.mesh == PrimitiveType::Sphere && mesh.band > 0.0f) ++banded;
    EXPECT_EQ(banded, 1);
    // Two round shadows, the figure's and the ball's, on the ground.
    EXPECT_EQ(list.views[0].flats.size(), 2u * 16u * 3u);
}

// What lies wholly outside a camera's view is left out of its list; what crosses an edge of it stays.
TEST_F(SceneDrawListTest, MeshesOutsideTheViewAreLeftOut) {
    engine::Device::SetScreenSize(540, 960);
    Camera* camera = AddCamera("Main", 0.0f, engine::LayerMask::Everything);
    camera->transform()->SetPosition({0, 1, -10});
    // The cube on the left edge is the close case. Its centre at -3.6 is outside the half width of
    // 10 * tan(30°) * 540 / 960 = 3.25, but it reaches in to -3.1 and so must stay. A test of
    // centres alone would drop it. The one above the top has its lower side 6.5 over the camera's
    // height, beyond the 5.8 that are visible there.
    struct Placed {
        const char* name;
        Vector3 at;
        bool shown;
    };
    // The camera looks along +z with a 60 degree vertical view: 5.8 m either side at 10 m, 3.3 m across.
    const Placed placed[] = {{"Ahead", {0, 1, 0}, true},        {"Behind", {0, 1, -12}, false},
                             {"FarLeft", {-20, 1, 0}, false},   {"OnTheLeftEdge", {-3.6f, 1, 0}, true},
                             {"AboveTheTop", {0, 8, 0}, false}, {"BeyondTheFarPlane", {0, 1, 2000}, false}};
    for (const Placed& p : placed)
        AddMesh(p.name, PrimitiveType::Cube, 0, engine::Color::Red())->transform()->SetPosition(p.at);
    const engine::SceneDrawList list = engine::SceneDrawListBuilder().Build();
    ASSERT_EQ(list.views.size(), 1u);
    for (const Placed& p : placed) {
        // Listed meshes are matched by the translation in their matrix, which works because no two
        // objects stand at the same place. A new row needs a position of its own.
        const Vector3 at = GameObject::Find(p.name)->transform()->position();
        const bool listed = std::any_of(
            list.views[0].meshes.begin(), list.views[0].meshes.end(), [&](const engine::SceneMesh& m) {
                return (Vector3(m.model.m03, m.model.m13, m.model.m23) - at).magnitude() < 1e-4f;
            });
        EXPECT_EQ(listed, p.shown) << p.name;
    }
}

// The arena's ground and net are made once and handed out again while the goal and the look stay; a moved
// goal makes them anew. A camera looking away from the pitch gets none.
TEST_F(SceneDrawListTest, TheArenaIsMadeOnceWhileTheGoalStays) {
    engine::Device::SetScreenSize(540, 960);
    Camera* main = AddCamera("Main", 0.0f, engine::LayerMask::Everything);
    main->transform()->SetPosition({0, 2, -5});
    Camera* below = AddCamera("Below", 1.0f, engine::LayerMask::Everything);
    // A small orthographic view that ends 10 units ahead, placed 100 units down, stays clear of
    // the ground above it. This camera has the same mask as the main one, so it can lose the arena
    // only by what its view covers.
    below->SetOrthographic(true);
    below->SetOrthographicSize(2.0f);
    below->SetFarClipPlane(10.0f);
    below->transform()->SetPosition({0, -100, 0});
    GameObject* goal = test_support::MakeArenaGoal({0, 0, 20});

    engine::ArenaPalette palette;
    palette.frameTag = "Gates";
    palette.netTag = "Net";
    // One builder serves all the builds in this test, since the checks ask whether a later build
    // hands out what an earlier one made.
    const engine::SceneDrawListBuilder builder(palette);
    // This list stays in scope to the end because its arena is read again after the goal has
    // moved.
    const engine::SceneDrawList first = builder.Build();
    ASSERT_EQ(first.views.size(), 2u);
    ASSERT_NE(first.views[0].arena, nullptr);
    EXPECT_EQ(first.views[1].arena, nullptr) << "the camera below the pitch sees none of it";
    const engine::SceneStaticFlats& arena = *first.views[0].arena;
    // Ground and net share one vertex list, with the ground in the first groundCount entries. A
    // total above that count therefore means that net vertices follow.
    EXPECT_GT(arena.groundCount, 0u);
    EXPECT_GT(arena.vertices.size(), arena.groundCount) << "the net follows the ground";
    EXPECT_TRUE(arena.groundOpaque);
    // A vertex outside the bounds could be in view while the bounds are not, so they must enclose
    // ground and net alike.
    for (const engine::SceneFlatVertex& v : arena.vertices) ASSERT_TRUE(arena.bounds.Contains(v.position));

    EXPECT_EQ(builder.Build().views[0].arena, first.views[0].arena) << "the same arena while nothing moved";
    // Moves the goal 2 units further away, from z = 20 to z = 22, so the new arena must also reach
    // further along z than the old one.
    goal->transform()->SetPosition({0, 0, 22});
    const engine::SceneDrawList moved = builder.Build();
    ASSERT_NE(moved.views[0].arena, nullptr);
    EXPECT_NE(moved.views[0].arena, first.views[0].arena);
    EXPECT_GT(moved.views[0].arena->bounds.max().z, arena.bounds.max().z) << "made from the moved goal";
}

// ---- Palettes ----

TEST(ArenaPaletteTest, LooksByArenaIdWithTheDefaultForOthers) {
    std::string error;
    const auto palette = engine::ArenaPalette::Parse(
        R"({"defaultArena": "B", "frameTag": "Gates", "shadowTags": ["Ball"], "lightDirection": [0, -2, 0],
            "arenas": {"A": {"grass": "#ff0000"}, "B": {"grass": "#0000ff"}}})",
        &error);
    ASSERT_TRUE(palette) << error;
    // The ids are candidates: "Menu" matches no arena and is passed over, and "A" gives red. With
    // "Menu" alone nothing matches, and the default arena "B" gives blue.
    EXPECT_EQ(palette->LookFor({"Menu", "A"}).grass, engine::Color::Red());
    EXPECT_EQ(palette->LookFor({"Menu"}).grass, engine::Color::Blue());
    // The direction is scaled to length 1 when parsed, so (0, -2, 0) comes out as (0, -1, 0).
    EXPECT_NEAR(palette->lightDirection.y, -1.0f, 1e-6f);
    EXPECT_EQ(engine::ArenaPalette{}.LookFor({"A"}).id, "") << "no palette: the built-in look";
}

struct BadPaletteCase {
    const char* name;
    const char* json;
};

class BadArenaPaletteTest : public ::testing::TestWithParam<BadPaletteCase> {};

// A refusal has two sides, an empty result and a message, and a caller that prints the message
// relies on both.
TEST_P(BadArenaPaletteTest, IsRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(engine::ArenaPalette::Parse(GetParam().json, &error));
    EXPECT_FALSE(error.empty());
}

// The rows go from text that is no JSON at all to values of the wrong kind. A light direction of
// zero length is refused because it can't be scaled to length 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadArenaPaletteTest,
    ::testing::Values(BadPaletteCase{"NotJson", "{"}, BadPaletteCase{"NoArenas", R"({"defaultArena": "A"})"},
                      BadPaletteCase{"BadColour", R"({"arenas": {"A": {"grass": "green-ish"}}})"},
                      BadPaletteCase{"NoLightDirection", R"({"lightDirection": [0, 0, 0], "arenas": {}})"},
                      BadPaletteCase{"TagsNotTexts", R"({"shadowTags": [1], "arenas": {}})"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
