/*
 * Checks the ring that marks the aim point: its own material copy, a colour and size taken from
 * the deflection, and a timed spin and fade. Each test builds one small scene, calls
 * IndicateTarget and steps the harness by 0.025 s frames. A new target or InitKick has to cancel
 * what the previous target left running.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/math/MathAsserts.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Harness.h"
#include "match/field/AccuracyIndicator.h"
#include "support/UiBuild.h"

namespace {

using engine::Color;
using engine::Vector3;
using mathtest::Near;

// The harness is a member, so it exists before the constructor body creates objects and is
// destroyed after the other members.
struct RingScene {
    RingScene() {
        test_support::BuildScope scope;
        engine::GameObject* root = engine::GameObject::Create("AccuracyIndicator");
        ring = engine::GameObject::Create("Ring", root->transform());
        // The depth differs from the width and height so that the size checks can show that only x
        // and y are scaled.
        ring->transform()->SetLocalScale({1.0f, 1.0f, 0.2f});
        auto* renderer = ring->AddComponent<engine::MeshRenderer>();
        shared = std::make_shared<engine::Material>("Ring");
        shared->SetColor(AccuracyIndicator::baseColorPropertyName, {0.2f, 0.3f, 0.4f, 1.0f});
        renderer->SetSharedMaterial(shared);
        indicator = root->AddComponent<AccuracyIndicator>();
        // Assigned before the build scope closes at the end of the constructor.
        indicator->indicator = ring->transform();
    }
    Color RingColor() const {
        return indicator->materialInstance->GetColor(AccuracyIndicator::baseColorPropertyName);
    }

    engine::testing::Harness harness{0.025f};
    engine::GameObject* ring = nullptr;
    std::shared_ptr<engine::Material> shared;
    AccuracyIndicator* indicator = nullptr;
};

TEST(AccuracyIndicator, TheRingTakesItsOwnMaterial) {
    RingScene scene;
    ASSERT_TRUE(scene.indicator->materialInstance);
    EXPECT_NE(scene.indicator->materialInstance, scene.shared);
    EXPECT_TRUE(scene.indicator->startingColor == Color(0.2f, 0.3f, 0.4f, 1.0f));
    scene.indicator->IndicateTarget({0, 1, 30}, 0.5f);
    EXPECT_TRUE(scene.shared->GetColor(AccuracyIndicator::baseColorPropertyName) ==
                Color(0.2f, 0.3f, 0.4f, 1.0f))
        << "the shared material is untouched";
}

TEST(AccuracyIndicator, TheDeflectionGradesTheColour) {
    RingScene scene;
    AccuracyIndicator& ring = *scene.indicator;
    struct Case {
        float deflection;
        Color expected;
    };
    // A deflection on a limit belongs to the more accurate grade: 1.1 is already uncommon, 0.8
    // rare and 0.1 torvale, while 0.81 and 0.11 still get the grade before.
    for (const Case& c :
         {Case{1.2f, ring.commonColor}, Case{1.1f, ring.uncommonColor}, Case{0.81f, ring.uncommonColor},
          Case{0.8f, ring.rareColor}, Case{0.55f, ring.epicColor}, Case{0.35f, ring.legendaryColor},
          Case{0.11f, ring.legendaryColor}, Case{0.1f, ring.torvaleColor}, Case{0.0f, ring.torvaleColor}}) {
        EXPECT_TRUE(ring.IndicateTarget({0, 1, 30}, c.deflection) == c.expected) << c.deflection;
        EXPECT_TRUE(scene.RingColor() == c.expected);
    }
}

TEST(AccuracyIndicator, TheRingShowsSizedAtTheAimPointSpinsAndFades) {
    RingScene scene;
    AccuracyIndicator& ring = *scene.indicator;
    // Hidden first, so that the next check proves the call shows the ring.
    scene.ring->SetActive(false);
    ring.IndicateTarget({1.5f, 1.2f, 30.0f}, 0.0f);
    EXPECT_TRUE(scene.ring->activeSelf());
    EXPECT_TRUE(Near(scene.ring->transform()->localPosition(), {1.5f, 1.2f, 30.0f}, 1e-6f));
    EXPECT_TRUE(Near(scene.ring->transform()->localScale(), {1.0f, 1.0f, 0.2f}, 1e-6f)) << "the minimum size";
    ring.IndicateTarget({1.5f, 1.2f, 30.0f}, 0.6f);
    // A deflection of 0.6 widens the ring from 1 to 1.6 in x and y, and z keeps its 0.2.
    EXPECT_TRUE(Near(scene.ring->transform()->localScale(), {1.6f, 1.6f, 0.2f}, 1e-6f));
    scene.harness.StepSeconds(0.5);
    EXPECT_NEAR(scene.ring->transform()->localEulerAngles().z, 60.0f, 1.0f) << "120 degrees a second";
    EXPECT_NEAR(scene.RingColor().a, 1.0f, 1e-6f) << "still opaque";
    // 0.85 s after the shot the fade is under way, and at 1.05 s it has finished and the ring is
    // inactive.
    scene.harness.StepSeconds(0.35);
    EXPECT_LT(scene.RingColor().a, 1.0f) << "fading";
    scene.harness.StepSeconds(0.2);
    EXPECT_FALSE(scene.ring->activeSelf()) << "hidden once faded";
}

TEST(AccuracyIndicator, ANewShotRestartsAFadingRingAtFullColour) {
    RingScene scene;
    AccuracyIndicator& ring = *scene.indicator;
    ring.IndicateTarget({0, 1, 30}, 0.6f);
    scene.harness.StepSeconds(0.85);
    ASSERT_LT(scene.RingColor().a, 1.0f);
    ring.IndicateTarget({1, 1, 30}, 0.6f);
    EXPECT_NEAR(scene.RingColor().a, 1.0f, 1e-6f);
    EXPECT_TRUE(scene.ring->activeSelf());
    // This is 1.35 s after the first shot. A fade left over from it would have hidden the ring by
    // now, whereas the second shot's own fade has not begun.
    scene.harness.StepSeconds(0.5);
    EXPECT_TRUE(scene.ring->activeSelf()) << "the old fade no longer runs";
    ring.InitKick();
    EXPECT_FALSE(scene.ring->activeSelf());
    // Long enough for anything still scheduled by the second shot to run, so a late change would
    // show the ring again.
    scene.harness.StepSeconds(1.0);
    EXPECT_FALSE(scene.ring->activeSelf()) << "nothing shows it again";
}

}  // namespace
