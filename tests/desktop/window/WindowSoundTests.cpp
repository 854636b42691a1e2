#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "desktop/window/WindowTestSupport.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "scenes/boot/TosContainer.h"

namespace {

using engine::GameObject;

struct SoundCase {
    const char* name;
    bool soundOn;
};

// SDL's disk audio driver writes the mix to a file in real time, as a sound card would play it: a click on
// the terms box's link is heard with the sound switch on and not with it off. The music switch is off, so the
// click is the only thing that could sound. (The link, not Accept: Accept hides its own box during the click,
// which takes the click sound's listener off the button before it is called.)
class WindowSoundTest : public window_test::WindowGameTest, public ::testing::WithParamInterface<SoundCase> {
protected:
    void SetUp() override {
        window_test::WindowGameTest::SetUp();
        if (IsSkipped()) return;
        audio = std::make_unique<window_test::DiskAudio>(folder / "mix.raw");
        // A returning player's switches, so the first-run defaults leave them alone.
        engine::Preferences::SetInt(PlayerPreferencesManager::FirstRunKey, 1);
        engine::Preferences::SetInt(PlayerPreferencesManager::MetricSystemKey, 1);
        engine::Preferences::SetInt(PlayerPreferencesManager::SoundOnKey, GetParam().soundOn ? 1 : 0);
        engine::Preferences::SetInt(PlayerPreferencesManager::MusicOnKey, 0);
    }
    void TearDown() override {
        window_test::WindowGameTest::TearDown();
        audio.reset();
    }

    std::unique_ptr<window_test::DiskAudio> audio;
};

TEST_P(WindowSoundTest, AButtonClickIsHeardOnlyWithTheSoundOn) {
    Launch(false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(front->audio(), nullptr) << "the disk audio driver did not open";
    TosContainer* terms = nullptr;
    ASSERT_TRUE(FramesUntil([&] {
        GameObject* splash = GameObject::Find("Splash");
        terms = splash ? splash->GetComponent<TosContainer>() : nullptr;
        return terms && terms->IsShown();
    }));
    Frame();
    const std::size_t beforeClick = audio->Samples().size();
    ASSERT_TRUE(ClickOn(window_test::Child("Splash", "TermsBox/TermsOfService")));
    ASSERT_TRUE(FramesUntil(
        [] { return engine::Device::LastOpenedURL().find("/terms-of-service") != std::string::npos; }, 30));
    // The device plays in real time; the click's clip lasts 0.15 s.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    while (std::chrono::steady_clock::now() < until) {
        Frame();
        SDL_Delay(10);
    }
    front.reset();  // closes the device: everything mixed is in the file
    const std::vector<float> samples = audio->Samples();
    ASSERT_GT(samples.size(), beforeClick + 48000u / 4u) << "the device wrote less than it played";
    EXPECT_EQ(window_test::DiskAudio::Peak(samples, 0, beforeClick), 0.0f) << "sound before the click";
    const float after = window_test::DiskAudio::Peak(samples, beforeClick, samples.size());
    if (GetParam().soundOn) {
        EXPECT_GT(after, 0.05f) << "the click was not heard";
    } else {
        EXPECT_EQ(after, 0.0f) << "a sound with the sound switched off";
    }
}

INSTANTIATE_TEST_SUITE_P(Switch, WindowSoundTest,
                         ::testing::Values(SoundCase{"SoundOn", true}, SoundCase{"SoundOff", false}),
                         [](const ::testing::TestParamInfo<SoundCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
