#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "desktop/window/WindowTestSupport.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/ArenaGoal.h"
#include "support/UiBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using window_test::ContextCase;
using window_test::Near;
using window_test::PixelAt;
using window_test::Rgb;
using window_test::ToRgb;

// How the renderer saves work without changing the picture, on both kinds of context: frames at rest are not
// drawn again, UI batches keep the order of what overlaps, meshes are drawn by shape in one call each, and
// the arena is uploaded once.
class WindowDrawingTest : public window_test::ContextWindowTest {
protected:
    WindowDrawingTest() : ContextWindowTest(300, 400) {}

    // A canvas of 300 x 400 units over the window.
    GameObject* MakeCanvas() {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>()->SetScaleFactor(
            static_cast<float>(front->window().drawableWidth()) / 300.0f);
        return canvas;
    }
    static engine::Image* Box(const char* name, GameObject* parent, engine::Vector2 size, engine::Vector2 at,
                              Color color, const char* sprite = nullptr) {
        GameObject* go = test_support::Element(name, parent->transform());
        engine::RectTransform::Ensure(go)->SetSizeDelta(size);
        engine::RectTransform::Ensure(go)->SetAnchoredPosition(at);
        auto* image = go->AddComponent<engine::Image>();
        image->SetColor(color);
        if (sprite) image->SetSprite({sprite, 64, 64});
        return image;
    }
    static Rgb At(const engine::Picture& frame, GameObject* go) {
        const engine::Rect r = window_test::ScreenRect(go);
        return PixelAt(frame, static_cast<int>(r.center().x), static_cast<int>(r.center().y));
    }
    // The strongest channel of a lit surface: 0 red, 1 green, 2 blue.
    static int Hue(Rgb p) { return p.r >= p.g && p.r >= p.b ? 0 : p.g >= p.b ? 1 : 2; }
    engine::Camera* AddCamera(Vector3 at) {
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPosition(at);
        auto* camera = go->AddComponent<engine::Camera>();
        camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(Color::Black());
        return camera;
    }
    static GameObject* AddMesh(const char* name, engine::PrimitiveType type, Vector3 at, Color color) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(5);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::MeshFilter>(type);
        go->AddComponent<engine::MeshRenderer>()->material().SetColor(color);
        return go;
    }
};

// A frame that would draw the picture already on screen is not drawn again, and reads back the same; the
// first change is drawn at once.
TEST_P(WindowDrawingTest, AFrameAtRestIsNotDrawnAgainAndAChangeIsDrawnAtOnce) {
    GameObject* canvas = MakeCanvas();
    Box("Back", canvas, {300, 400}, {}, Color::Blue());
    engine::Image* square = Box("Square", canvas, {80, 80}, {}, Color::Red());
    Draw();
    const engine::Picture second = Draw();
    const long long calls = front->drawCallsIssued();
    const int reused = front->framesReused();
    const engine::Picture third = Draw();
    EXPECT_EQ(front->framesReused(), reused + 1);
    EXPECT_EQ(front->drawCallsIssued(), calls) << "nothing drawn for a frame at rest";
    EXPECT_EQ(third.rgba, second.rgba) << "the frame reads back as the picture on screen";

    square->SetColor(Color::Green());
    const engine::Picture changed = Draw();
    EXPECT_EQ(front->framesReused(), reused + 1) << "a changed frame is drawn";
    EXPECT_TRUE(Near(At(changed, square->gameObject()), ToRgb(Color::Green())));
    // Turned off, every frame is drawn.
    front->SetReusingFrames(false);
    Draw();
    Draw();
    EXPECT_EQ(front->framesReused(), reused + 1);
}

// Commands of one texture join one batch when nothing drawn between them overlaps; a command over one of
// another texture stays over it.
TEST_P(WindowDrawingTest, UiBatchesJoinAcrossGapsButKeepWhatOverlapsInOrder) {
    GameObject* canvas = MakeCanvas();
    Box("Back", canvas, {300, 400}, {}, Color::Black());
    // A row of tiles, textured and flat in turn, apart from each other.
    for (int i = 0; i < 6; ++i)
        Box("Tile", canvas, {30, 30}, {-100.0f + 40.0f * i, 150}, Color::White(),
            i % 2 ? nullptr : "ui/button");
    front->SetReusingFrames(false);
    Draw();
    const long long before = front->drawCallsIssued();
    Draw();
    EXPECT_EQ(front->drawCallsIssued() - before, 2) << "the flat tiles with the backdrop, the textured ones";

    // Textured, flat over it, textured again over the flat one: each over the one before.
    Box("First", canvas, {120, 120}, {-40, -60}, Color::Red(), "ui/button");
    engine::Image* middle = Box("Middle", canvas, {120, 120}, {0, -80}, Color::Green());
    engine::Image* last = Box("Last", canvas, {120, 120}, {40, -100}, Color::Blue(), "ui/button");
    const engine::Picture frame = Draw();
    const engine::Rect m = window_test::ScreenRect(middle->gameObject());
    const engine::Rect l = window_test::ScreenRect(last->gameObject());
    // Inside the middle one and the last one, away from the last one's rounded corners.
    const int x = static_cast<int>((l.xMin() + m.xMax()) / 2.0f),
              y = static_cast<int>((l.yMax() + m.yMin()) / 2.0f);
    EXPECT_TRUE(Near(PixelAt(frame, x, y), ToRgb(Color::Blue()), 6)) << "the last one under the middle one";
    EXPECT_TRUE(Near(PixelAt(frame, static_cast<int>(m.xMin()) + 6, static_cast<int>(m.yMax()) - 6),
                     ToRgb(Color::Green()), 6))
        << "the middle one under the first one";
}

