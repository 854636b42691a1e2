#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/crypto/Guid.h"
#include "engine/platform/Preferences.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "frame/sound/SoundManager.h"
#include "frame/sound/SoundsConfig.h"

namespace test_support {

// The frame's sound manager playing the given table with sound and music on (the preferences' first-run
// defaults, in a file of the test's own). Make it after the engine harness; the sounds count as loaded
// two frames later. What plays shows in engine::AudioLog.
class SoundsOn {
public:
    explicit SoundsOn(std::shared_ptr<SoundsConfig> table)
        : prefsFile_(std::filesystem::temp_directory_path() /
                     ("freekick-sounds-" + engine::Guid::NewGuid().ToStringN())) {
        engine::Preferences::SetFilePathForTesting(prefsFile_.string());
        prefs =
            engine::GameObject::Create("PlayerPreferencesManager")->AddComponent<PlayerPreferencesManager>();
        engine::GameObject* go = engine::GameObject::Create("SoundManager");
        go->SetActive(false);
        manager = go->AddComponent<SoundManager>();
        manager->soundsData = std::move(table);
        go->SetActive(true);
    }
    ~SoundsOn() {
        engine::Preferences::SetFilePathForTesting("");
        std::error_code ignored;
        std::filesystem::remove(prefsFile_, ignored);
    }
    SoundsOn(const SoundsOn&) = delete;
    SoundsOn& operator=(const SoundsOn&) = delete;

    PlayerPreferencesManager* prefs = nullptr;
    SoundManager* manager = nullptr;

    // A table entry whose clip id names the sound.
    static SoundEntry Entry(SoundType type, const std::string& clip, float length = 0.5f,
                            float volume = 1.0f) {
        return SoundEntry{type, engine::AudioClip{clip, length}, volume, 0.0f};
    }

private:
    std::filesystem::path prefsFile_;
};

}  // namespace test_support
