/*
 * Checks the 3D pass by reading pixels back from a real window. One test compares drawn markers
 * with the camera's own projection; the other follows a picture from a camera into a texture and
 * on into a raw image on a canvas. Both get their frames from the base fixture's Draw(), which
 * pumps events, steps the harness and reads the frame back. Pixel rows count from the bottom, so a
 * larger y is higher on screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/window/WindowTestSupport.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "support/UiBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using window_test::Near;
using window_test::PixelAt;
using window_test::ToRgb;

using window_test::ContextCase;

// The 3D pass in a real window, on both kinds of context.
class WindowScenePassTest : public window_test::ContextWindowTest {
protected:
    // The raw image test divides by this width as 300.0f, so the two numbers must change together.
    WindowScenePassTest() : ContextWindowTest(300, 400) {}

    static engine::Camera* AddCamera(const char* name, Vector3 at, Vector3 euler, Color background) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->transform()->SetRotation(engine::Quaternion::Euler(euler.x, euler.y, euler.z));
        auto* camera = go->AddComponent<engine::Camera>();
        camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(background);
        // The mask has one bit per layer: 1 << 5 pairs with the SetLayer(5) calls in the tests,
        // and an object left on another layer would be missing from the picture.
        camera->SetCullingMask(1 << 5);  // no arena: only what the test puts on its layer
        return camera;
    }
};

// Small unlit markers at points around a turned camera land on the pixels WorldToScreenPoint names.
TEST_P(WindowScenePassTest, ADrawnPointLandsOnThePixelTheCameraNames) {
    engine::Camera* camera = AddCamera("Camera", {1, 2, -6}, {10, 15, 0}, Color::Blue());
    // Right, up and ahead of the camera.
    const engine::Transform* eye = camera->transform();
    std::vector<Vector3> points;
    // Each offset is in the camera's own axes: {1, 0.8, 6} is 1 to the right, 0.8 up and 6 ahead.
    // Every z is positive, which keeps the points in front of the camera.
    for (const Vector3 o :
         {Vector3{0, 0, 5}, Vector3{1, 0.8f, 6}, Vector3{-1.2f, -1, 7}, Vector3{0.6f, -1.5f, 4}})
        points.push_back(eye->position() + eye->right() * o.x + eye->up() * o.y + eye->forward() * o.z);
    for (const Vector3& p : points) {
        GameObject* marker = GameObject::Create("Marker");
        marker->SetLayer(5);
        marker->transform()->SetPosition(p);
        // Sharing the camera's rotation keeps the flat sprite parallel to the view, so it isn't
        // narrowed by being seen at an angle.
        marker->transform()->SetRotation(camera->transform()->rotation());
        // The size is bounded both ways: a marker has to cover the pixel its centre falls in, yet
        // end before the pixel 6 to the right and 6 up, which must still be background.
        marker->transform()->SetLocalScale({0.1f, 0.1f, 0.1f});
        marker->AddComponent<engine::SpriteRenderer>()->SetColor(Color::Red());
    }
    const engine::Picture frame = Draw();
    for (const Vector3& p : points) {
        const Vector3 screen = camera->WorldToScreenPoint(p);
        const int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
        ASSERT_TRUE(x > 4 && y > 4 && x < frame.width - 4 && y < frame.height - 4) << "off screen";
        EXPECT_TRUE(Near(PixelAt(frame, x, y), ToRgb(Color::Red()))) << "at " << x << "," << y;
        EXPECT_TRUE(Near(PixelAt(frame, x + 6, y + 6), ToRgb(Color::Blue()))) << "beside " << x << "," << y;
    }
}

// A camera with a target texture draws off screen, and a raw image naming the texture shows it.
TEST_P(WindowScenePassTest, ARenderTextureShowsInTheRawImageThatNamesIt) {
    engine::Camera* portrait = AddCamera("Portrait", {0, 0, -3}, {0, 0, 0}, Color::Green());
    auto texture = std::make_shared<engine::RenderTexture>(64, 64, 24);
    // The raw image finds the texture by this string alone, so it must match the one passed to
    // SetTexture below.
    texture->SetName("PortraitTexture");
    portrait->SetTargetTexture(texture);
    // The top half of its picture is a red quad.
    GameObject* quad = GameObject::Create("Quad");
    quad->SetLayer(5);
    // Centred at 1.5 and 3 high, a one-unit sprite spans y 0 to 3. Its lower edge is level with
    // the camera, which puts it across the middle of the picture.
    quad->transform()->SetPosition({0, 1.5f, 0});
    quad->transform()->SetLocalScale({10, 3, 1});
    quad->AddComponent<engine::SpriteRenderer>()->SetColor(Color::Red());

    // Drawable pixels per window unit: 600 drawable pixels would give k = 2, and the 200-unit
    // image would then cover 400 pixels.
    const float k = static_cast<float>(front->window().drawableWidth()) / 300.0f;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>()->SetScaleFactor(k);
    GameObject* image = test_support::Element("Image", canvas->transform());
    engine::RectTransform::Ensure(image)->SetSizeDelta({200, 200});
    image->AddComponent<engine::RawImage>()->SetTexture("PortraitTexture", {64, 64});

    // This frame is thrown away. By the next one the texture has been rendered at least once,
    // whichever of camera and canvas is drawn first.
    Draw();
    const engine::Picture frame = Draw();
    const engine::Rect r = window_test::ScreenRect(image);
    const int x = static_cast<int>(r.center().x);
    // Ten pixels inside the top edge, and below ten inside the bottom one: a texture shown upside
    // down would swap the two colours and fail both.
    EXPECT_TRUE(Near(PixelAt(frame, x, static_cast<int>(r.yMax() - 10)), ToRgb(Color::Red()), 6))
        << "top half";
    EXPECT_TRUE(Near(PixelAt(frame, x, static_cast<int>(r.yMin() + 10)), ToRgb(Color::Green()), 6))
        << "bottom half";
    // The lower half of the portrait is plain background, so a camera that also drew to the window
    // would turn this corner green.
    EXPECT_FALSE(Near(PixelAt(frame, 2, 2), ToRgb(Color::Green()), 6)) << "the portrait stays off the screen";
}

// The flag goes into the window options in SetUp. The name becomes the test's suffix, so it must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Contexts, WindowScenePassTest,
                         ::testing::Values(ContextCase{"OpenGL", false}, ContextCase{"OpenGLES", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
