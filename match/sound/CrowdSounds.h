#pragma once

#include <memory>
#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "frame/sound/SoundsConfig.h"
#include "frame/spine/SceneSingleton.h"

class KickEventData;
class PlayerData;
struct ShotResultData;

// The crowd of the match: a looping murmur, a cheer after a goal and a groan after any other result (the
// murmur ducks meanwhile), the match-begin sound before the first kick and a drumroll while the shot is on
// its way. Murmur, cheer and groan only start while sound is on.
class CrowdSounds : public SceneSingleton<CrowdSounds> {
public:
    static constexpr float reactionFadeDuration = 0.1f;  // seconds
    static constexpr float idleFadeDuration = 0.5f;

    // Scene data.
    std::shared_ptr<const SoundsConfig> soundsConfig;  // the sound manager's table when none is set
    engine::Ref<engine::AudioSource> idleAudioSource;
    engine::Ref<engine::AudioSource> reactionAudioSource;
    float idleVolumeDuringReaction = 0.1f;
    float idleVolumeDuringEndGame = 0.1f;

    // State.
    bool addedListeners = false;
    bool isFirstShot = true;
    bool gameFinished = false;
    std::optional<SoundEntry> idle;
    std::optional<SoundEntry> cheer;
    std::optional<SoundEntry> miss;

    // Fades the murmur in (to its table volume) and starts it when it is not playing.
    void PlayIdle();

    void OnReadyToStartFreeKick(std::shared_ptr<PlayerData> player);
    void OnTrajectoryCreated(std::shared_ptr<KickEventData> kickEventData);
    void OnPredictionReached(std::shared_ptr<KickEventData> kickEventData);
    void OnShotResult(const ShotResultData& shot);
    void OnGameFinished();
    void OnSoundSettingChanged(bool soundOn);

protected:
    void OnAwake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine StartUp();
    // A cheer or a groan over the ducked murmur.
    void PlayReaction(const std::optional<SoundEntry>& entry);
    float IdleVolume() const { return idle ? idle->volume : 1.0f; }
    static bool SoundOn();
};
