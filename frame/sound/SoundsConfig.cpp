/*
 * Reads the sound table from JSON, keeps its lists and builds lookups from them. FromJson fills
 * the lists and then calls OnEnable, which builds sounds, the map from type to entry behind
 * TryGetValue, and the grouped tables the random pickers draw from. A picker returns only a
 * SoundType, whose entry still has to be looked up. AddSound and OverrideAudioClips change sounds
 * and not the lists, so their changes last until the next OnEnable or OnDisable.
 */
#include "frame/sound/SoundsConfig.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/audio/AudioClips.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/platform/Files.h"
#include "frame/spine/ContentPaths.h"

namespace {

using Json = nlohmann::json;

// Invalid for a missing or empty group. A group of one draws no random number, and in a larger one
// the index is used as it comes, which relies on Range leaving out its upper end: three entries
// give 0, 1 or 2.
SoundType Pick(const std::vector<SoundEntry>* group, engine::RandomSource& random) {
    if (group == nullptr || group->empty()) return SoundType::Invalid;
    if (group->size() == 1) return group->front().soundType;
    const int index = random.Range(0, static_cast<int>(group->size()));
    return (*group)[static_cast<std::size_t>(index)].soundType;
}

// An unknown key falls back to the first group in the table, but a key whose group is present and
// empty gets that empty group, and so Invalid from Pick. The pointer refers into the table and
// holds only until the table is rebuilt.
template <class Key>
const std::vector<SoundEntry>* GroupOrFirst(const engine::OrderedMap<Key, std::vector<SoundEntry>>& table,
                                            Key key) {
    auto it = table.find(key);
    if (it != table.end()) return &it->second;
    return table.empty() ? nullptr : &table.begin()->second;
}

// The fallback also covers a value of the wrong type and one that doesn't fit a float: 1e300
// becomes infinite there and is dropped.
float Number(const Json& object, const char* key, float fallback) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return fallback;
    const float value = it->get<float>();
    return std::isfinite(value) ? value : fallback;
}

// One entry of a list; nullopt (with a warning) when it names no known sound or has no clip.
std::optional<SoundEntry> ReadEntry(const Json& item, const std::string& where) {
    if (!item.is_object()) {
        engine::Log::Warning("SoundsConfig: an entry of " + where + " is not an object; skipped");
        return std::nullopt;
    }
    const std::string typeName = item.value("soundType", std::string());
    std::optional<SoundType> type = ParseSoundType(typeName);
    if (!type) {
        engine::Log::Warning("SoundsConfig: unknown sound type \"" + typeName + "\" in " + where +
                             "; skipped");
        return std::nullopt;
    }
    SoundEntry entry;
    entry.soundType = *type;
    entry.clip.id = item.value("clip", std::string());
    if (entry.clip.id.empty()) {
        engine::Log::Warning("SoundsConfig: " + typeName + " in " + where + " has no clip; skipped");
        return std::nullopt;
    }
    // A negative length becomes 0, while volume and pitchRange are taken as written.
    entry.clip.length = std::max(0.0f, Number(item, "length", 0.0f));
    entry.volume = Number(item, "volume", 1.0f);
    entry.pitchRange = Number(item, "pitchRange", 0.0f);
    return entry;
}

// A missing key gives an empty list without a warning; a key that holds something else warns. An
// entry that ReadEntry rejects costs only itself, and the rest keep their order.
std::vector<SoundEntry> ReadList(const Json& root, const char* key, const std::string& where) {
    std::vector<SoundEntry> out;
    auto it = root.find(key);
    if (it == root.end()) return out;
    if (!it->is_array()) {
        engine::Log::Warning("SoundsConfig: \"" + std::string(key) + "\" of " + where + " is not a list");
        return out;
    }
    for (const Json& item : *it)
        if (std::optional<SoundEntry> entry = ReadEntry(item, where)) out.push_back(std::move(*entry));
    return out;
}

