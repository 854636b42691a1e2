/*
 * Checks the shortcuts that tween one property of a component, by running each on a real object in
 * a test harness. A test sets the starting value, creates the tween, steps two frames of 0.25 s
 * and compares the property with the midpoint. Time moves only when the harness steps, so tweens
 * started before the same step advance together.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"
#include "engine/tween/AudioTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

using namespace engine;

namespace {

// Each shortcut is checked halfway through a linear second, and for its implied target.
class ShortcutTest : public ::testing::Test {
protected:
    // The target is checked before stepping, while the tween is certain to be running. Changing
    // the ease here still covers the whole tween, as no frame has run yet.
    template <class T>
    void Half(Tweener<T> tween, const Object* target) {
        tween.SetEase(Ease::Linear);
        EXPECT_TRUE(Tweens::IsTweening(target));
        harness.StepFrames(2);
    }

    // Declared before the object so that the harness exists when the object is created.
    engine::testing::Harness harness{0.25f};
    GameObject* go = GameObject::Create("element");
};

TEST_F(ShortcutTest, CanvasGroupAlpha) {
    auto* group = go->AddComponent<CanvasGroup>();
    Half(UiTweens::Fade(group, 0.0f, 1.0f), group);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
}

TEST_F(ShortcutTest, GraphicAlphaKeepsItsColour) {
    auto* image = go->AddComponent<Image>();
    image->SetColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
    Half(UiTweens::Fade(image, 0.0f, 1.0f), image);
    EXPECT_EQ(image->color(), Color(0.2f, 0.4f, 0.6f, 0.5f));
}

TEST_F(ShortcutTest, GraphicColour) {
    auto* image = go->AddComponent<Image>();
    image->SetColor(Color(0, 0, 0, 0));
    Half(UiTweens::ColorTo(image, Color(1, 0.5f, 0, 1), 1.0f), image);
    EXPECT_EQ(image->color(), Color(0.5f, 0.25f, 0, 0.5f));
}

TEST_F(ShortcutTest, AnchoredPositionAndSize) {
    RectTransform* rect = RectTransform::Ensure(go);
    rect->SetAnchoredPosition(Vector2(0, 0));
    rect->SetSizeDelta(Vector2(100, 100));
    // Started before Half steps the frames, so both tweens reach their midpoint together.
    UiTweens::SizeDelta(rect, Vector2(200, 50), 1.0f).SetEase(Ease::Linear);
    Half(UiTweens::AnchorPos(rect, Vector2(-1080, 40), 1.0f), rect);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(-540, 20));
    EXPECT_EQ(rect->sizeDelta(), Vector2(150, 75));
}

TEST_F(ShortcutTest, SliderValueNotifiesItsListeners) {
    auto* slider = go->AddComponent<Slider>();
    int heard = 0;
    slider->onValueChanged.AddListener([&](float) { ++heard; });
    Half(UiTweens::Value(slider, 1.0f, 1.0f), slider);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // One call for each of the two frames and none when the tween is created.
    EXPECT_EQ(heard, 2);
}

TEST_F(ShortcutTest, AudioVolume) {
    auto* source = go->AddComponent<AudioSource>();
    source->SetVolume(1.0f);
    Half(AudioTweens::Volume(source, 0.0f, 1.0f), source);
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
}

TEST_F(ShortcutTest, TransformPositions) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    go->transform()->SetParent(parent->transform(), false);
    // Runs to its end in the two frames, leaving the object at world position (10, 2, 0). The
    // world-space move then starts there, so its midpoint is (5, 1, 0).
    Tweens::LocalMove(go->transform(), Vector3(0, 2, 0), 0.5f).SetEase(Ease::Linear);
    harness.StepFrames(2);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(0, 2, 0));
    Half(Tweens::Move(go->transform(), Vector3(0, 0, 0), 1.0f), go->transform());
    EXPECT_EQ(go->transform()->position(), Vector3(5, 1, 0));
}

TEST_F(ShortcutTest, NullObjectIsRefused) {
    // The cast chooses between the Fade overloads for groups and graphics.
    EXPECT_FALSE(UiTweens::Fade(static_cast<CanvasGroup*>(nullptr), 0.0f, 1.0f).IsActive());
    EXPECT_FALSE(Tweens::Scale(nullptr, 2.0f, 1.0f).IsActive());
    // A refused call must not leave a tween registered.
    EXPECT_EQ(Tweens::PlayingCount(), 0);
}

}  // namespace
