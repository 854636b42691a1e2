/*
 * Checks that entering a match hides the flag decorations when the selected profile asks for it.
 * The fixture registers a builder for the scene "Game"; EnterMatch stores a level, makes both
 * managers, loads the scene and steps until the announcement has gone out. The tests then read
 * which objects are still active.
 */
#include <gtest/gtest.h>

#include "PerformanceTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "frame/performance/FlagContainer.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/NotifyEnterGameScene.h"

namespace {

using engine::GameObject;
using perf_test::Option;

// A match scene with two flag decorations (one nested under the stands), a hidden one and the object that
// announces the scene.
class IngameFlags : public perf_test::PerformanceTest {
protected:
    // The builder runs when the scene is loaded, not here, and fills the fixture's pointers
    // through the captured this.
    IngameFlags() {
        engine::SceneManager::RegisterScene("Game", [this](engine::Scene) {
            GameObject::Create("Announcer")->AddComponent<NotifyEnterGameScene>();
            corner = GameObject::Create("CornerFlags");
            corner->AddComponent<FlagContainer>();
            GameObject* stands = GameObject::Create("Stands");
            stands->AddComponent<FlagContainer>();
            standFlags = GameObject::Create("StandFlags", stands->transform());
            standFlags->AddComponent<FlagContainer>();
            spare = GameObject::Create("SpareFlags");
            spare->AddComponent<FlagContainer>();
            spare->SetActive(false);
            pitch = GameObject::Create("Pitch");
        });
    }
    // The registered builder points to this fixture, so it must be gone from the registry before
    // the fixture is.
    ~IngameFlags() override { engine::SceneManager::ClearRegistryForTesting(); }

    // The level is stored and the managers exist before the scene loads, so the manager is already
    // listening when the announcement comes.
    void EnterMatch(Option level) {
        engine::Preferences::SetInt(GamePerformanceOptionsManager::PerformanceOptionKey,
                                    static_cast<int>(level));
        MakeApplicationSettings();
        MakeOptionsManager(perf_test::ThreeProfiles());
        harness().LoadScene("Game");
        harness().StepFrames(2);  // the announcement comes one frame after the scene is up
    }

    // Null until EnterMatch has loaded the scene.
    GameObject* corner = nullptr;
    GameObject* standFlags = nullptr;
    GameObject* spare = nullptr;
    GameObject* pitch = nullptr;
};

TEST_F(IngameFlags, ProfilesThatDisableFlagsHideEveryFlagDecoration) {
    EnterMatch(Option::BestPerformance);
    EXPECT_FALSE(corner->activeSelf());
    EXPECT_FALSE(standFlags->transform()->parent()->gameObject()->activeSelf());
    // The pitch has no FlagContainer and shows that only decorations are switched off.
    EXPECT_TRUE(pitch->activeSelf());
}

TEST_F(IngameFlags, OtherProfilesLeaveTheFlagsUp) {
    EnterMatch(Option::BestQuality);
    EXPECT_TRUE(corner->activeSelf());
    EXPECT_TRUE(standFlags->activeSelf());
    EXPECT_TRUE(standFlags->transform()->parent()->gameObject()->activeSelf());
}

TEST_F(IngameFlags, TheManagerStopsListeningWhenDestroyed) {
    MakeOptionsManager(perf_test::ThreeProfiles());
    // No scene is loaded here, so the one listener is the manager's own.
    EXPECT_EQ(GlobalCallbacks::OnEnterGameScene.ListenerCount(), 1u);
    engine::DestroyImmediate(GamePerformanceOptionsManager::instance()->gameObject());
    EXPECT_EQ(GlobalCallbacks::OnEnterGameScene.ListenerCount(), 0u);
}

}  // namespace