// Meshes of several shapes, opaque and translucent, come out in their colours where the camera puts them, at
// the window's own size and through the smaller off-screen target of a lower render scale.
TEST_P(WindowDrawingTest, MeshesDrawByShapeInTheirColoursAtEveryRenderScale) {
    engine::Camera* camera = AddCamera({0, 0, -6});
    camera->SetCullingMask(1 << 5);
    GameObject* cube = AddMesh("Cube", engine::PrimitiveType::Cube, {-1.2f, 1.2f, 0}, Color::Red());
    GameObject* sphere = AddMesh("Sphere", engine::PrimitiveType::Sphere, {1.2f, 1.2f, 0}, Color::Blue());
    GameObject* capsule =
        AddMesh("Capsule", engine::PrimitiveType::Capsule, {-1.2f, -1.5f, 0}, Color::Green());
    GameObject* second = AddMesh("SecondCube", engine::PrimitiveType::Cube, {1.2f, -1.5f, 0}, Color::Green());
    // Translucent white in front of the red cube's lower half.
    GameObject* glass =
        AddMesh("Glass", engine::PrimitiveType::Cube, {-1.2f, 0.6f, -1.0f}, Color(1, 1, 1, 0.5f));
    glass->transform()->SetLocalScale({0.6f, 0.3f, 0.1f});
    const auto pixel = [&](const engine::Picture& frame, Vector3 world) {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return PixelAt(frame, static_cast<int>(p.x), static_cast<int>(p.y));
    };
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        engine::RenderSettings::Current().SetRenderScale(scale);
        const engine::Picture frame = Draw();
        EXPECT_EQ(Hue(pixel(frame, cube->transform()->position() + Vector3(0, 0.3f, -0.5f))), 0);
        EXPECT_EQ(Hue(pixel(frame, sphere->transform()->position() + Vector3(0, 0, -0.5f))), 2);
        EXPECT_EQ(Hue(pixel(frame, capsule->transform()->position() + Vector3(0, 0, -0.5f))), 1);
        EXPECT_EQ(Hue(pixel(frame, second->transform()->position() + Vector3(0, 0, -0.5f))), 1);
        const Rgb behindGlass = pixel(frame, glass->transform()->position());
        EXPECT_GT(behindGlass.r, behindGlass.g) << "red through the glass";
        EXPECT_GT(behindGlass.g, 60) << "whitened by the glass";
        EXPECT_TRUE(Near(PixelAt(frame, 2, 2), {0, 0, 0})) << "the background";
    }
    engine::RenderSettings::Current().SetRenderScale(1.0f);
}

// The arena's ground and net go to the driver once, not every frame; a moved goal sends them again.
TEST_P(WindowDrawingTest, TheArenaIsUploadedOnceWhileTheGoalStays) {
    engine::Camera* camera = AddCamera({0, 2, -5});
    GameObject* goal = test_support::MakeArenaGoal({0, 0, 20});
    Draw();
    const long long first = front->scenePass().staticVerticesUploaded();
    ASSERT_GT(first, 0);
    for (int i = 0; i < 3; ++i) {
        camera->transform()->SetPosition({0.1f * i, 2, -5});  // frames that change
        Draw();
    }
    EXPECT_EQ(front->scenePass().staticVerticesUploaded(), first);
    goal->transform()->SetPosition({0, 0, 22});
    Draw();
    EXPECT_EQ(front->scenePass().staticVerticesUploaded(), 2 * first);
}

INSTANTIATE_TEST_SUITE_P(Contexts, WindowDrawingTest,
                         ::testing::Values(ContextCase{"OpenGL", false}, ContextCase{"OpenGLES", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
