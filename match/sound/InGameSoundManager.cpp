/*
 * Turns match events and direct calls into sound effects. A routine started on waking waits for
 * the player's profile and the game config, then sets the ground type that footstep and
 * pitch-bounce picks use; until then it stays at its default, grass. Contact handlers pick a
 * variant from the sound table and hand it to Play, which skips Invalid and forwards to the sound
 * manager. Post and net sounds first pass a throttle, each with its own time stamp.
 */
#include "match/sound/InGameSoundManager.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "frame/sound/SoundManager.h"
#include "match/field/MatchStreams.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"
#include "online/IOnlineSession.h"
#include "online/ProfileHelpers/ArenaProfileExtensions.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"

void InGameSoundManager::OnAwake() {
    StartRoutine(ReadGroundType());
}

// Each registration here is undone in OnDisable; a new event needs a line in both, or it would go
// on calling a disabled component.
void InGameSoundManager::OnEnable() {
    GameplayCallbacks::OnGoalKeeperHitBall.Register<&InGameSoundManager::OnGoalKeeperHitBall>(this);
    GameplayCallbacks::OnBallCollisionEnter.Register<&InGameSoundManager::OnBallCollisionEnter>(this);
    GameplayCallbacks::OnBallNetCollision.Register<&InGameSoundManager::OnBallNetCollision>(this);
}

void InGameSoundManager::OnDisable() {
    GameplayCallbacks::OnGoalKeeperHitBall.Unregister<&InGameSoundManager::OnGoalKeeperHitBall>(this);
    GameplayCallbacks::OnBallCollisionEnter.Unregister<&InGameSoundManager::OnBallCollisionEnter>(this);
    GameplayCallbacks::OnBallNetCollision.Unregister<&InGameSoundManager::OnBallNetCollision>(this);
}

engine::Routine InGameSoundManager::ReadGroundType() {
    const engine::WaitUntil profileAndConfig{[] {
        const IOnlineSession* session = IOnlineSession::Instance();
        return session != nullptr && session->UserProfile() && session->GameConfig();
    }};
    co_await profileAndConfig;
    // The session and its records are fetched and checked again after the wait instead of being
    // carried out of the condition. If something has gone by then, the routine ends and the ground
    // keeps its default.
    const IOnlineSession* session = IOnlineSession::Instance();
    if (session == nullptr) co_return;
    const auto profile = session->UserProfile();
    const auto config = session->GameConfig();
    if (!profile || !config) co_return;
    const Online::Server::Models::ArenaProfile* arena =
        profile->gameProfile ? &profile->gameProfile->arenaProfile : nullptr;
    currentArenaId = ArenaProfileExtensions::GetCurrentCareerId(arena, config.get());
    groundType = GroundTypeOf(arenaSoundTypes, currentArenaId);
}

ArenaGroundType InGameSoundManager::GroundTypeOf(const std::vector<ArenaSoundType>& arenaSoundTypes,
                                                 const std::string& arenaId) {
    ArenaGroundType ground = ArenaGroundType::Grass;
    // No early exit on a match: scanning on is what lets a later entry for the same arena override
    // an earlier one.
    for (const ArenaSoundType& entry : arenaSoundTypes)
        if (entry.arenaId == arenaId) ground = entry.groundType;
    return ground;
}

// ---------------------------------------------------------------- playing

const SoundsConfig* InGameSoundManager::Table() const {
    if (soundsConfig) return soundsConfig.get();
    const SoundManager* manager = SoundManager::instance();
    return manager != nullptr ? manager->soundsData.get() : nullptr;
}

float InGameSoundManager::FootstepsVolume() const {
    const SoundsConfig* table = Table();
    return table != nullptr ? table->FootstepsVolumeMultiplier() : 1.0f;
}

engine::RandomSource& InGameSoundManager::Effects() {
    return MatchStreams::Of(MatchRandomStream::Effects, fallbackEffects_);
}

void InGameSoundManager::Play(SoundType sound, float volume) {
    if (sound == SoundType::Invalid) return;
    if (SoundManager* manager = SoundManager::instance()) manager->PlaySound(sound, volume);
}

