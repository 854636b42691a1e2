/*
 * Builds a pool of effect sources and one music source under a persistent container, then plays
 * sounds looked up in soundsData. OnAwake starts StartUp, which starts LoadSounds one frame later;
 * soundsLoaded, set there, opens playback. An effect takes the next source in the ring, and one
 * index addresses both its source in audioSourceSFXs and its pending delay in delayedSounds_.
 * Music runs through two routines, a start and a fade, and a new request cancels both before it
 * goes on, so they don't compete for the one source.
 */
#include "frame/sound/SoundManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "frame/prefs/PlayerPreferencesManager.h"

bool SoundManager::soundOn() const {
    return PlayerPreferencesManager::GetBoolKey(PlayerPreferencesManager::SoundOnKey);
}

bool SoundManager::musicOn() const {
    return PlayerPreferencesManager::GetBoolKey(PlayerPreferencesManager::MusicOnKey);
}

// Null for an index outside the pool, which covers the time before StartUp and after
// DestroySources, when the pool is empty.
engine::AudioSource* SoundManager::audioSourceSFX(int index) const {
    if (index < 0 || index >= static_cast<int>(audioSourceSFXs.size())) return nullptr;
    return audioSourceSFXs[static_cast<std::size_t>(index)].Get();
}

void SoundManager::OnAwake() {
    if (!soundsData) {
        if (std::optional<SoundsConfig> shipped = SoundsConfig::LoadShipped())
            soundsData = std::make_shared<SoundsConfig>(std::move(*shipped));
    }
    // Comes after the table is in place, whether from the scene or from the shipped file; with
    // neither, only effects that bring their own clip can play.
    if (soundsData) soundsData->RegisterClips();
    StartRoutine(StartUp());
}

engine::Routine SoundManager::StartUp() {
    engine::GameObject* container = engine::GameObject::Create("AudioSourceContainer");
    engine::DontDestroyOnLoad(container);
    audioSourcesContainer_ = container;
    audioSourceSFXs.clear();
    // One empty handle per source, so CancelDelayed and PlaySound can index both lists alike.
    delayedSounds_.assign(kSourceCount, engine::RoutineHandle{});
    for (int i = 0; i < kSourceCount; ++i) {
        engine::GameObject* go =
            engine::GameObject::Create("AudioSourceSFX" + std::to_string(i), container->transform());
        auto* source = go->AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
        audioSourceSFXs.emplace_back(source);
    }
    engine::GameObject* music = engine::GameObject::Create("AudioSourceMusic", container->transform());
    auto* musicSource = music->AddComponent<engine::AudioSource>();
    musicSource->SetPlayOnAwake(false);
    audioSourceMusic_ = musicSource;

    co_await engine::NextFrame{};
    StartRoutine(LoadSounds());
}

engine::Routine SoundManager::LoadSounds() {
    // The clips are known from the table already; this only keeps the readiness two frames after start.
    co_await engine::NextFrame{};
    soundsLoaded = true;
}

int SoundManager::PlaySound(SoundType soundId) {
    SoundOptions options;
    options.soundId = soundId;
    return PlaySound(options);
}

int SoundManager::PlaySound(SoundType soundId, float volume) {
    SoundOptions options;
    options.soundId = soundId;
    options.volume = volume;
    return PlaySound(options);
}

int SoundManager::PlaySound(const SoundOptions& options) {
    // Refusals come before the ring moves on, so a refused sound neither cuts off a playing one
    // nor uses up a turn.
    if ((options.soundId == SoundType::Invalid && !options.audioClip) || !soundOn()) return -1;
    SoundEntry entry;
    const bool known = soundsData && soundsData->TryGetValue(options.soundId, entry);
    if (!known) {
        if (!options.audioClip) return -1;
        entry = SoundEntry{options.soundId, *options.audioClip, 1.0f, 0.0f};
    }
    // The caller's clip replaces only the clip; the table's volume and pitch spread still apply.
    if (options.audioClip) entry.clip = *options.audioClip;
    if (!soundsLoaded || audioSourceSFXs.empty()) return -1;

    // Steps to the next source and wraps: after 18 comes 19, after 19 comes 0. The twenty-first
    // sound in a row therefore cuts off the first if it is still playing.
    const int index =
        iCurrentSource_ + 1 < static_cast<int>(audioSourceSFXs.size()) ? iCurrentSource_ + 1 : 0;
    engine::AudioSource* source = audioSourceSFX(index);
    if (source == nullptr) return -1;
    iCurrentSource_ = index;
    // A delay left from this source's last turn would otherwise start its old clip over the new
    // sound.
    CancelDelayed(index);
    source->Stop();

    float pitch = options.pitch;
    // A pitch of 1 with a pitchRange of 0.1 ends up between 0.9 and 1.1; ranges up to 0.01 count
    // as none.
    if (entry.pitchRange > 0.01f) pitch += engine::Random::Range(-entry.pitchRange, entry.pitchRange);
    source->SetPitch(pitch);
    const float globalVolume = soundsData ? soundsData->GlobalVolumeMultiplier() : 1.0f;
    source->SetVolume(options.volume * entry.volume * globalVolume);

    if (options.delay != 0.0f)
        delayedSounds_[static_cast<std::size_t>(index)] =
            StartRoutine(DelayedSound(index, entry.clip, options.delay));
    else
        source->PlayOneShot(entry.clip);
    return index;
}

