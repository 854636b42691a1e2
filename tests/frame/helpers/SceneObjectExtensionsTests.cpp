/*
 * Drives the stretch, move, alpha and activation helpers on live objects, then reads the results
 * back from the transforms and the image. The fixture gives each test its own harness, and the
 * test bodies build their objects while that harness is alive.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frame/helpers/SceneObjectExtensions.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

class SceneObjectExtensionsTest : public ::testing::Test {
protected:
    engine::testing::Harness harness;
};

RectTransform* MakeRect(const char* name, engine::Transform* parent = nullptr) {
    return GameObject::Create(name, parent)->AddComponent<RectTransform>();
}

}  // namespace

TEST_F(SceneObjectExtensionsTest, SetStretchFillsTheParent) {
    RectTransform* parent = MakeRect("parent");
    parent->SetSizeDelta({400, 200});
    RectTransform* child = MakeRect("child", parent);
    child->SetAnchoredPosition({30, 40});
    child->SetSizeDelta({10, 10});
    // A scale other than one lets the two calls below be told apart: the first must keep it, the
    // second must reset it.
    child->SetLocalScale({3, 3, 3});

    SceneObjectExtensions::SetStretch(child, false);
    EXPECT_EQ(child->localScale(), Vector3(3, 3, 3)) << "scale kept without resetScale";
    EXPECT_EQ(child->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(child->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(child->offsetMin(), Vector2(0, 0));
    EXPECT_EQ(child->offsetMax(), Vector2(0, 0));
    // With anchors at 0 and 1 and both offsets zero, the child takes the parent's 400 by 200, and
    // its earlier position and 10 by 10 size leave no trace.
    EXPECT_FLOAT_EQ(child->rect().width, 400);
    EXPECT_FLOAT_EQ(child->rect().height, 200);

    SceneObjectExtensions::SetStretch(child, true);
    EXPECT_EQ(child->localScale(), Vector3(1, 1, 1));
}

TEST_F(SceneObjectExtensionsTest, MoveRectTransformOnTopTakesTheTargetsPlace) {
    GameObject* a = GameObject::Create("a");
    a->transform()->SetPosition({100, 0, 0});
    a->transform()->SetLocalScale({2, 2, 2});
    GameObject* source = GameObject::Create("source", a->transform());
    GameObject* target = GameObject::Create("target");
    target->transform()->SetPosition({110, 20, 0});
    target->transform()->SetEulerAngles({0, 0, 90});
    target->transform()->SetLocalScale({0.5f, 0.5f, 1});

    SceneObjectExtensions::MoveRectTransformOnTop(source->transform(), target->transform());
    EXPECT_EQ(source->transform()->position(), Vector3(110, 20, 0));
    // The parent sits at x 100 with scale 2, so the local position is (110 - 100) / 2 = 5 and 20 /
    // 2 = 10.
    EXPECT_EQ(source->transform()->localPosition(), Vector3(5, 10, 0));
    EXPECT_EQ(source->transform()->rotation(), target->transform()->rotation());
    // The local scale is copied as it stands; matching the target's size under a parent of scale 2
    // would have given 0.25.
    EXPECT_EQ(source->transform()->localScale(), Vector3(0.5f, 0.5f, 1));
}

TEST_F(SceneObjectExtensionsTest, SetAlphaKeepsTheColourAndSetActiveFastOnlyActsOnChange) {
    auto* image = GameObject::Create("img")->AddComponent<engine::Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    UIImageExtensions::SetAlpha(image, 0.25f);
    EXPECT_FLOAT_EQ(image->color().r, 0.2f);
    EXPECT_FLOAT_EQ(image->color().g, 0.4f);
    EXPECT_FLOAT_EQ(image->color().b, 0.6f);
    EXPECT_FLOAT_EQ(image->color().a, 0.25f);

    GameObject* go = image->gameObject();
    // The object is already active, so this call covers the no-change path and the next one the
    // change.
    SceneObjectExtensions::SetActiveFast(go, true);
    EXPECT_TRUE(go->activeSelf());
    SceneObjectExtensions::SetActiveFast(go, false);
    EXPECT_FALSE(go->activeSelf());
}
