/*
 * Checks an on/off switch that cross-fades two looks, and a wheel that turns in eased steps. Frame
 * lengths are simple fractions of the animation times, so the alpha or angle after a few frames
 * can be worked out from the easing curve and compared directly. The toggle tests share a fixture
 * that records the switch's events in order, which shows both whether an event was raised and
 * which value it carried. Setting the time scale to 0 separates the two widgets: the fade goes on,
 * the wheel stops.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/crypto/Guid.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "frame/sound/SoundManager.h"
#include "frame/sound/SoundsConfig.h"
#include "frame/ui/widgets/AnimateSpinner.h"
#include "frame/ui/widgets/AnimatedToggle.h"

using namespace engine;
using widgettest::BuildScope;
using widgettest::Element;

namespace {

// Frames of 0.05 s: a third of the toggle's 0.15 s fade each.
class ToggleTest : public ::testing::Test {
protected:
    ToggleTest() {
        BuildScope scope;
        GameObject* go = Element("SoundSwitch");
        on = Element("On", go->transform())->AddComponent<CanvasGroup>();
        off = Element("Off", go->transform())->AddComponent<CanvasGroup>();
        toggle = go->AddComponent<AnimatedToggle>();
        toggle->onContainer = on;
        toggle->offContainer = off;
        // The listener captures the fixture, so it relies on the toggle not raising events after
        // the events vector is gone.
        toggle->ToggleEvent.AddListener([this](bool value) { events.push_back(value); });
    }

    // The out-quad ease of the facility after a third of the fade.
    static constexpr float kThird = 1.0f - (2.0f / 3.0f) * (2.0f / 3.0f);

    engine::testing::Harness harness{0.05f};
    CanvasGroup* on = nullptr;
    CanvasGroup* off = nullptr;
    AnimatedToggle* toggle = nullptr;
    std::vector<bool> events;
};

TEST_F(ToggleTest, ShowingAStoredSettingSetsBothLooksAtOnceWithoutAnEvent) {
    toggle->SetIsOnWithoutNotify(true, false);
    EXPECT_EQ(on->alpha(), 1.0f);
    EXPECT_EQ(off->alpha(), 0.0f);
    EXPECT_TRUE(toggle->myValue);
    EXPECT_TRUE(events.empty());
    // Unlike the call above, this one notifies, so the single recorded event comes from here.
    toggle->SetIsOn(false, false);
    EXPECT_EQ(on->alpha(), 0.0f);
    EXPECT_EQ(off->alpha(), 1.0f);
    EXPECT_EQ(events, std::vector<bool>{false});
}

TEST_F(ToggleTest, ASecondClickInsideTheFadeTurnsItAroundFromWhereItStands) {
    toggle->SetIsOnWithoutNotify(false, false);
    toggle->OnClick();
    harness.Step();
    // After a third of the fade the eased progress is 1 - (2/3)² = 5/9, so on stands at about
    // 0.556 and off at 0.444.
    ASSERT_NEAR(on->alpha(), kThird, 1e-4f);
    toggle->OnClick();
    harness.Step();
    // The second fade starts at 5/9 and has covered 5/9 of the way to 0, which leaves 5/9 × 4/9 =
    // 20/81, about 0.247. A restart from full alpha would give 0.444 instead.
    EXPECT_NEAR(on->alpha(), kThird * (1.0f - kThird), 1e-4f) << "faded back from where the first stopped";
    // Off climbs from 4/9 towards 1: 4/9 + 5/9 × 5/9 = 61/81, about 0.753. The two looks still add
    // up to 1.
    EXPECT_NEAR(off->alpha(), (1.0f - kThird) + kThird * kThird, 1e-4f);
    // Two more frames complete the 0.15 s; the third is slack against rounding.
    harness.StepFrames(3);
    EXPECT_EQ(on->alpha(), 0.0f);
    EXPECT_EQ(off->alpha(), 1.0f);
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
}

TEST_F(ToggleTest, TheFadeRunsWhileTheGameIsPaused) {
    harness.runtime().SetTimeScale(0.0f);
    toggle->SetIsOnWithoutNotify(false, false);
    toggle->SetIsOn(true, true);
    harness.StepFrames(3);
    EXPECT_EQ(on->alpha(), 1.0f);
    EXPECT_EQ(off->alpha(), 0.0f);
}

TEST_F(ToggleTest, SwitchingTheToggleOffStopsItsFadesWhereTheyStand) {
    toggle->SetIsOnWithoutNotify(false, false);
    toggle->SetIsOn(true, true);
    harness.Step();
    toggle->gameObject()->SetActive(false);
    const float stoppedAt = on->alpha();
    // Four frames are longer than the rest of the fade, so a tween that was still alive would have
    // reached 1.
    harness.StepFrames(4);
    EXPECT_EQ(on->alpha(), stoppedAt);
    EXPECT_NEAR(stoppedAt, kThird, 1e-4f);
}

TEST_F(ToggleTest, AMissingLookIsLoggedAndTheValueStillChanges) {
    LogCapture log;
    toggle->offContainer = nullptr;
    toggle->SetIsOn(true, false);
    EXPECT_TRUE(log.Contains("AnimatedToggle: no offContainer"));
    EXPECT_EQ(on->alpha(), 1.0f);
    EXPECT_EQ(events, std::vector<bool>{true});
}

TEST_F(ToggleTest, TheClickSoundWaitsForTheSoundsToHaveLoaded) {
    // A fresh Guid in the name keeps parallel or repeated runs from sharing a file. The path is
    // set before the preferences manager is created.
    const auto prefsFile =
        std::filesystem::temp_directory_path() / ("widgets-toggle-" + Guid::NewGuid().ToStringN());
    Preferences::SetFilePathForTesting(prefsFile.string());
    GameObject::Create("PlayerPreferencesManager")->AddComponent<PlayerPreferencesManager>();
    toggle->OnClick();  // no sound manager at all: just the switch
    GameObject* go = GameObject::Create("SoundManager");
    // The object stays inactive while the sound table is attached, so the manager first becomes
    // active with its data in place.
    go->SetActive(false);
    auto* sounds = go->AddComponent<SoundManager>();
    auto table = std::make_shared<SoundsConfig>();
    table->list = {SoundEntry{SoundType::NeutralClick, AudioClip{"click", 0.1f}, 1.0f, 0.0f}};
    table->OnEnable();
    sounds->soundsData = table;
    go->SetActive(true);
    toggle->OnClick();
    // The source index serves as the play counter here: it stays at 0 while the click is skipped
    // and moves to 1 once one is played.
    EXPECT_EQ(sounds->iCurrentSource(), 0) << "not loaded yet: no click";
    harness.StepFrames(2);
    ASSERT_TRUE(sounds->SoundsLoaded());
    toggle->OnClick();
    EXPECT_EQ(sounds->iCurrentSource(), 1);
    EXPECT_EQ(events, (std::vector<bool>{true, false, true}));
    Preferences::SetFilePathForTesting("");
    std::error_code ignored;
    // The overload taking an error code does not throw, so a file that was never written does not
    // fail the test.
    std::filesystem::remove(prefsFile, ignored);
}

// ------------------------------------------------------------------------------------------------ spinner

float Z(const Transform* t) {
    // An angle just short of a full turn is folded to just below zero, for example 359.995 to
    // -0.005, so that comparisons near 0 tolerate rounding from either side.
    float z = t->localEulerAngles().z;
    return z > 359.99f ? z - 360.0f : z;
}

TEST(AnimateSpinnerTest, TurnsBackwardsOneEasedTurnAfterAnotherOnGameTime) {
    engine::testing::Harness harness(0.125f);
    GameObject* go = Element("Busy");
    Transform* wheel = Element("Wheel", go->transform())->transform();
    // A tilt and a scale that differ from the defaults, so the checks after the scope prove that
    // enabling the spinner resets both.
    wheel->SetLocalEulerAngles(Vector3(0, 0, 30));
    wheel->SetLocalScale(Vector3(2, 2, 2));
    {
        BuildScope scope;
        auto* spinner = go->AddComponent<AnimateSpinner>();
        spinner->spinner = wheel;
        spinner->spinnerSpeed = 180.0f;  // a turn in 2 s
    }
    EXPECT_NEAR(Z(wheel), 0.0f, 1e-3f) << "starts from no rotation";
    EXPECT_EQ(wheel->localScale(), Vector3::One());
    harness.StepFrames(8);  // half a turn's time, out-cubic: 0.875 of the turn
    // Eight frames are 1 s, half of the 2 s turn: 1 - 0.5³ = 0.875, and 0.875 × 360 = 315 degrees
    // backwards, which reads as 45.
    EXPECT_NEAR(Z(wheel), 360.0f - 315.0f, 1e-2f);
    harness.StepFrames(8);
    EXPECT_NEAR(Z(wheel), 0.0f, 1e-2f);
    harness.StepFrames(8);
    EXPECT_NEAR(Z(wheel), 45.0f, 1e-2f) << "the next turn eases the same way";
    harness.runtime().SetTimeScale(0.0f);
    harness.StepFrames(4);
    EXPECT_NEAR(Z(wheel), 45.0f, 1e-2f) << "game time";
    harness.runtime().SetTimeScale(1.0f);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_NEAR(Z(wheel), 0.0f, 1e-3f) << "each enable starts over";
    harness.StepFrames(8);
    EXPECT_NEAR(Z(wheel), 45.0f, 1e-2f) << "with one tween, not two";
}

TEST(AnimateSpinnerTest, ASpinnerWithoutSpeedStandsStill) {
    engine::testing::Harness harness(0.125f);
    LogCapture log;
    GameObject* go = Element("Busy");
    Transform* wheel = Element("Wheel", go->transform())->transform();
    {
        BuildScope scope;
        auto* spinner = go->AddComponent<AnimateSpinner>();
        spinner->spinner = wheel;
        // The time for a turn is 360 divided by the speed, so 0 has no usable duration; the
        // spinner logs it and leaves the wheel alone.
        spinner->spinnerSpeed = 0.0f;
    }
    harness.StepFrames(4);
    EXPECT_NEAR(Z(wheel), 0.0f, 1e-4f);
    EXPECT_TRUE(log.Contains("AnimateSpinner: a speed of 0"));
}

}  // namespace