engine::Routine SoundManager::DelayedSound(int index, engine::AudioClip clip, float delay) {
    co_await engine::WaitSeconds{delay};
    // Pitch and volume were set on the source when PlaySound ran; only the clip and the start
    // wait. The source is fetched again because it may be gone after the wait.
    if (engine::AudioSource* source = audioSourceSFX(index)) {
        source->SetClip(clip);
        source->SetLoop(false);
        source->Play();
    }
}

void SoundManager::CancelDelayed(int index) {
    if (index < 0 || index >= static_cast<int>(delayedSounds_.size())) return;
    engine::RoutineHandle& pending = delayedSounds_[static_cast<std::size_t>(index)];
    if (pending) StopRoutine(pending);
    pending = {};
}

void SoundManager::StopSound(int iSource) {
    if (iSource < 0 || iSource >= kSourceCount) return;
    CancelDelayed(iSource);
    if (engine::AudioSource* source = audioSourceSFX(iSource)) source->Stop();
}

void SoundManager::StopSFXSounds() {
    for (int i = 0; i < kSourceCount; ++i) StopSound(i);
}

void SoundManager::StopMusicRoutines() {
    if (musicDelayed) StopRoutine(musicDelayed);
    if (musicFade_) StopRoutine(musicFade_);
    musicDelayed = {};
    musicFade_ = {};
}

void SoundManager::StopAllSounds() {
    StopMusicRoutines();
    StopSFXSounds();
    if (engine::AudioSource* music = audioSourceMusic()) music->Stop();
}

void SoundManager::PlayMusic(SoundType musicTune) {
    if (!musicOn()) return;
    // A fade still running would silence the new tune.
    StopMusicRoutines();
    musicDelayed = StartRoutine(DelayedMusic(musicTune));
}

engine::Routine SoundManager::DelayedMusic(SoundType tune) {
    while (!soundsLoaded) co_await engine::EndOfFrame{};
    engine::AudioSource* music = audioSourceMusic();
    if (music == nullptr) co_return;
    // StopMusic sets the tune to Invalid, so a tune that is fading out doesn't count as already
    // playing and does restart.
    if (music->isPlaying() && currentMusicTune_ == tune) co_return;
    SoundEntry entry;
    // A tune missing from the table changes nothing: music already playing goes on.
    if (!soundsData || !soundsData->TryGetValue(tune, entry)) co_return;
    music->SetClip(entry.clip);
    // Also undoes the silence a fade leaves behind.
    music->SetVolume(entry.volume * soundsData->GlobalVolumeMultiplier());
    music->SetLoop(true);
    currentMusicTune_ = tune;
    co_await engine::EndOfFrame{};
    if (engine::AudioSource* source = audioSourceMusic()) source->Play();
}

void SoundManager::StopMusic(bool fadeOut) {
    engine::AudioSource* music = audioSourceMusic();
    if (music == nullptr) return;
    // A start still waiting for its frame would bring the music back after this stop.
    StopMusicRoutines();
    if (fadeOut)
        musicFade_ = StartRoutine(FadeOutMusic());
    else
        music->Stop();
    currentMusicTune_ = SoundType::Invalid;
}

engine::Routine SoundManager::FadeOutMusic() {
    engine::AudioSource* music = audioSourceMusic();
    if (music == nullptr) co_return;
    const float start = music->volume();
    float elapsed = 0.0f;
    while (elapsed < MusicFadeOutSeconds) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
        engine::AudioSource* source = audioSourceMusic();
        if (source == nullptr) co_return;
        const float t = std::clamp(elapsed / MusicFadeOutSeconds, 0.0f, 1.0f);
        // Linear from the starting volume to 0: from 0.8, after 0.075 of the 0.15 seconds, t is
        // 0.5 and the volume 0.4.
        source->SetVolume(std::clamp(start + (0.0f - start) * t, 0.0f, 1.0f));
    }
}

void SoundManager::DestroySources() {
    for (const engine::Ref<engine::AudioSource>& source : audioSourceSFXs)
        if (source) engine::Destroy(source->gameObject());
    audioSourceSFXs.clear();
    delayedSounds_.clear();
    if (audioSourceMusic_) engine::Destroy(audioSourceMusic_->gameObject());
    audioSourceMusic_.Reset();
    if (audioSourcesContainer_) engine::Destroy(audioSourcesContainer_.Get());
    audioSourcesContainer_.Reset();
}

void SoundManager::ResetInstance() {
    StopMusicRoutines();
    // Has to run before DestroySources, which empties delayedSounds_ and with it the handles
    // needed to stop the waiting routines.
    for (int i = 0; i < static_cast<int>(delayedSounds_.size()); ++i) CancelDelayed(i);
    DestroySources();
    soundsLoaded = false;
}

void SoundManager::OnSingletonDestroy() {
    // The container lives in the persistent scene on its own; it goes with its manager.
    DestroySources();
}
