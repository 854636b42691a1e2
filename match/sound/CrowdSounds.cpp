/*
 * Mixes a looping crowd murmur with one-shot reactions to shots, and drives the drumroll and the
 * opening sound through the sound manager. A start-up routine looks up the sounds, waits for the
 * match scene and then starts the murmur. Every volume change is a tween on one of two audio
 * sources, so older tweens on a source are killed before a new one takes over. The sound setting
 * is checked before playing and also acts on running sources when it changes.
 */
#include "match/sound/CrowdSounds.h"

#include "engine/tween/AudioTweens.h"
#include "engine/tween/Tweens.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "frame/sound/SoundManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/field/GatesController.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/GameplayEventsController.h"
#include "match/model/ShotResultData.h"

namespace {

// Empty when there is no table or the table lacks the type, so callers handle both cases alike.
std::optional<SoundEntry> Lookup(const SoundsConfig* table, SoundType type) {
    SoundEntry entry;
    if (table != nullptr && table->TryGetValue(type, entry)) return entry;
    return std::nullopt;
}

}  // namespace

void CrowdSounds::OnAwake() {
    StartRoutine(StartUp());
}

bool CrowdSounds::SoundOn() {
    return PlayerPreferencesManager::GetBoolKey(PlayerPreferencesManager::SoundOnKey);
}

// The component's own table wins over the sound manager's. Turn, prediction and trajectory
// listeners are registered before the wait, the result and global ones after it.
engine::Routine CrowdSounds::StartUp() {
    const SoundsConfig* table = soundsConfig.get();
    if (table == nullptr)
        if (const SoundManager* manager = SoundManager::instance()) table = manager->soundsData.get();
    idle = Lookup(table, SoundType::Crowd_Idle);
    cheer = Lookup(table, SoundType::Crowd_Cheer);
    miss = Lookup(table, SoundType::Crowd_Miss);
    if (idle) {
        if (engine::AudioSource* source = idleAudioSource.Get()) {
            source->SetClip(idle->clip);
            source->SetVolume(idle->volume);
            source->SetLoop(true);
            source->SetPlayOnAwake(false);
        }
    }
    GameplayCallbacks::OnReadyToStartFreeKick.Register<&CrowdSounds::OnReadyToStartFreeKick>(this);
    GameplayCallbacks::OnPredictionReached.Register<&CrowdSounds::OnPredictionReached>(this);
    GameplayCallbacks::OnTrajectoryCreated.Register<&CrowdSounds::OnTrajectoryCreated>(this);
    const engine::WaitUntil matchScene{
        [] { return GatesController::exists() && GameplayEventsController::exists(); }};
    co_await matchScene;
    GlobalCallbacks::OnGameFinished.Register<&CrowdSounds::OnGameFinished>(this);
    GlobalCallbacks::SoundSettingChanged.Register<&CrowdSounds::OnSoundSettingChanged>(this);
    GameplayCallbacks::OnShotResult.Register<&CrowdSounds::OnShotResult>(this);
    // Tells OnDestroy that the wait finished and the global listeners exist.
    addedListeners = true;
    if (SoundManager* manager = SoundManager::instance()) manager->StopMusic(true);
    PlayIdle();
}

// The two global listeners are left registered here, so a changed sound setting or the game's end
// still reaches a disabled component; OnDestroy removes them.
void CrowdSounds::OnDisable() {
    GameplayCallbacks::OnReadyToStartFreeKick.Unregister<&CrowdSounds::OnReadyToStartFreeKick>(this);
    GameplayCallbacks::OnPredictionReached.Unregister<&CrowdSounds::OnPredictionReached>(this);
    GameplayCallbacks::OnTrajectoryCreated.Unregister<&CrowdSounds::OnTrajectoryCreated>(this);
    GameplayCallbacks::OnShotResult.Unregister<&CrowdSounds::OnShotResult>(this);
}

void CrowdSounds::OnDestroy() {
    if (engine::AudioSource* source = idleAudioSource.Get()) engine::Tweens::Kill(source);
    if (engine::AudioSource* source = reactionAudioSource.Get()) engine::Tweens::Kill(source);
    if (addedListeners) {
        GlobalCallbacks::OnGameFinished.Unregister<&CrowdSounds::OnGameFinished>(this);
        GlobalCallbacks::SoundSettingChanged.Unregister<&CrowdSounds::OnSoundSettingChanged>(this);
    }
}

