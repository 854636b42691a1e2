#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/core/OrderedMap.h"

// The models of one character by skin id: catalogue addresses of the menu models (previews) and of the
// match models.
struct CharacterDataEntry {
    std::map<std::string, std::string> previewPrefabsDict;
    std::map<std::string, std::string> skinPrefabsDict;
};

// The model of one goalkeeper.
struct GoalkeeperData {
    std::string goalkeeperRef;

    const std::string& GoalkeeperRef() const { return goalkeeperRef; }
};

// Data asset: game ids of characters and goalkeepers to the catalogue addresses of their models, in the
// asset's order (the first character is the fallback character, the first goalkeeper the fallback keeper).
// As JSON: {"Characters": [{"id": .., "previewPrefabsDict": {skin: address}, "skinPrefabsDict": {..}}],
// "Goalkeepers": [{"id": .., "goalkeeperRef": address}]}.
class CharacterData {
public:
    static constexpr const char* DefaultPath = "models/CharacterData.json";
    // Every character's own look, and the opponent's look when both players use the same character.
    static constexpr const char* MainSkin = "main";
    static constexpr const char* OpponentAltSkin = "opponent_alt_skin";

    engine::OrderedMap<std::string, CharacterDataEntry> Characters;
    engine::OrderedMap<std::string, GoalkeeperData> Goalkeepers;

    // The whole asset or nothing, the reason in `error`. An id listed twice is refused.
    static std::optional<CharacterData> FromJson(const nlohmann::json& document, std::string& error);
    // The shipped asset (content/models/CharacterData.json); a refusal is logged.
    static std::optional<CharacterData> LoadShipped(std::string& error);
};
