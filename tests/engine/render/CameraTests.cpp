/*
 * Tests the camera by itself: how points go from the world to the screen and back, what the lens
 * accepts, which objects it draws and which camera counts as the main one. Expected pixels are
 * worked out by hand for a portrait screen of 1080 x 1920, with the origin at the bottom left and
 * the depth in world units as the third value. Most checks read the camera right after a setter,
 * with no frame in between. Layer masks and texture scales are covered here too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/math/MathAsserts.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/testing/Harness.h"

using namespace engine;
using mathtest::Near;

namespace {

// The screen size is shared state outside the camera. It is set for each test and put back
// afterwards, or the size set in one test would reach the next.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Device::SetScreenSize(1080, 1920); }
    void TearDown() override { Device::ResetForTesting(); }

    // The camera gets no tag, so it does not count as the main camera until a test tags it.
    Camera* MakeCamera(Vector3 position = Vector3::Zero(), Quaternion rotation = Quaternion::Identity()) {
        GameObject* go = GameObject::Create("camera");
        go->transform()->SetPositionAndRotation(position, rotation);
        return go->AddComponent<Camera>();
    }

    engine::testing::Harness harness;
};

// The camera is 10 m in front of the plane z = 0. With 60 degrees the view there reaches 5.77 m up
// and 3.25 m sideways from the centre. At 20 m the same sideways step covers half as many pixels:
// 540 + 270 = 810.
TEST_F(CameraTest, WorldToScreenPointProjectsThroughTheLens) {
    Camera* camera = MakeCamera({0, 1, -10});
    // Rests on a new camera having a vertical field of view of 60 degrees; the test does not set
    // it.
    const float halfHeight = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);  // 60 degrees vertical
    const float halfWidth = halfHeight * 1080.0f / 1920.0f;
    struct Case {
        const char* name;
        Vector3 world, screen;
    };
    for (const Case& c : {Case{"centre", {0, 1, 0}, {540, 960, 10}},
                          Case{"top edge", {0, 1 + halfHeight, 0}, {540, 1920, 10}},
                          Case{"right edge", {halfWidth, 1, 0}, {1080, 960, 10}},
                          Case{"bottom-left corner", {-halfWidth, 1 - halfHeight, 0}, {0, 0, 10}},
                          Case{"twice as far", {halfWidth, 1, 10}, {810, 960, 20}}}) {
        EXPECT_TRUE(Near(camera->WorldToScreenPoint(c.world), c.screen, 0.05f)) << c.name;
    }
    // The point is 10 m behind the camera. Its x and y mean nothing there, so callers have to look
    // at the sign of the depth.
    EXPECT_LT(camera->WorldToScreenPoint({0, 1, -20}).z, 0.0f) << "behind the camera: negative depth";

    // Turned to face +x, the camera sees that axis in the middle.
    camera->transform()->SetPositionAndRotation(Vector3::Zero(), Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({5, 0, 0}), {540, 960, 5}, 0.05f));
    // Guards against a mirrored image, which the centred point above could not show.
    EXPECT_GT(camera->WorldToScreenPoint({5, 0, -1}).x, 540.0f) << "-z is on the right when facing +x";
}

// The camera is moved, pitched and turned so that no axis lines up with the world's, where a
// swapped sign or axis could go unseen.
TEST_F(CameraTest, ScreenPointRaysAndWorldPointsInvertTheProjection) {
    Camera* camera = MakeCamera({2, 3, -8}, Quaternion::Euler(10, 20, 0));
    camera->SetFieldOfView(40.0f);
    for (Vector3 world : {Vector3(2, 3, 5), Vector3(-1, 0, 4), Vector3(6, 5, 12)}) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        EXPECT_TRUE(Near(camera->ScreenToWorldPoint(screen), world, 1e-3f));
        const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
        const Vector3 toWorld = world - ray.origin();
        // The direction has length one, so the size of the cross product is the distance of the
        // point from the ray's line.
        EXPECT_TRUE(Near(Vector3::Cross(ray.direction(), toWorld), Vector3::Zero(), 2e-3f))
            << "the ray hits it";
        // The cross product is also zero for a ray pointing the opposite way; the dot product
        // rules that out.
        EXPECT_GT(Vector3::Dot(ray.direction(), toWorld), 0.0f);
        // The ray starts on the near plane.
        const Vector3 fromCamera = ray.origin() - camera->transform()->position();
        // Measured along the view direction, not along the ray, since only that is the same for
        // every pixel.
        EXPECT_NEAR(Vector3::Dot(fromCamera, camera->transform()->forward()), camera->nearClipPlane(), 1e-4f);
        // The drawing matrices agree with the projection.
        const Vector4 clip = camera->projectionMatrix() *
                             (camera->worldToCameraMatrix() * Vector4(world.x, world.y, world.z, 1.0f));
        // Dividing by w gives -1 to 1 across the view, the next step 0 to 1, and the screen size
        // turns that into pixels.
        EXPECT_NEAR((clip.x / clip.w * 0.5f + 0.5f) * 1080.0f, screen.x, 0.05f);
        EXPECT_NEAR((clip.y / clip.w * 0.5f + 0.5f) * 1920.0f, screen.y, 0.05f);
    }
}

// The aspect is not fixed when the camera is made: it follows the screen, then the target texture,
// and a value set by hand overrides both until it is reset.
TEST_F(CameraTest, AspectAndPixelSizeFollowTheScreenOrTheTargetTexture) {
    Camera* camera = MakeCamera();
    EXPECT_FLOAT_EQ(camera->aspect(), 1080.0f / 1920.0f);
    Device::SetScreenSize(960, 540);
    EXPECT_FLOAT_EQ(camera->aspect(), 960.0f / 540.0f) << "a resize reaches the camera";

    auto portrait = std::make_shared<RenderTexture>(256, 512, 24);
    camera->SetTargetTexture(portrait);
    EXPECT_EQ(camera->pixelWidth(), 256);
    EXPECT_EQ(camera->pixelHeight(), 512);
    EXPECT_FLOAT_EQ(camera->aspect(), 0.5f);
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({0, 0, 3}), {128, 256, 3}, 0.01f));

    camera->SetAspect(2.0f);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    // Goes back to the texture's 256 / 512 and not to the screen's 960 / 540, as the texture is
    // still set.
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->aspect(), 0.5f);
}

// Setters correct a bad value and do not refuse it. The field of view stops at 179, the near plane
// stays above zero, and the far plane stays beyond the near plane whichever of the two is set.
TEST_F(CameraTest, LensValuesStayUsable) {
    Camera* camera = MakeCamera();
    camera->SetFieldOfView(500.0f);
    EXPECT_EQ(camera->fieldOfView(), 179.0f);
    camera->SetNearClipPlane(-1.0f);
    EXPECT_GT(camera->nearClipPlane(), 0.0f);
    camera->SetNearClipPlane(2000.0f);
    EXPECT_GT(camera->farClipPlane(), camera->nearClipPlane()) << "the far plane moves out of the way";
    // The near plane is still at 2000 here, so a far plane of 1 cannot be taken as given.
    camera->SetFarClipPlane(1.0f);
    EXPECT_GT(camera->farClipPlane(), camera->nearClipPlane());
}

TEST_F(CameraTest, CullingMaskByNamedLayerAndCountedRenders) {
    LayerMask::SetLayerName(9, "LoadingCharacters");
    Camera* camera = MakeCamera();
    GameObject* character = GameObject::Create("character");
    character->SetLayer(LayerMask::NameToLayer("LoadingCharacters"));
    // This object keeps the layer it was created with, so a mask of the named layer alone leaves
    // it out.
    GameObject* pitch = GameObject::Create("pitch");
    EXPECT_TRUE(camera->Sees(*character));
    EXPECT_TRUE(camera->Sees(*pitch)) << "a new camera draws everything";

    camera->SetCullingMask(LayerMask::GetMask({"LoadingCharacters"}));
    EXPECT_TRUE(camera->Sees(*character));
    EXPECT_FALSE(camera->Sees(*pitch));

    // A camera that is switched off is not rendered by the frames, so the three steps add nothing
    // and the count of 1 comes from the call by hand.
    camera->SetEnabled(false);
    harness.StepFrames(3);
    camera->Render();
    EXPECT_EQ(camera->renderCount(), 1);
    EXPECT_EQ(camera->lastRenderFrame(), harness.runtime().frameCount());
}

// The untagged camera is made first, so being first is not enough without the tag. Switching off
// the first tagged one passes the role on.
TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedSo) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera();
    Camera* first = MakeCamera();
    first->gameObject()->SetTag(Camera::MainCameraTag);
    Camera* second = MakeCamera();
    second->gameObject()->SetTag(Camera::MainCameraTag);
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    // The list holds enabled cameras in the order they were made, tagged or not.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{untagged, second}));
}

// Layers run from 0 to 31. Lookups never fail hard: an unknown name gives -1, an index out of
// range an empty name. Naming a layer is strict and throws.
TEST(LayerMaskTest, NamesIndicesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    LayerMask::SetLayerName(10, "Walls");
    LayerMask::SetLayerName(10, "Walls");  // the same name again is fine
    EXPECT_EQ(LayerMask::NameToLayer("Walls"), 10);
    // The unknown name is left out. Shifting by its index of -1 would be undefined, so the mask
    // must skip it: 1 + 1024 remain.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Walls", "NoSuchLayer"}), (1 << 0) | (1 << 10));
    EXPECT_TRUE(LayerMask::Contains(LayerMask::Everything, 31));
    EXPECT_FALSE(LayerMask::Contains(1 << 10, 9));
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // Three separate rules: some layers are reserved, a name belongs to one layer, and a layer
    // that has a name keeps it.
    EXPECT_THROW(LayerMask::SetLayerName(3, "Mine"), std::invalid_argument) << "not a user layer";
    EXPECT_THROW(LayerMask::SetLayerName(11, "Walls"), std::invalid_argument) << "name taken";
    EXPECT_THROW(LayerMask::SetLayerName(10, "Other"), std::invalid_argument) << "layer named already";
}

TEST(MaterialTextureTest, MainTextureScaleStartsAtOneAndTravelsWithCopies) {
    engine::testing::Harness harness;
    auto* renderer = GameObject::Create("banner")->AddComponent<MeshRenderer>();
    EXPECT_TRUE(Near(renderer->sharedMaterial()->mainTextureScale(), Vector2::One()));
    // The shared material is changed before the renderer is first asked for its own, so the copy
    // made then has to carry the scale over.
    renderer->sharedMaterial()->SetMainTextureScale({3.5f, 1.0f});
    EXPECT_TRUE(Near(renderer->material().mainTextureScale(), {3.5f, 1.0f})) << "the own copy keeps it";
    // Scales are kept per texture name. Reading the value back through a second call also shows
    // that the renderer keeps one own copy and does not make a new one each time.
    renderer->material().SetTextureScale("_DetailTex", {2, 2});
    EXPECT_TRUE(Near(renderer->material().GetTextureScale("_DetailTex"), {2, 2}));
}

// The size is half the height, so 4 means 240 pixels per metre here. The left edge is 2.25 m from
// the centre, at x = 1 - 2.25 = -1.25, and the top edge is at y = 6 both 1 m and 100 m away.
TEST_F(CameraTest, AnOrthographicViewIsTheSameSizeAtEveryDistance) {
    Camera* camera = MakeCamera({1, 2, -10});
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(4.0f);  // 8 m high, 4.5 m wide on a 1080 x 1920 screen
    struct Case {
        const char* name;
        Vector3 world, screen;
    };
    for (const Case& c :
         {Case{"centre", {1, 2, 0}, {540, 960, 10}}, Case{"top edge, near", {1, 6, -9}, {540, 1920, 1}},
          Case{"top edge, far", {1, 6, 90}, {540, 1920, 100}},
          Case{"left edge", {-1.25f, 2, 0}, {0, 960, 10}},
          Case{"on the camera's plane", {1, 2, -10}, {540, 960, 0}}}) {
        EXPECT_TRUE(Near(camera->WorldToScreenPoint(c.world), c.screen, 0.05f)) << c.name;
    }
    // A screen point at depth 0 lies on the camera's own plane, and the ray runs straight ahead.
    EXPECT_TRUE(Near(camera->ScreenToWorldPoint({1080, 0, 0}), {3.25f, -2, -10}, 1e-3f));
    // A quarter of the width is 1.125 m left of the centre, x = -0.125, and three quarters of the
    // height is 2 m above it, y = 4. The start shifts with the pixel while the direction stays the
    // same.
    const Ray ray = camera->ScreenPointToRay({270, 1440});
    EXPECT_TRUE(Near(ray.direction(), Vector3::Forward(), 1e-5f));
    EXPECT_TRUE(Near(ray.origin(), {-0.125f, 4, -10 + camera->nearClipPlane()}, 1e-3f));
    const Matrix4x4 projection = camera->projectionMatrix();
    EXPECT_NEAR(projection.m11, 0.25f, 1e-6f) << "1 / orthographic size";
    // This entry would carry the depth into w. At zero, w does not depend on the distance.
    EXPECT_NEAR(projection.m32, 0.0f, 1e-6f) << "no perspective divide";
    camera->SetOrthographicSize(-1.0f);
    EXPECT_GT(camera->orthographicSize(), 0.0f);
}

}  // namespace