void InGameSoundManager::PlayCharacterFootstepSound() {
    const SoundsConfig* table = Table();
    if (table == nullptr) return;
    Play(table->GetRandomFootstep(groundType, Effects()), table->FootstepsVolumeMultiplier());
}

SoundType InGameSoundManager::BallHitSound(float power, int k) {
    // Metres per second become km/h less 60, cut in steps of 25. A power of 30 is 108 km/h, so 48,
    // and gives the medium sound; 35 is 126 km/h, so 66, and gives the fast one; 45 is 162 km/h,
    // so 102, and leaves the choice to k.
    const float aboveSixty = power * 3.6f - 60.0f;
    if (aboveSixty < 25.0f) return SoundType::Ball_Foot_Slow;
    if (aboveSixty < 50.0f) return SoundType::Ball_Foot_Medium;
    if (aboveSixty < 75.0f) return SoundType::Ball_Foot_Fast;
    if (aboveSixty < 100.0f) return SoundType::Ball_Foot_Slow;
    return k == 1   ? SoundType::Ball_Foot_Slow
           : k == 2 ? SoundType::Ball_Foot_Medium
                    : SoundType::Ball_Foot_Fast;
}

void InGameSoundManager::PlayBallHitSound(const KickEventData& kickEventData) {
    // Drawn for every kick, though k counts only from 160 km/h up, so each call takes one draw
    // from the effects stream whatever the speed.
    const int k = Effects().Range(1, 4);
    Play(BallHitSound(kickEventData.Power, k));
}

void InGameSoundManager::OnBallCollisionEnter(const engine::Collision& collision) {
    const engine::Collider* other = collision.collider();
    if (other == nullptr) return;
    const SoundsConfig* table = Table();
    if (other->CompareTag("Gates")) {
        // Of the three surfaces only the posts are throttled; wall and pitch contacts ask for a
        // sound at every contact.
        PlayGoalPostSound();
    } else if (other->CompareTag("DummyWall")) {
        if (table != nullptr)
            Play(table->GetRandomBallCollisionSound(BallCollisionSoundType::GoalkeeperHands, Effects()));
    } else if (other->CompareTag("FootballPitch")) {
        if (table != nullptr) Play(table->GetRandomBallSound(groundType, Effects()), FootstepsVolume());
    }
}

bool InGameSoundManager::PassesThrottle(float& lastTime) {
    const float now = engine::Time::time();
    // The stamp moves only when a sound passes, so refused contacts do not prolong the silence.
    // With contacts at 5.00, 5.06 and 5.12 seconds the first plays, the second is dropped and the
    // third plays, being 0.12 after the first.
    if (now - lastTime < sfxThrottle) return false;
    lastTime = now;
    return true;
}

void InGameSoundManager::PlayGoalPostSound() {
    if (!PassesThrottle(lastGoalPostCollisionTime)) return;
    if (const SoundsConfig* table = Table())
        Play(table->GetRandomBallCollisionSound(BallCollisionSoundType::Goalpost, Effects()));
}

void InGameSoundManager::PlayNetCollisionSound() {
    if (!PassesThrottle(lastNetCollisionTime)) return;
    if (const SoundsConfig* table = Table())
        Play(table->GetRandomBallCollisionSound(BallCollisionSoundType::Net, Effects()));
}

void InGameSoundManager::OnBallNetCollision() {
    PlayNetCollisionSound();
}

void InGameSoundManager::OnGoalKeeperHitBall(std::shared_ptr<KickEventData> /*kickEventData*/) {
    if (const SoundsConfig* table = Table())
        Play(table->GetRandomBallCollisionSound(BallCollisionSoundType::GoalkeeperHands, Effects()));
}

void InGameSoundManager::PlayGoalKeeperGruntSound() {
    Play(SoundType::Goalkeeper_Grunt);
}

void InGameSoundManager::OnGoalkeeperLongJump() {
    Play(SoundType::Goalkeeper_Grunt);
}

void InGameSoundManager::PlayGoalkeeperLaugh() {
    Play(SoundType::Goalkeeper_Laugh01);
}
