#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "online/models/CharacterRecords.h"
#include "online/models/CommonRecords.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"

// Questions about an owned character, answered from its model in the configuration (looked up by charId).
// A character whose model is missing counts as locked, at its maximum level, with no stats and no costs.
class CharacterSaveExtensions {
public:
    using CharacterSave = Online::Server::Models::CharacterSave;
    using CharacterModel = Online::Server::Models::CharacterModel;
    using CharacterStatEnum = Online::Server::Models::CharacterStatEnum;
    using CurrencyValue = Online::Server::Models::CurrencyValue;
    using InventoryProfile = Online::Server::Models::InventoryProfile;
    using PublicGameConfig = Online::Server::Models::PublicGameConfig;

    // Null when the save, the characters section or the entry is missing.
    static const CharacterModel* GetCharacterModel(const CharacterSave* save, const PublicGameConfig* config);

    // Above level 1 always; at level 1 when unlocked by default or at least one shard is held.
    static bool IsUnlocked(const CharacterSave* save, const PublicGameConfig* config,
                           const InventoryProfile* inventory);
    static bool IsAtMaxLevel(const CharacterSave* save, const PublicGameConfig* config);
    // 0 without a save.
    static std::int32_t GetLevel(const CharacterSave* save);
    // The cost of the next level; nullopt when the model is missing, the character is at its maximum level,
    // or the curves have no next level.
    static std::optional<std::vector<CurrencyValue>> GetCharacterUpgradeCost(const CharacterSave* save,
                                                                             const PublicGameConfig* config);
    // The shard and gold parts of that cost; 0 when there is none.
    static std::int32_t GetNextUpgradeShardCost(const CharacterSave* save, const PublicGameConfig* config);
    static std::int32_t GetNextUpgradeGoldCost(const CharacterSave* save, const PublicGameConfig* config);
    // The stat at the character's level; 0 when the model or the value is missing.
    static std::int32_t GetStatValue(const CharacterSave* save, CharacterStatEnum stat,
                                     const PublicGameConfig* config);
    static std::int32_t Power(const CharacterSave* save, const PublicGameConfig* config);
    static std::int32_t Accuracy(const CharacterSave* save, const PublicGameConfig* config);
    static std::int32_t Curvature(const CharacterSave* save, const PublicGameConfig* config);
};