// Reads groups that each carry a kind name and a list. parse turns the name into the enum, and a
// failure drops the whole group. A group whose list ends up empty is kept.
template <class Group, class Parse>
std::vector<Group> ReadGroups(const Json& root, const char* key, const char* kindKey, Parse parse) {
    std::vector<Group> out;
    auto it = root.find(key);
    if (it == root.end() || !it->is_array()) return out;
    for (const Json& item : *it) {
        const std::string kind = item.is_object() ? item.value(kindKey, std::string()) : std::string();
        auto parsed = parse(kind);
        if (!parsed) {
            engine::Log::Warning("SoundsConfig: unknown " + std::string(kindKey) + " \"" + kind + "\" in \"" +
                                 key + "\"; group skipped");
            continue;
        }
        Group group;
        // The two group types name their kind field differently, so the branch must be settled at
        // compile time; a plain if wouldn't compile for either type.
        if constexpr (std::is_same_v<Group, FootstepSounds>)
            group.arenaType = *parsed;
        else
            group.collisionType = *parsed;
        group.list = ReadList(item, "list", std::string(key) + "/" + kind);
        out.push_back(std::move(group));
    }
    return out;
}

// Fills one grouped table and adds the same entries to sounds, where a type already present keeps
// its entry. With two Sand groups, the second's sounds can be looked up by type but aren't drawn
// from when Sand is picked.
template <class Key, class Group>
void BuildGroups(const std::vector<Group>& groups, engine::OrderedMap<Key, std::vector<SoundEntry>>& table,
                 engine::OrderedMap<SoundType, SoundEntry>& sounds, Key Group::*key) {
    table.clear();
    for (const Group& group : groups) {
        table.emplace(group.*key, group.list);  // a ground keeps its first group
        for (const SoundEntry& entry : group.list) sounds.emplace(entry.soundType, entry);
    }
}

}  // namespace

// The order decides which entry wins when a type appears twice: list first, then footsteps, ball,
// collisions, laughs and additional sounds. Starting from a new map drops earlier additions and
// overrides.
void SoundsConfig::OnEnable() {
    sounds.emplace();
    for (const SoundEntry& entry : list) sounds->emplace(entry.soundType, entry);
    BuildGroups(footstepList, footstepSounds, *sounds, &FootstepSounds::arenaType);
    BuildGroups(ballList, ballSounds, *sounds, &FootstepSounds::arenaType);
    BuildGroups(ballCollisionList, ballCollisionSounds, *sounds, &BallCollisionSounds::collisionType);
    for (const SoundEntry& entry : goalkeeperLaughs) sounds->emplace(entry.soundType, entry);
    for (const SoundEntrySo& so : additionalSoundsList) AddSound(so);
}

// Only the lookup by type goes; the grouped tables stay, so the pickers still answer while
// TryGetValue returns false.
void SoundsConfig::OnDisable() {
    sounds.reset();
}

bool SoundsConfig::TryGetValue(SoundType type, SoundEntry& entry) const {
    if (!sounds) return false;
    auto it = sounds->find(type);
    if (it == sounds->end()) return false;
    entry = it->second;
    return true;
}

SoundType SoundsConfig::GetRandomFootstep(ArenaGroundType ground) const {
    return GetRandomFootstep(ground, *engine::Random::Shared());
}

SoundType SoundsConfig::GetRandomBallSound(ArenaGroundType ground) const {
    return GetRandomBallSound(ground, *engine::Random::Shared());
}

SoundType SoundsConfig::GetRandomBallCollisionSound(BallCollisionSoundType kind) const {
    return GetRandomBallCollisionSound(kind, *engine::Random::Shared());
}

SoundType SoundsConfig::GetRandomGoalkeeperLaughter() const {
    return Pick(&goalkeeperLaughs, *engine::Random::Shared());
}

SoundType SoundsConfig::GetRandomFootstep(ArenaGroundType ground, engine::RandomSource& random) const {
    return Pick(GroupOrFirst(footstepSounds, ground), random);
}

SoundType SoundsConfig::GetRandomBallSound(ArenaGroundType ground, engine::RandomSource& random) const {
    return Pick(GroupOrFirst(ballSounds, ground), random);
}

