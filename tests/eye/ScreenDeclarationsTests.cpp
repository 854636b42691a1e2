/*
 * Checks when the needs declared through MustSee apply, without running an audit. Declarations on
 * one owner gather in its WorldInSight component, which is asked directly. Two virtual cameras
 * compete for one brain, and a frame is stepped after each camera change before asking again. A
 * plain object as owner is tested last and needs no frame.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "engine/testing/Harness.h"
#include "frame/ui/ScreenDeclarations.h"

namespace {

// A phase filmed by a virtual camera is up while a brain films that camera: enabled alone is not enough (a
// camera of lower priority films nothing), and a screen's object is up while it is active.
TEST(ScreenDeclarationsTest, APhaseIsUpWhileItsCameraIsFilmed) {
    engine::testing::Harness harness;
    engine::GameObject* main = engine::GameObject::Create("Main Camera");
    main->SetTag(engine::Camera::MainCameraTag);
    main->AddComponent<engine::Camera>();
    main->AddComponent<engine::CameraBrain>();
    auto* turn = engine::GameObject::Create("UserCamera")->AddComponent<engine::VirtualCamera>();
    auto* pan = engine::GameObject::Create("UserPanCamera")->AddComponent<engine::VirtualCamera>();
    turn->SetPriority(10);
    // Above turn's 10, so the brain films pan while both are enabled.
    pan->SetPriority(20);
    engine::GameObject* kicker = engine::GameObject::Create("Kicker");
    ScreenDeclarations::MustSee(turn, "kicker", kicker);
    ScreenDeclarations::MustSee(pan, "kicker", kicker);
    ScreenDeclarations::MustSee(pan, "ball", engine::GameObject::Create("Ball"));
    harness.Step();
    // Gives the first WorldInSight on the phase's object, or null if there is none.
    const auto sightOf = [](engine::Behaviour* phase) {
        for (const WorldInSight* sight : phase->gameObject()->GetComponents<WorldInSight>()) return sight;
        return static_cast<const WorldInSight*>(nullptr);
    };
    ASSERT_NE(sightOf(pan), nullptr);
    EXPECT_EQ(sightOf(pan)->entries.size(), 2u) << "one declaration per phase, however many objects";
    EXPECT_TRUE(sightOf(pan)->Applies());
    EXPECT_FALSE(sightOf(turn)->Applies()) << "enabled, but the pan camera is filmed";
    // With pan out, the brain falls back to turn, and both answers swap.
    pan->SetEnabled(false);
    harness.Step();
    EXPECT_TRUE(sightOf(turn)->Applies());
    EXPECT_FALSE(sightOf(pan)->Applies());

    engine::GameObject* home = engine::GameObject::Create("Home");
    ScreenDeclarations::MustSee(home, "character", kicker);
    ScreenDeclarations::MustSee(home, "character", nullptr);
    const WorldInSight* sight = home->GetComponent<WorldInSight>();
    ASSERT_NE(sight, nullptr);
    EXPECT_EQ(sight->entries.size(), 1u) << "a null object is ignored";
    EXPECT_TRUE(sight->Applies());
    // Applies follows the active state at once; no step comes between.
    home->SetActive(false);
    EXPECT_FALSE(sight->Applies());
}

}  // namespace
