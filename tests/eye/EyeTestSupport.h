#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/eye/Finding.h"
#include "app/eye/ScreenAudit.h"
#include "app/eye/SpriteCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"
#include "frame/ui/BaseUIPanel.h"

namespace eye_test {

// The sprites fixtures know: frames, the two currencies (inline 0 gold, 1 gems, meaning so too), a ring.
inline SpriteCatalogue FixtureSprites() {
    std::string error;
    std::optional<SpriteCatalogue> sprites = SpriteCatalogue::Parse(
        R"({"sprites": [{"id": "ui/panel", "shape": "rounded"}, {"id": "ui/circle", "shape": "circle"},
                        {"id": "ui/spinner", "shape": "ring"}, {"id": "icon_gold_small", "shape": "circle"},
                        {"id": "icon_gems_small", "shape": "circle"}],
            "inline": ["icon_gold_small", "icon_gems_small", "icon_gold_small"]})",
        R"({"meanings": {"gold": "icon_gold_small", "gems": "icon_gems_small"},
            "indices": {"0": "gold", "1": "gems", "2": "gems"}, "shapes": ["ui/panel", "ui/circle"]})",
        &error);
    EXPECT_TRUE(sprites.has_value()) << error;
    return sprites.value_or(SpriteCatalogue{});
}

// Builders for the small scenes the audit looks at. Positions are canvas-local: the canvas centre is the
// origin.
inline engine::GameObject* Node(const std::string& name, engine::Transform* parent, engine::Vector2 at,
                                engine::Vector2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    auto* rect = engine::RectTransform::Ensure(go);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return go;
}
inline engine::Image* Box(const std::string& name, engine::Transform* parent, engine::Vector2 at,
                          engine::Vector2 size, const char* sprite = "ui/panel", float alpha = 1.0f) {
    auto* image = Node(name, parent, at, size)->AddComponent<engine::Image>();
    if (sprite != nullptr) image->SetSprite({sprite, size.x, size.y});
    image->SetColor({0.2f, 0.3f, 0.6f, alpha});
    return image;
}
inline engine::Label* Text(const std::string& name, engine::Transform* parent, engine::Vector2 at,
                           engine::Vector2 size, const std::string& text, float fontSize = 40.0f) {
    auto* label = Node(name, parent, at, size)->AddComponent<engine::Label>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(engine::Label::Alignment::Center);
    label->SetRaycastTarget(false);
    return label;
}
// A framed button with a caption; its clicks are counted in *clicks when given.
inline engine::Button* Control(const std::string& name, engine::Transform* parent, engine::Vector2 at,
                               engine::Vector2 size, const std::string& caption, int* clicks = nullptr) {
    engine::Image* frame = Box(name, parent, at, size);
    auto* button = frame->gameObject()->AddComponent<engine::Button>();
    button->SetTargetGraphic(frame);
    if (clicks != nullptr) button->onClick.AddListener([clicks] { ++*clicks; });
    if (!caption.empty()) Text("Caption", frame->transform(), {}, size, caption);
    return button;
}
// An invisible target over the whole parent (a touch surface, an input panel).
inline engine::Image* Surface(const std::string& name, engine::Transform* parent, float alpha = 0.0f) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    engine::RectTransform::Ensure(go)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* image = go->AddComponent<engine::Image>();
    image->SetColor({0.0f, 0.0f, 0.0f, alpha});
    return image;
}
// A panel's root over the whole parent, marked as the panel it is.
inline engine::GameObject* PanelRoot(const std::string& name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    engine::RectTransform::Ensure(go)->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    go->AddComponent<BaseUIPanel>();
    return go;
}
// The main camera at z = -10 looking down +z at the origin, and a cube to look at.
inline engine::Camera* MainCamera() {
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->SetTag(engine::Camera::MainCameraTag);
    go->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    return go->AddComponent<engine::Camera>();
}
inline engine::GameObject* Cube(const std::string& name, engine::Vector3 at) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<engine::MeshRenderer>();
    return go;
}

// A running engine with a 1000 x 2000 screen, one overlay canvas at scale 1 (UI coordinates are screen
// pixels, the canvas centre at (500, 1000)) and the default text metrics (every character half its size
// wide, lines 1.2 sizes tall).
class EyeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Device::SetScreenSize(1000, 2000);
        engine::TextMetrics::SetMeasurer(nullptr);
        canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        canvasObject->AddComponent<engine::GraphicRaycaster>();
    }
    void TearDown() override { engine::Device::ResetForTesting(); }

    engine::Transform* root() const { return canvasObject->transform(); }

    // The findings of one kind after a frame.
    std::vector<Finding> Audit(FindingKind kind) {
        harness.Step();
        std::vector<Finding> out;
        for (const Finding& f : audit.Run("Fixture"))
            if (f.kind == kind) out.push_back(f);
        return out;
    }
    static std::string Lines(const std::vector<Finding>& findings) {
        std::string out;
        for (const Finding& f : findings) out += f.Line() + "\n";
        return out.empty() ? "none" : out;
    }

    engine::testing::Harness harness{1.0f / 60.0f};
    engine::GameObject* canvasObject = nullptr;
    ScreenAudit audit{FixtureSprites()};
};

}  // namespace eye_test
