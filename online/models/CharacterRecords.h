#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "online/json/Json.h"

// Characters (the kickers) and gear (balls and shoes): their configuration with stat and cost curves, and the
// player's owned items and loadouts. The curve links are filled by the configuration's resolution step.

namespace Online::Server::Models {

// One curve: an integer value per level.
struct ValueCurveModel {
    std::string curveId;     // "cid"
    std::int32_t count = 0;  // "c": number of levels
    engine::OrderedMap<std::int32_t, std::int32_t>
        valuesDict;  // "pcv_d": level -> value; keys in decimal text
    static const json::Schema& JsonSchema();
};

// Section "vcc". Curves are shared through links, so each lives on its own.
struct ValueCurvesConfig {
    engine::OrderedMap<std::string, std::shared_ptr<ValueCurveModel>> dict;  // "d"
    static const json::Schema& JsonSchema();
};

enum class CharacterStatEnum : std::int32_t {
    Power = 10,
    Accuracy = 20,
    Curvature = 30,
};

// The stat curves of one character or gear item.
struct GenericStatsModel {
    std::string powerModelId;                         // "pm"
    const ValueCurveModel* powerModel = nullptr;      // link, not serialised
    std::string accuracyModelId;                      // "am"
    const ValueCurveModel* accuracyModel = nullptr;   // link
    std::string curvatureModelId;                     // "cm"
    const ValueCurveModel* curvatureModel = nullptr;  // link
    static const json::Schema& JsonSchema();
};

// The upgrade-cost curves of one character or gear item.
struct GenericUpgradesModel {
    std::string upgradeShardCostId;                     // "sc"
    const ValueCurveModel* upgradeShardCost = nullptr;  // link
    std::string upgradeGoldCostId;                      // "gc"
    const ValueCurveModel* upgradeGoldCost = nullptr;   // link
    static const json::Schema& JsonSchema();
};

struct CharacterDetails {
    std::string name;       // "n"
    std::string backstory;  // "b"
    std::string gender;     // "g"
    std::string age;        // "a"
    std::string height;     // "h": metres
    std::string foot;       // "f"
    static const json::Schema& JsonSchema();
};

struct CharacterModel {
    std::string charId;                                            // "cid"
    bool activeInBuild = false;                                    // "a"
    bool unlockedByDefault = false;                                // "u"
    std::string rarityId;                                          // "rid"
    std::string currencyId;                                        // "curid": the shard currency
    std::shared_ptr<GenericStatsModel> statsModel;                 // "sm"
    std::shared_ptr<GenericUpgradesModel> characterUpgradesModel;  // "cu"
    std::shared_ptr<CharacterDetails> details;                     // "cd"
    static const json::Schema& JsonSchema();
};

// Section "chc".
struct CharactersConfig {
    engine::OrderedMap<std::string, CharacterModel> characterModelsDict;  // "cmd"
    static const json::Schema& JsonSchema();
};

// Travels as a number.
enum class GearType : std::int32_t {
    Ball = 10,
    Shoe = 20,
};

struct GearModel {
    std::string gearId;                             // "cid"
    std::string rarityId;                           // "rid"
    std::string currencyId;                         // "curid": the none-currency for starter items
    std::shared_ptr<GenericStatsModel> statsModel;  // "sm": an empty id leaves that stat without a curve
    std::shared_ptr<GenericUpgradesModel> gearUpgradesModel;  // "gu"
    GearType type{};                                          // "t"
    static const json::Schema& JsonSchema();
};

// Section "gc".
struct GearConfig {
    engine::OrderedMap<std::string, bool> gearImportSettingsDict;  // "gis"
    engine::OrderedMap<std::string, GearModel> gearModelsDict;     // "gmd"
    static const json::Schema& JsonSchema();
};

struct CharacterInstance {
    std::string charId;  // "charId"
    static const json::Schema& JsonSchema();
};

// Profile side.

struct CharacterSave {
    std::string charId;      // "id"
    std::int32_t level = 1;  // "l"
    static const json::Schema& JsonSchema();
};

struct GearSave {
    std::string gearId;      // "id"
    std::int32_t level = 1;  // "l"
    static const json::Schema& JsonSchema();
};

// Member "gep" of the game profile.
struct GearProfile {
    engine::OrderedMap<std::string, GearSave> gearDict;  // "g_d"
    static const json::Schema& JsonSchema();
};

struct LoadoutModel {
    std::string characterId;  // "c"
    std::string shoeId;       // "s"
    std::string ballId;       // "b"
    static const json::Schema& JsonSchema();
};

struct LoadoutSave {
    std::int32_t index = 0;                      // "i"
    bool unlocked = false;                       // "u"
    std::shared_ptr<LoadoutModel> loadoutModel;  // "l"
    static const json::Schema& JsonSchema();
};

// Member "lop" of the game profile. The first slot is always the current loadout.
struct LoadoutProfile {
    std::vector<LoadoutSave> loadouts;  // "id" (sic)
    std::int32_t selectedIndex = 0;     // "si"
    std::int32_t totalStatsValue = 0;   // not serialised
    static const json::Schema& JsonSchema();
};

}  // namespace Online::Server::Models
