/*
 * Reads the table that maps character ids to their view prefabs and answers lookups in it.
 * LoadShipped resolves and reads the content file, FromJson checks the top level, and ReadEntry
 * checks each character. The first error rejects the whole table, so callers get either complete
 * data or none. Lookups go through Find, and the reward lookups put a fallback prefab in place of
 * an unknown character.
 */
#include "frame/ui/CharacterUIData.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "frame/spine/ContentPaths.h"

namespace {

using Json = nlohmann::json;

// The entry's views by key, in the order of the entry's fields.
constexpr std::pair<const char*, std::string CharacterUIDataEntry::*> kViews[] = {
    {"previewPrefab", &CharacterUIDataEntry::previewPrefab},
    {"portraitPrefab", &CharacterUIDataEntry::portraitPrefab},
    {"loadoutPrefab", &CharacterUIDataEntry::loadoutPrefab},
    {"rewardPrefab", &CharacterUIDataEntry::rewardPrefab},
    {"smallRewardPrefab", &CharacterUIDataEntry::smallRewardPrefab},
    {"specialOfferPrefab", &CharacterUIDataEntry::specialOfferPrefab},
};

// Fills id and entry from one JSON object. On failure error is set and the outputs may be half
// filled, so the caller must drop them. Views that are not listed keep their default.
bool ReadEntry(const Json& item, std::string& id, CharacterUIDataEntry& entry, std::string& error) {
    if (!item.is_object()) {
        error = "a character entry is not an object";
        return false;
    }
    for (const auto& [key, value] : item.items()) {
        if (!value.is_string()) {
            error = "\"" + key + "\" of a character entry is not a text";
            return false;
        }
        if (key == "id") {
            id = value.get<std::string>();
            continue;
        }
        bool known = false;
        // Matches the key against the table and writes through the member pointer, so a new view
        // needs only its field and a row in kViews.
        for (const auto& [name, field] : kViews) {
            if (key != name) continue;
            entry.*field = value.get<std::string>();
            known = true;
        }
        // Unknown keys are errors, so a misspelt view name is reported and not silently ignored.
        if (!known) {
            error = "a character entry has the unknown key \"" + key + "\"";
            return false;
        }
    }
    if (id.empty()) {
        error = "a character entry has no id";
        return false;
    }
    return true;
}

}  // namespace

// The pointer refers into Characters: it is null for an unknown id and is valid only while that
// entry exists.
const CharacterUIDataEntry* CharacterUIData::Find(const std::string& characterId) const {
    auto it = Characters.find(characterId);
    return it == Characters.end() ? nullptr : &it->second;
}

std::string CharacterUIData::TryGetRewardPrefab(const std::string& characterId) const {
    const CharacterUIDataEntry* entry = Find(characterId);
    // The fallback is for unknown ids only. A known character without a reward prefab returns its
    // own field as it stands.
    return entry ? entry->rewardPrefab : EmptyCharacterRewardPrefab;
}

std::string CharacterUIData::TryGetSmallRewardPrefab(const std::string& characterId) const {
    const CharacterUIDataEntry* entry = Find(characterId);
    return entry ? entry->smallRewardPrefab : EmptyCharacterRewardPrefab;
}

// Neither key is required, so an empty object gives a table without characters.
std::optional<CharacterUIData> CharacterUIData::FromJson(const nlohmann::json& document, std::string& error) {
    if (!document.is_object()) {
        error = "CharacterUIData is not an object";
        return std::nullopt;
    }
    CharacterUIData data;
    for (const auto& [key, value] : document.items()) {
        // A known key with a value of the wrong type fails both conditions and ends in the last
        // branch as unexpected.
        if (key == "EmptyCharacterRewardPrefab" && value.is_string()) {
            data.EmptyCharacterRewardPrefab = value.get<std::string>();
        } else if (key == "Characters" && value.is_array()) {
            for (const Json& item : value) {
                std::string id;
                CharacterUIDataEntry entry;
                if (!ReadEntry(item, id, entry, error)) return std::nullopt;
                // emplace does not replace an existing entry but returns false, which reveals the
                // duplicate. The id is passed without a move, so it can still be used in the
                // message.
                if (!data.Characters.emplace(id, std::move(entry)).second) {
                    error = "the character \"" + id + "\" is listed twice";
                    return std::nullopt;
                }
            }
        } else {
            error = "CharacterUIData: unexpected \"" + key + "\"";
            return std::nullopt;
        }
    }
    return data;
}

std::optional<CharacterUIData> CharacterUIData::LoadShipped() {
    std::string error;
    const std::string path = ContentPaths::Resolve(DefaultPath);
    // A path that could not be resolved comes back empty and is treated like an unreadable file.
    const std::optional<std::string> text = path.empty() ? std::nullopt : engine::Files::ReadAllText(path);
    std::optional<CharacterUIData> data;
    if (!text) {
        error = "cannot read " + path;
    } else {
        // With exceptions turned off, malformed text yields a discarded value, which is tested
        // next.
        const Json document = Json::parse(*text, nullptr, false);
        if (document.is_discarded())
            error = path + ": not JSON";
        else
            data = FromJson(document, error);
    }
    // All three failures, reading, parsing and checking, meet here, so each is logged once with
    // its reason.
    if (!data) engine::Log::Error("CharacterUIData refused: " + error);
    return data;
}
