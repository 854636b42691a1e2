/*
 * Checks that clicking a button plays its configured sound through the sound manager, and plays
 * nothing while the manager is absent, still loading or the component is disabled. Each test
 * builds its own manager and button, fires onClick by hand and reads the audio log for the
 * outcome. Two harness frames must pass after the manager wakes before a click is heard.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioLog.h"
#include "engine/core/GameObject.h"
#include "engine/crypto/Guid.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "frame/sound/ButtonSound.h"
#include "frame/sound/SoundManager.h"

namespace fs = std::filesystem;
using engine::AudioLog;
using engine::GameObject;

namespace {

class ButtonSoundTest : public ::testing::Test {
protected:
    // The harness member is already built when this body runs, so objects can be created here. The
    // GUID gives each test its own preferences file.
    ButtonSoundTest()
        : prefsFile_(fs::temp_directory_path() / ("freekick-button-" + engine::Guid::NewGuid().ToStringN())) {
        engine::Preferences::SetFilePathForTesting(prefsFile_.string());
        GameObject::Create("PlayerPreferencesManager")->AddComponent<PlayerPreferencesManager>();
    }
    ~ButtonSoundTest() override {
        engine::Preferences::SetFilePathForTesting("");
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove(prefsFile_, ignored);
    }

    void MakeManager() {
        GameObject* go = GameObject::Create("SoundManager");
        // Kept inactive until soundsData is assigned, so the manager wakes with this table already
        // in place.
        go->SetActive(false);
        auto* manager = go->AddComponent<SoundManager>();
        auto table = std::make_shared<SoundsConfig>();
        table->list = {SoundEntry{SoundType::NeutralClick, {"click", 0.1f}, 1.0f, 0.0f},
                       SoundEntry{SoundType::CloseClick, {"close", 0.1f}, 1.0f, 0.0f}};
        table->OnEnable();
        manager->soundsData = table;
        go->SetActive(true);
    }

    engine::Button* MakeButton(SoundType sound) {
        GameObject* go = GameObject::Create("CloseButton");
        go->SetActive(false);
        auto* button = go->AddComponent<engine::Button>();
        go->AddComponent<ButtonSound>()->soundType = sound;
        go->SetActive(true);
        return button;
    }

    fs::path prefsFile_;
    engine::testing::Harness harness;
};

TEST_F(ButtonSoundTest, ClickPlaysTheButtonsSoundOnceTheSoundsAreLoaded) {
    MakeManager();
    engine::Button* button = MakeButton(SoundType::CloseClick);
    // This click is dropped, not queued: after loading, the log holds just the one entry from the
    // second click.
    button->onClick.Invoke();  // before the sounds are loaded
    EXPECT_TRUE(AudioLog::Current().empty());
    harness.StepFrames(2);
    button->onClick.Invoke();
    ASSERT_EQ(AudioLog::Current().size(), 1u);
    EXPECT_EQ(AudioLog::Current().back().clipId, "close");
}

TEST_F(ButtonSoundTest, NoManagerOrDisabledSoundPlaysNothing) {
    engine::Button* button = MakeButton(SoundType::NeutralClick);
    button->onClick.Invoke();  // no sound manager yet
    MakeManager();
    harness.StepFrames(2);
    button->GetComponent<ButtonSound>()->SetEnabled(false);
    button->onClick.Invoke();
    EXPECT_TRUE(AudioLog::Current().empty());
    // Disabling takes the listener off the button instead of leaving it there to ignore clicks.
    EXPECT_EQ(button->onClick.listenerCount(), 0u);
    button->GetComponent<ButtonSound>()->SetEnabled(true);
    button->onClick.Invoke();
    // Exactly one entry, so enabling again added a single listener and the two earlier clicks were
    // not replayed.
    EXPECT_EQ(AudioLog::Current().size(), 1u);
}

}  // namespace
