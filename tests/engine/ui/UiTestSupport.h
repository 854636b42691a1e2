#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Device.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// A running engine with a 1000 x 2000 screen and one overlay canvas at scale 1, so UI coordinates are
// screen pixels with the canvas centre at (500, 1000).
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Device::SetScreenSize(1000, 2000);
        canvasObject = engine::GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }
    void TearDown() override { engine::Device::ResetForTesting(); }

    // A child rectangle with its anchors together at the given point of the parent (default the middle).
    engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent,
                                    engine::Vector2 position, engine::Vector2 size) {
        auto* go = engine::GameObject::Create(name, parent);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    // The same with an image on it (a raycast target).
    engine::Image* Box(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                       engine::Vector2 size) {
        engine::RectTransform* rt = MakeRect(name, parent, position, size);
        return rt->gameObject()->AddComponent<engine::Image>();
    }
    engine::Transform* root() { return canvasObject->transform(); }
    // Screen point of a canvas-local point (canvas centre is the origin).
    static engine::Vector2 Screen(engine::Vector2 canvasLocal) {
        return canvasLocal + engine::Vector2(500, 1000);
    }

    engine::testing::Harness harness{1.0f / 60.0f};
    engine::testing::InputScript input{harness};
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};
