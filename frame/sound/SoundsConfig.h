#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/OrderedMap.h"
#include "engine/math/Random.h"
#include "frame/sound/SoundType.h"

// One sound of the table: the clip, its volume and how far its pitch may wander.
struct SoundEntry {
    SoundType soundType = SoundType::Invalid;
    engine::AudioClip clip;
    float volume = 1.0f;
    float pitchRange = 0.0f;

    std::string Name() const { return std::string(SoundTypeName(soundType)); }
};

// The same four fields as a sound asset of its own.
struct SoundEntrySo {
    SoundType soundType = SoundType::Invalid;
    engine::AudioClip clip;
    float volume = 1.0f;
    float pitchRange = 0.0f;

    std::string Name() const { return std::string(SoundTypeName(soundType)); }
};

// Variants for one ground: footsteps, or the ball on the ground.
struct FootstepSounds {
    ArenaGroundType arenaType = ArenaGroundType::Sand;
    std::vector<SoundEntry> list;
};

struct BallCollisionSounds {
    BallCollisionSoundType collisionType = BallCollisionSoundType::Goalpost;
    std::vector<SoundEntry> list;
};

// The sound table: every SoundType's clip with its volume and pitch spread, plus the groups the match picks
// random variants from. Read from content/sound/sounds.json. The look-up tables are built when the asset is
// enabled; disabling drops the sound table, so every look-up fails until it is enabled again.
class SoundsConfig {
public:
    static constexpr std::string_view DefaultPath = "sound/sounds.json";

    // ---- asset data ----
    float globalVolumeMultiplier = 1.0f;
    std::vector<SoundEntry> list;
    float footstepsVolumeMultiplier = 1.0f;
    std::vector<FootstepSounds> footstepList;
    std::vector<FootstepSounds> ballList;
    std::vector<BallCollisionSounds> ballCollisionList;
    std::vector<SoundEntry> goalkeeperLaughs;
    std::vector<SoundEntrySo> additionalSoundsList;

    // ---- built from it ----
    std::optional<engine::OrderedMap<SoundType, SoundEntry>> sounds;
    engine::OrderedMap<ArenaGroundType, std::vector<SoundEntry>> footstepSounds;
    engine::OrderedMap<ArenaGroundType, std::vector<SoundEntry>> ballSounds;
    engine::OrderedMap<BallCollisionSoundType, std::vector<SoundEntry>> ballCollisionSounds;

    float GlobalVolumeMultiplier() const { return globalVolumeMultiplier; }
    float FootstepsVolumeMultiplier() const { return footstepsVolumeMultiplier; }

    // Builds the tables from the lists; an id already in the table keeps its first entry.
    void OnEnable();
    void OnDisable();

    bool TryGetValue(SoundType type, SoundEntry& entry) const;
    // A variant of the ground's group (the first group when the ground has none); Invalid for a missing or
    // empty group.
    SoundType GetRandomFootstep(ArenaGroundType ground) const;
    SoundType GetRandomBallSound(ArenaGroundType ground) const;
    SoundType GetRandomBallCollisionSound(BallCollisionSoundType kind) const;
    SoundType GetRandomGoalkeeperLaughter() const;
    // The same picks from a source of the caller's (a match draws from its own seeded stream).
    SoundType GetRandomFootstep(ArenaGroundType ground, engine::RandomSource& random) const;
    SoundType GetRandomBallSound(ArenaGroundType ground, engine::RandomSource& random) const;
    SoundType GetRandomBallCollisionSound(BallCollisionSoundType kind, engine::RandomSource& random) const;

    // Add unless the id is present.
    void AddSound(const SoundEntrySo& sound);
    void AddSound(const SoundEntry& sound);
    // Clip id per type of the general list, later entries winning.
    std::map<SoundType, std::string> GetClipNames() const;
    // Known types get the new clip, others a new entry of volume 1.
    void OverrideAudioClips(const std::map<SoundType, engine::AudioClip>& overrideClips);

    // Tells the engine the length of every clip of the table.
    void RegisterClips() const;

    // The table from its JSON text, enabled; nullopt (and a logged error) when the text is not a sound table.
    // Entries with an unknown sound type or without a clip are skipped with a warning.
    static std::optional<SoundsConfig> FromJson(std::string_view text);
    static std::optional<SoundsConfig> LoadFromFile(const std::string& path);
    // The table shipped in the content folder.
    static std::optional<SoundsConfig> LoadShipped();
};
