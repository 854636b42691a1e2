/*
 * Checks how a root canvas takes its size from the screen, how a scaler turns that size into
 * canvas units, and how group alphas combine on an image. The canvas and its helpers come from the
 * shared fixture, whose screen is 1000 by 2000. Most setters are checked right after the call,
 * while a new screen size needs a frame to arrive.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"

using namespace engine;

using CanvasTest = UiTest;

TEST_F(CanvasTest, RootCanvasCoversTheScreenAndFollowsItsSize) {
    RectTransform* rt = canvas->rectTransform();
    EXPECT_FLOAT_EQ(rt->rect().width, 1000);
    EXPECT_FLOAT_EQ(rt->rect().height, 2000);
    auto corners = rt->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0, 1e-3f);
    EXPECT_NEAR(corners[2].y, 2000, 1e-3f);

    Device::SetScreenSize(2400, 1080);
    harness.Step();
    EXPECT_FLOAT_EQ(rt->rect().width, 2400);
    EXPECT_FLOAT_EQ(rt->rect().height, 1080);
    EXPECT_NEAR(rt->position().x, 1200, 1e-3f);
}

TEST_F(CanvasTest, ScalerFactorsForTheScreen) {
    // For a 1000 by 2000 screen and a 1000 by 1000 reference, the width ratio is 1 and the height
    // ratio 2. Expand takes the smaller, Shrink the larger, and a match of 0.5 averages their
    // logarithms: 2^0.5. A reference width of zero falls back to 1 instead of dividing by it.
    struct Case {
        const char* name;
        CanvasScaler::ScaleMode mode;
        Vector2 reference;
        CanvasScaler::ScreenMatchMode match;
        float matchWidthOrHeight;
        float expected;
    };
    using M = CanvasScaler::ScreenMatchMode;
    const auto kScreen = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    const Case cases[] = {
        {"same shape", kScreen, {500, 1000}, M::MatchWidthOrHeight, 0, 2},
        {"match width", kScreen, {1000, 1000}, M::MatchWidthOrHeight, 0, 1},
        {"match height", kScreen, {1000, 1000}, M::MatchWidthOrHeight, 1, 2},
        {"halfway in log space", kScreen, {1000, 1000}, M::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
        {"expand", kScreen, {1000, 1000}, M::Expand, 0, 1},
        {"shrink", kScreen, {1000, 1000}, M::Shrink, 0, 2},
        {"zero reference width", kScreen, {0, 1000}, M::MatchWidthOrHeight, 0, 1},
    };
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    for (const Case& c : cases) {
        // The cases share one scaler, so each sets all four properties to leave nothing over from
        // the last one.
        scaler->SetUiScaleMode(c.mode);
        scaler->SetReferenceResolution(c.reference);
        scaler->SetScreenMatchMode(c.match);
        scaler->SetMatchWidthOrHeight(c.matchWidthOrHeight);
        EXPECT_NEAR(scaler->ComputeScaleFactor({1000, 2000}), c.expected, 1e-4f) << c.name;
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f) << c.name;
        EXPECT_NEAR(canvas->rectTransform()->rect().width, 1000 / c.expected, 1e-2f) << c.name;
    }
    EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor({0, 0}), 1) << "no screen";
}

TEST_F(CanvasTest, ConstantPixelSizeScalesTheCanvasAndItsContent) {
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->SetScaleFactor(2);
    RectTransform* rt = canvas->rectTransform();
    EXPECT_FLOAT_EQ(rt->rect().width, 500);
    EXPECT_FLOAT_EQ(rt->localScale().x, 2);
    // The box spans 0 to 100 units right of the canvas centre. The centre is at pixel 500 and a
    // unit is 2 pixels, so its edges lie at 500 and 700.
    RectTransform* box = MakeRect("Box", root(), {50, 0}, {100, 100});
    auto corners = box->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 500 + 2 * (50 - 50), 1e-3f);
    EXPECT_NEAR(corners[2].x, 500 + 2 * (50 + 50), 1e-3f);
    // The factor does not stay at 2 after the bad value but goes to 1.
    scaler->SetScaleFactor(-1);  // refused: the canvas stays usable
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
}

// All three factors give 0.8 * 0.5 * 0.5 = 0.2. Ignoring the parents drops outer, and disabling
// inner drops inner, so both leave 0.8 * 0.5 = 0.4.
TEST_F(CanvasTest, GroupAlphaIsTheProductUpToAGroupThatIgnoresItsParents) {
    auto* outer = MakeRect("Outer", root(), {0, 0}, {10, 10})->gameObject()->AddComponent<CanvasGroup>();
    auto* inner =
        MakeRect("Inner", outer->transform(), {0, 0}, {10, 10})->gameObject()->AddComponent<CanvasGroup>();
    Image* image = Box("Image", inner->transform(), {0, 0}, {10, 10});
    image->SetColor(Color(1, 1, 1, 0.8f));
    outer->SetAlpha(0.5f);
    inner->SetAlpha(0.5f);
    EXPECT_NEAR(image->effectiveAlpha(), 0.2f, 1e-6f);

    inner->SetIgnoreParentGroups(true);
    EXPECT_NEAR(image->effectiveAlpha(), 0.4f, 1e-6f);
    inner->SetIgnoreParentGroups(false);

    inner->SetEnabled(false);
    EXPECT_NEAR(image->effectiveAlpha(), 0.4f, 1e-6f) << "a disabled group has no say";
    inner->SetEnabled(true);

    // The fade multiplies in as one more factor, 0.2 * 0.5 = 0.1, and is read here without a frame
    // in between.
    image->CrossFadeAlpha(0.5f, 0.1f, true);
    EXPECT_NEAR(image->effectiveAlpha(), 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(image->color().a, 0.8f) << "transitions leave the game's colour alone";

    outer->SetAlpha(3);
    EXPECT_FLOAT_EQ(outer->alpha(), 1);
}

TEST_F(CanvasTest, UiComponentsTurnPlainObjectsIntoUiObjects) {
    GameObject* go = GameObject::Create("Plain", root());
    go->AddComponent<Image>();
    // Read after AddComponent, because adding the Image is what gives the object a RectTransform.
    // It must keep its parent and its place as the last child.
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->parent(), root());
    EXPECT_EQ(root()->children().back(), rt);
}
