#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/window/WindowTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "frame/spine/ContentPaths.h"
#include "support/UiBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using window_test::Near;
using window_test::PixelAt;
using window_test::Rgb;
using window_test::ToRgb;

using window_test::ContextCase;

// The renderer on both kinds of context: masks cut through the stencil (nested), rectangular masks through
// the scissor, and text comes out as glyphs of the real font.
class WindowRendererTest : public window_test::ContextWindowTest {
protected:
    GameObject* Node(const std::string& name, GameObject* parent, engine::Vector2 size,
                     engine::Vector2 at = {}, Color color = Color::White()) {
        GameObject* go = test_support::Element(name, parent->transform());
        auto* rt = engine::RectTransform::Ensure(go);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        go->AddComponent<engine::Image>()->SetColor(color);
        return go;
    }
};

TEST_P(WindowRendererTest, MasksClipsAndText) {
    EXPECT_EQ(front->window().gles(), GetParam().gles);
    EXPECT_EQ(front->window().versionText().find("OpenGL ES") != std::string::npos, GetParam().gles)
        << front->window().versionText();
    const int w = front->window().drawableWidth();
    ASSERT_EQ(engine::Device::ScreenWidth(), w);
    const float k = static_cast<float>(w) / 400.0f;  // pixels per window unit

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>()->SetScaleFactor(k);  // 400 x 400 canvas units
    Node("Back", canvas, {400, 400}, {}, Color::Blue());
    // Left: a 60-unit mask inside a 100-unit mask; the red child covers both and more.
    GameObject* outer = Node("Outer", canvas, {100, 100}, {-100, 100}, Color::Black());
    outer->AddComponent<engine::Mask>();
    GameObject* inner = Node("Inner", outer, {60, 60}, {20, 0}, Color::Black());
    inner->AddComponent<engine::Mask>()->SetShowMaskGraphic(false);
    Node("Red", inner, {300, 300}, {}, Color::Red());
    // Right: a rectangular mask; the green child is cut to it.
    GameObject* clip = test_support::Element("Clip", canvas->transform());
    engine::RectTransform::Ensure(clip)->SetSizeDelta({80, 80});
    engine::RectTransform::Ensure(clip)->SetAnchoredPosition({100, 100});
    clip->AddComponent<engine::RectMask2D>();
    Node("Green", clip, {300, 300}, {}, Color::Green());
    // Below: white text.
    GameObject* text = test_support::Element("Text", canvas->transform());
    engine::RectTransform::Ensure(text)->SetSizeDelta({300, 80});
    engine::RectTransform::Ensure(text)->SetAnchoredPosition({0, -100});
    auto* label = text->AddComponent<engine::Label>();
    label->SetText("<b>Hello</b> world");
    label->SetFontSize(40.0f);
    label->SetAlignment(engine::Label::Alignment::Center);

    const engine::Picture frame = Draw();
    ASSERT_EQ(frame.width, w);
    const auto at = [&](float x, float y) {
        return PixelAt(frame, static_cast<int>(x * k), static_cast<int>(y * k));
    };
    // Canvas centre (200, 200). The outer mask spans x 50..150, y 250..350; the inner one x 90..150, y
    // 270..330.
    EXPECT_TRUE(Near(at(120, 300), ToRgb(Color::Red()))) << "inside both masks";
    EXPECT_TRUE(Near(at(70, 300), ToRgb(Color::Black()))) << "inside the outer mask only: its own graphic";
    EXPECT_TRUE(Near(at(30, 300), ToRgb(Color::Blue()))) << "outside both masks";
    EXPECT_TRUE(Near(at(120, 360), ToRgb(Color::Blue()))) << "above both masks";
    // The rectangular mask spans x 260..340, y 260..340.
    EXPECT_TRUE(Near(at(300, 300), ToRgb(Color::Green())));
    EXPECT_TRUE(Near(at(350, 300), ToRgb(Color::Blue())));
    EXPECT_TRUE(Near(at(300, 250), ToRgb(Color::Blue())));
    // The text's box (x 50..350, y 60..140) holds white glyph pixels on blue.
    int white = 0;
    for (float y = 60; y < 140; y += 1.0f / k)
        for (float x = 50; x < 350; x += 1.0f / k)
            if (Near(at(x, y), ToRgb(Color::White()), 40)) ++white;
    EXPECT_GT(white, 200);
    // Nothing was left open: a second frame draws the same.
    EXPECT_EQ(Draw().rgba, frame.rgba);
}

// What the window itself tells the engine, through SDL's own event queue: minimising pauses (and nothing is
// drawn meanwhile), restoring resumes, closing asks the runner to stop; text input is on only while a field
// is being edited.
TEST_P(WindowRendererTest, WindowSignalsAndTextInput) {
    std::vector<bool> pauses;
    const engine::Device::ListenerToken token =
        engine::Device::AddPauseListener([&](bool paused) { pauses.push_back(paused); });
    const auto push = [](Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        e.window.windowID = 0;
        SDL_PushEvent(&e);
    };
    Draw();
    const int drawn = front->framesDrawn();
    push(SDL_WINDOWEVENT_MINIMIZED);
    Draw();
    EXPECT_TRUE(front->minimized());
    EXPECT_EQ(front->framesDrawn(), drawn);
    push(SDL_WINDOWEVENT_RESTORED);
    Draw();
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(front->framesDrawn(), drawn + 1);

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* go = test_support::Element("Field", canvas->transform());
    auto* field = go->AddComponent<engine::InputField>();
    Draw();
    EXPECT_FALSE(SDL_IsTextInputActive());
    field->ActivateInputField();
    Draw();
    EXPECT_TRUE(SDL_IsTextInputActive());
    field->DeactivateInputField();
    Draw();
    EXPECT_FALSE(SDL_IsTextInputActive());

    EXPECT_FALSE(front->closeRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    front->PumpEvents();
    EXPECT_TRUE(front->closeRequested());
}

INSTANTIATE_TEST_SUITE_P(Context, WindowRendererTest,
                         ::testing::Values(ContextCase{"OpenGL33Core", false},
                                           ContextCase{"OpenGLES30", true}),
                         [](const ::testing::TestParamInfo<ContextCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