SoundType SoundsConfig::GetRandomBallCollisionSound(BallCollisionSoundType kind,
                                                    engine::RandomSource& random) const {
    return Pick(GroupOrFirst(ballCollisionSounds, kind), random);
}

void SoundsConfig::AddSound(const SoundEntrySo& sound) {
    AddSound(SoundEntry{sound.soundType, sound.clip, sound.volume, sound.pitchRange});
}

// Adds but doesn't replace: a type already known keeps its entry. OverrideAudioClips is the way to
// change a clip.
void SoundsConfig::AddSound(const SoundEntry& sound) {
    if (!sounds) sounds.emplace();
    sounds->emplace(sound.soundType, sound);
}

std::map<SoundType, std::string> SoundsConfig::GetClipNames() const {
    std::map<SoundType, std::string> names;
    for (const SoundEntry& entry : list) names[entry.soundType] = entry.clip.id;
    return names;
}

// A known type gets the new clip and keeps its volume and pitch spread; an unknown one is added at
// volume 1 without spread. Registering the clips is left to RegisterClips.
void SoundsConfig::OverrideAudioClips(const std::map<SoundType, engine::AudioClip>& overrideClips) {
    if (overrideClips.empty()) return;
    if (!sounds) sounds.emplace();
    for (const auto& [type, clip] : overrideClips) {
        auto it = sounds->find(type);
        if (it != sounds->end())
            it->second.clip = clip;
        else
            sounds->emplace(type, SoundEntry{type, clip, 1.0f, 0.0f});
    }
}

void SoundsConfig::RegisterClips() const {
    auto add = [](const SoundEntry& e) { engine::AudioClips::Register(e.clip); };
    for (const SoundEntry& e : list) add(e);
    for (const auto* groups : {&footstepList, &ballList})
        for (const FootstepSounds& g : *groups)
            for (const SoundEntry& e : g.list) add(e);
    for (const BallCollisionSounds& g : ballCollisionList)
        for (const SoundEntry& e : g.list) add(e);
    for (const SoundEntry& e : goalkeeperLaughs) add(e);
    for (const SoundEntrySo& so : additionalSoundsList) engine::AudioClips::Register(so.clip);
    // Picks up clips that exist only in sounds, from AddSound or an override, so those calls have
    // to come before this one.
    if (sounds)
        for (const auto& [type, e] : *sounds) add(e);
}

std::optional<SoundsConfig> SoundsConfig::FromJson(std::string_view text) {
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error("SoundsConfig: the sound table is not a JSON object");
        return std::nullopt;
    }
    SoundsConfig config;
    config.globalVolumeMultiplier = Number(root, "globalVolumeMultiplier", 1.0f);
    config.footstepsVolumeMultiplier = Number(root, "footstepsVolumeMultiplier", 1.0f);
    config.list = ReadList(root, "list", "list");
    config.footstepList = ReadGroups<FootstepSounds>(root, "footstepList", "arenaType", ParseArenaGroundType);
    config.ballList = ReadGroups<FootstepSounds>(root, "ballList", "arenaType", ParseArenaGroundType);
    config.ballCollisionList = ReadGroups<BallCollisionSounds>(root, "ballCollisionList", "collisionType",
                                                               ParseBallCollisionSoundType);
    config.goalkeeperLaughs = ReadList(root, "goalkeeperLaughs", "goalkeeperLaughs");
    for (const SoundEntry& e : ReadList(root, "additionalSoundsList", "additionalSoundsList"))
        config.additionalSoundsList.push_back(SoundEntrySo{e.soundType, e.clip, e.volume, e.pitchRange});
    // Without this the result has no lookups, and TryGetValue would fail for every type.
    config.OnEnable();
    return config;
}

std::optional<SoundsConfig> SoundsConfig::LoadFromFile(const std::string& path) {
    std::optional<std::string> text = engine::Files::ReadAllText(path);
    if (!text) {
        engine::Log::Error("SoundsConfig: cannot read the sound table at " + path);
        return std::nullopt;
    }
    return FromJson(*text);
}

std::optional<SoundsConfig> SoundsConfig::LoadShipped() {
    return LoadFromFile(ContentPaths::Resolve(DefaultPath));
}