// Fades from the source's current volume, and leaves a murmur that is already playing running
// instead of restarting its clip.
void CrowdSounds::PlayIdle() {
    if (!SoundOn()) return;
    engine::AudioSource* source = idleAudioSource.Get();
    if (source == nullptr) return;
    engine::Tweens::Kill(source);
    engine::AudioTweens::Volume(source, IdleVolume(), idleFadeDuration);
    if (!source->isPlaying()) source->Play();
}

void CrowdSounds::OnReadyToStartFreeKick(std::shared_ptr<PlayerData> /*player*/) {
    if (gameFinished || !isFirstShot) return;
    isFirstShot = false;
    if (SoundManager* manager = SoundManager::instance()) manager->PlaySound(SoundType::InGame_Match_Begin);
}

// The drumroll spans the time from the finished trajectory until the prediction is reached, where
// OnPredictionReached stops it.
void CrowdSounds::OnTrajectoryCreated(std::shared_ptr<KickEventData> /*kickEventData*/) {
    if (SoundManager* manager = SoundManager::instance()) manager->PlayMusic(SoundType::Drumroll);
}

void CrowdSounds::OnPredictionReached(std::shared_ptr<KickEventData> /*kickEventData*/) {
    if (SoundManager* manager = SoundManager::instance()) manager->StopMusic(false);
}

void CrowdSounds::OnShotResult(const ShotResultData& shot) {
    PlayReaction(Online::Server::Models::ShotResultExtensions::IsGoal(shot.shotResult) ? cheer : miss);
}

// Fades the reaction in from silence while the murmur dips beneath it. Without an entry the source
// plays the clip it already has, at full volume.
void CrowdSounds::PlayReaction(const std::optional<SoundEntry>& entry) {
    if (!SoundOn()) return;
    if (engine::AudioSource* reaction = reactionAudioSource.Get()) {
        if (entry) reaction->SetClip(entry->clip);
        // An earlier fade still running would overwrite the zero volume set next.
        engine::Tweens::Kill(reaction);
        reaction->SetVolume(0.0f);
        reaction->Play();
        engine::AudioTweens::Volume(reaction, entry ? entry->volume : 1.0f, reactionFadeDuration);
    }
    engine::AudioSource* murmur = idleAudioSource.Get();
    if (murmur == nullptr) return;
    engine::Tweens::Kill(murmur);
    engine::Sequence duck = engine::Tweens::CreateSequence();
    // With the murmur as target, killing that source's tweens also cancels the pending return to
    // idle volume.
    duck.SetTarget(murmur);
    duck.Insert(0.0f, engine::AudioTweens::Volume(murmur, idleVolumeDuringReaction, idleFadeDuration));
    // The murmur starts to rise after three quarters of the clip: 3 s into a 4 s cheer. Without a
    // clip there is no length to time it by, so it stays low.
    if (entry && !entry->clip.empty())
        duck.Insert(0.75f * entry->clip.length,
                    engine::AudioTweens::Volume(murmur, IdleVolume(), idleFadeDuration));
}

// Killing the tweens first drops a reaction's scheduled rise, which would otherwise lift the
// murmur again after the end-of-game fade. The flag also keeps the opening sound from playing from
// now on.
void CrowdSounds::OnGameFinished() {
    gameFinished = true;
    engine::AudioSource* murmur = idleAudioSource.Get();
    if (murmur == nullptr) return;
    engine::Tweens::Kill(murmur);
    engine::AudioTweens::Volume(murmur, idleVolumeDuringEndGame, idleFadeDuration);
}

void CrowdSounds::OnSoundSettingChanged(bool soundOn) {
    engine::AudioSource* murmur = idleAudioSource.Get();
    engine::AudioSource* reaction = reactionAudioSource.Get();
    if (soundOn) {
        if (murmur != nullptr) {
            // Switching off leaves the volume at 0, so it has to be restored before playing.
            murmur->SetVolume(IdleVolume());
            murmur->Play();
        }
        return;
    }
    if (murmur != nullptr) {
        // The tweens go before the volume is zeroed, or a running fade would raise it again.
        engine::Tweens::Kill(murmur);
        murmur->Stop();
        murmur->SetVolume(0.0f);
    }
    if (reaction != nullptr) {
        engine::Tweens::Kill(reaction);
        reaction->Stop();
    }
}
