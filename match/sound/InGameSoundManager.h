#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/math/Random.h"
#include "frame/sound/SoundType.h"
#include "frame/sound/SoundsConfig.h"
#include "frame/spine/SceneSingleton.h"

class KickEventData;
namespace engine {
class Collision;
}

// The single entry point of the match's short sound effects: footsteps and ball contacts that depend on the
// ground of the player's career arena, the kick by shot speed, posts, net, wall and goalkeeper contacts,
// goalkeeper grunts and laughter. Everything plays through the frame's sound manager, which honours the
// sound setting; variant picks draw from the match's effects stream.
class InGameSoundManager : public SceneSingleton<InGameSoundManager> {
public:
    struct ArenaSoundType {
        std::string arenaId;
        ArenaGroundType groundType = ArenaGroundType::Grass;
    };

    static constexpr float sfxThrottle = 0.1f;  // seconds of game time between two post (or net) sounds

    // Scene data.
    std::vector<ArenaSoundType> arenaSoundTypes;
    // The sound table; the sound manager's own when the scene sets none.
    std::shared_ptr<const SoundsConfig> soundsConfig;

    // State.
    std::string currentArenaId;
    ArenaGroundType groundType = ArenaGroundType::Grass;
    float lastGoalPostCollisionTime = 0.0f;
    float lastNetCollisionTime = 0.0f;

    void PlayCharacterFootstepSound();
    // The kick's sound by its speed.
    void PlayBallHitSound(const KickEventData& kickEventData);
    // Posts ("Gates"), the wall ("DummyWall") and the ground ("FootballPitch"); other contacts are silent.
    void OnBallCollisionEnter(const engine::Collision& collision);
    void PlayNetCollisionSound();
    // What a post or crossbar contact plays; like the net sound, at most one per sfxThrottle.
    void PlayGoalPostSound();
    void PlayGoalKeeperGruntSound();
    void OnGoalkeeperLongJump();
    void PlayGoalkeeperLaugh();
    void OnGoalKeeperHitBall(std::shared_ptr<KickEventData> kickEventData);

    // The kick sound for a shot of `power` metres per second, `k` (1..3) choosing among the three above
    // 160 km/h. From 135 to 160 km/h the slow sound plays again, as designed.
    static SoundType BallHitSound(float power, int k);
    // The ground of the career arena: grass unless the list names the arena (the last entry wins).
    static ArenaGroundType GroundTypeOf(const std::vector<ArenaSoundType>& arenaSoundTypes,
                                        const std::string& arenaId);

protected:
    void OnAwake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ReadGroundType();
    void OnBallNetCollision();
    // True (and the time stamp moved on) when the last such sound is at least sfxThrottle of game time ago.
    static bool PassesThrottle(float& lastTime);
    // Plays at the table volume times `volume`; nothing for Invalid or without a sound manager.
    void Play(SoundType sound, float volume = 1.0f);
    const SoundsConfig* Table() const;
    float FootstepsVolume() const;
    engine::RandomSource& Effects();

    engine::RandomSource fallbackEffects_{0x50u};
};
