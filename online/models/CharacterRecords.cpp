/*
 * Maps characters, gear, their value curves and the player's saved items and loadouts to JSON. The
 * JsonSchema methods bind keys to members, build each schema on its first request and return the
 * same object from then on. Configuration records name curves by id, and only those ids go through
 * the schemas; the pointers beside them are filled in a later step, which has to run before a
 * curve is read through them. Saved records hold ids and levels, not the configuration they refer
 * to.
 */
#include "online/models/CharacterRecords.h"

#include "online/json/JsonSchema.h"

namespace Online::Server::Models {

// The values are keyed by level, not by position: with "1" at 50 and "2" at 55, level 2 gives 55.
// The count travels separately, so an edit that adds or removes a level has to update both.
const json::Schema& ValueCurveModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ValueCurveModel>()
                                           .Field("cid", &ValueCurveModel::curveId)
                                           .Field("c", &ValueCurveModel::count)
                                           .Field("pcv_d", &ValueCurveModel::valuesDict)
                                           .Build();
    return schema;
}

// Curves are held by shared pointer, so a raw link to one stays valid when the dictionary changes
// around it, but not once its last owner lets go.
const json::Schema& ValueCurvesConfig::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<ValueCurvesConfig>().Field("d", &ValueCurvesConfig::dict).Build();
    return schema;
}

// The three curve pointers have no key, since an address means nothing outside the process. After
// reading they are still null, and a stat with an empty id stays that way, so test a pointer
// before following it.
const json::Schema& GenericStatsModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<GenericStatsModel>()
                                           .Field("pm", &GenericStatsModel::powerModelId)
                                           .Field("am", &GenericStatsModel::accuracyModelId)
                                           .Field("cm", &GenericStatsModel::curvatureModelId)
                                           .Build();
    return schema;
}

// Shard and gold costs are separate curves with separate ids. As with the stats, their links are
// absent from the JSON and must be set after loading.
const json::Schema& GenericUpgradesModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<GenericUpgradesModel>()
                                           .Field("sc", &GenericUpgradesModel::upgradeShardCostId)
                                           .Field("gc", &GenericUpgradesModel::upgradeGoldCostId)
                                           .Build();
    return schema;
}

// Age and height are strings like the rest, so code that wants to calculate with them must parse
// them first and handle text that is not a number.
const json::Schema& CharacterDetails::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<CharacterDetails>()
                                           .Field("n", &CharacterDetails::name)
                                           .Field("b", &CharacterDetails::backstory)
                                           .Field("g", &CharacterDetails::gender)
                                           .Field("a", &CharacterDetails::age)
                                           .Field("h", &CharacterDetails::height)
                                           .Field("f", &CharacterDetails::foot)
                                           .Build();
    return schema;
}

// The stats, upgrades and details are nested objects behind pointers that may be null. Since the
// details sit in their own object under "cd", their "a" for age does not clash with "a" for
// activeInBuild here.
const json::Schema& CharacterModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<CharacterModel>()
                                           .Field("cid", &CharacterModel::charId)
                                           .Field("a", &CharacterModel::activeInBuild)
                                           .Field("u", &CharacterModel::unlockedByDefault)
                                           .Field("rid", &CharacterModel::rarityId)
                                           .Field("curid", &CharacterModel::currencyId)
                                           .Field("sm", &CharacterModel::statsModel)
                                           .Field("cu", &CharacterModel::characterUpgradesModel)
                                           .Field("cd", &CharacterModel::details)
                                           .Build();
    return schema;
}

const json::Schema& CharactersConfig::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<CharactersConfig>().Field("cmd", &CharactersConfig::characterModelsDict).Build();
    return schema;
}

// The gear id travels as "cid", the key CharacterModel uses for a character id, so the key alone
// does not tell which kind of item is meant. The type is written as its number, 10 for a ball and
// 20 for a shoe; renumbering the enum would change the meaning of existing data.
const json::Schema& GearModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<GearModel>()
                                           .Field("cid", &GearModel::gearId)
                                           .Field("rid", &GearModel::rarityId)
                                           .Field("curid", &GearModel::currencyId)
                                           .Field("sm", &GearModel::statsModel)
                                           .Field("gu", &GearModel::gearUpgradesModel)
                                           .Field("t", &GearModel::type)
                                           .Build();
    return schema;
}

// The import settings and the models are separate dictionaries, so a key in one does not guarantee
// an entry in the other.
const json::Schema& GearConfig::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<GearConfig>()
                                           .Field("gis", &GearConfig::gearImportSettingsDict)
                                           .Field("gmd", &GearConfig::gearModelsDict)
                                           .Build();
    return schema;
}

// The key is the full "charId" here, unlike "cid" in the configuration and "id" in the save.
const json::Schema& CharacterInstance::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<CharacterInstance>().Field("charId", &CharacterInstance::charId).Build();
    return schema;
}

// A newly constructed save starts at level 1, not 0, which matters when the level is used as a key
// into a curve.
const json::Schema& CharacterSave::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<CharacterSave>()
                                           .Field("id", &CharacterSave::charId)
                                           .Field("l", &CharacterSave::level)
                                           .Build();
    return schema;
}

const json::Schema& GearSave::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<GearSave>().Field("id", &GearSave::gearId).Field("l", &GearSave::level).Build();
    return schema;
}

// Each entry has a dictionary key as well as an id inside its GearSave, so code that adds gear
// must fill in both.
const json::Schema& GearProfile::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<GearProfile>().Field("g_d", &GearProfile::gearDict).Build();
    return schema;
}

// The ids are three strings of the same type, so the compiler would not notice the shoe and ball
// being swapped.
const json::Schema& LoadoutModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<LoadoutModel>()
                                           .Field("c", &LoadoutModel::characterId)
                                           .Field("s", &LoadoutModel::shoeId)
                                           .Field("b", &LoadoutModel::ballId)
                                           .Build();
    return schema;
}

// The loadout pointer is null by default, whether or not the slot is unlocked, so test it apart
// from the flag.
const json::Schema& LoadoutSave::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<LoadoutSave>()
                                           .Field("i", &LoadoutSave::index)
                                           .Field("u", &LoadoutSave::unlocked)
                                           .Field("l", &LoadoutSave::loadoutModel)
                                           .Build();
    return schema;
}

// The key "id" holds the whole list of loadouts, not an identifier. The stats total has no key: it
// starts at 0 and must be worked out again after loading.
const json::Schema& LoadoutProfile::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<LoadoutProfile>()
                                           .Field("id", &LoadoutProfile::loadouts)
                                           .Field("si", &LoadoutProfile::selectedIndex)
                                           .Build();
    return schema;
}

}  // namespace Online::Server::Models
