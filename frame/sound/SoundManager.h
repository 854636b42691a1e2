#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "frame/sound/SoundType.h"
#include "frame/sound/SoundsConfig.h"
#include "frame/spine/PersistentSingleton.h"

// Plays every sound of the game: effects on a pool of twenty sources used in turn, and one looping music
// track. The player's sound and music switches gate playback. Sources are made at start; effects are
// refused and music waits until the sounds are loaded, two frames later.
class SoundManager : public PersistentSingleton<SoundManager> {
public:
    struct SoundOptions {
        SoundType soundId = SoundType::NeutralClick;
        float pitch = 1.0f;
        float volume = 1.0f;
        float delay = 0.0f;  // seconds of game time before the sound plays
        // Kept for the option's callers; a sound plays at its volume from the start.
        bool fade = false;
        float fadeDuration = 0.0f;
        // Plays instead of the table's clip; with no table entry for soundId, at volume 1 without pitch
        // spread.
        std::optional<engine::AudioClip> audioClip;
    };

    static constexpr float MusicFadeOutSeconds = 0.15f;

    // Scene data: the sound table. When the scene sets none, the shipped table is loaded at start.
    std::shared_ptr<SoundsConfig> soundsData;

    // The index of the source used, or -1 when nothing plays.
    int PlaySound(SoundType soundId);
    int PlaySound(SoundType soundId, float volume);
    int PlaySound(const SoundOptions& options);
    // Stops that effect source (and a delayed sound waiting for it) when 0 <= iSource < 20.
    void StopSound(int iSource);
    void StopSFXSounds();
    // Effects, music and a pending music start.
    void StopAllSounds();

    // Plays the tune on the music source, looping at its table volume; a tune already playing keeps
    // playing. Nothing when the music switch is off.
    void PlayMusic(SoundType musicTune);
    void PlayBgMusic() { PlayMusic(SoundType::BgMusic); }
    // Stops at once, or fades out over MusicFadeOutSeconds of game time (the source then plays silently).
    // Either way the current tune becomes Invalid, so the next PlayMusic of the same tune restarts it.
    void StopMusic(bool fadeOut);

    bool soundOn() const;
    bool musicOn() const;
    bool SoundsLoaded() const { return soundsLoaded; }

    int nSources() const { return kSourceCount; }
    int iCurrentSource() const { return iCurrentSource_; }
    SoundType currentMusicTune() const { return currentMusicTune_; }
    engine::AudioSource* audioSourceSFX(int index) const;
    engine::AudioSource* audioSourceMusic() const { return audioSourceMusic_.Get(); }
    engine::GameObject* audioSourcesContainer() const { return audioSourcesContainer_.Get(); }

protected:
    void OnAwake() override;
    // Stops the music routines, destroys every source and the container; sounds count as not loaded.
    void ResetInstance() override;
    void OnSingletonDestroy() override;

private:
    static constexpr int kSourceCount = 20;

    engine::Routine StartUp();
    engine::Routine LoadSounds();
    engine::Routine DelayedMusic(SoundType tune);
    engine::Routine FadeOutMusic();
    engine::Routine DelayedSound(int index, engine::AudioClip clip, float delay);
    void CancelDelayed(int index);
    void StopMusicRoutines();
    void DestroySources();

    bool soundsLoaded = false;
    engine::RoutineHandle musicDelayed;
    engine::RoutineHandle musicFade_;
    engine::Ref<engine::GameObject> audioSourcesContainer_;
    std::vector<engine::Ref<engine::AudioSource>> audioSourceSFXs;
    std::vector<engine::RoutineHandle> delayedSounds_;  // per effect source
    engine::Ref<engine::AudioSource> audioSourceMusic_;
    SoundType currentMusicTune_ = SoundType::Invalid;
    int iCurrentSource_ = 0;
};
