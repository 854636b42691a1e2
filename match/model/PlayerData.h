#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "online/models/CharacterRecords.h"
#include "online/models/MatchRecords.h"

// One participant of a match: the local player, a human opponent or a bot. Participants are compared by
// identity (the models key their result tables by the object), so they are always held through
// std::shared_ptr and never copied into a second object.
class PlayerData {
public:
    using CharacterStatEnum = Online::Server::Models::CharacterStatEnum;
    using AccuracyData = Online::Server::Models::AccuracyData;
    using StatsMap = std::map<CharacterStatEnum, std::int32_t>;

    std::string azureId;  // backend account id; for a bot the player id the server sent
    std::string name;
    std::string characterId;            // e.g. "Male_Human"
    std::optional<std::string> ballId;  // gear id of the ball, none when unknown
    std::optional<std::string> botId;   // none for a human
    AccuracyData accuracyData;          // the recorded aim profile the bot's targeting follows
    std::int64_t skillRating = 0;
    StatsMap stats;
    bool isLocalPlayer = false;

    bool isBot() const { return botId.has_value(); }

    // A stat the participant lacks is a broken invariant: throws std::out_of_range
    // "Player {name}({azureId}) is missing stat {stat}".
    std::int32_t GetStatValue(CharacterStatEnum stat) const;
    std::int32_t Power() const { return GetStatValue(CharacterStatEnum::Power); }
    std::int32_t Accuracy() const { return GetStatValue(CharacterStatEnum::Accuracy); }
    std::int32_t Curvature() const { return GetStatValue(CharacterStatEnum::Curvature); }

    void SetStatValue(CharacterStatEnum stat, std::int32_t value) { stats[stat] = value; }
    void SetStatsValue(StatsMap values) { stats = std::move(values); }

    // "Power", "Accuracy", "Curvature"; the number for any other value.
    static std::string StatName(CharacterStatEnum stat);
};
