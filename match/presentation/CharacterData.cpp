/*
 * Turns the JSON asset into the two ordered maps. LoadShipped hands FromJson to the shared asset
 * loader, so shipped data goes through the same parsing as any other document.
 */
#include "match/presentation/CharacterData.h"

#include "match/config/ConfigReader.h"

std::optional<CharacterData> CharacterData::FromJson(const nlohmann::json& document, std::string& error) {
    CharacterData data;
    ConfigReader reader(document, "CharacterData", error);
    // The callback fills only the entry's own fields; the id becomes the map key, which is why the
    // entry types hold none.
    reader.IdList<CharacterDataEntry>("Characters", data.Characters,
                                      [](ConfigReader& entry, CharacterDataEntry& character) {
                                          entry.TextMap("previewPrefabsDict", character.previewPrefabsDict)
                                              .TextMap("skinPrefabsDict", character.skinPrefabsDict);
                                      });
    reader.IdList<GoalkeeperData>("Goalkeepers", data.Goalkeepers,
                                  [](ConfigReader& entry, GoalkeeperData& keeper) {
                                      entry.Text("goalkeeperRef", keeper.goalkeeperRef);
                                  });
    // The one place where failure is checked, so a partly filled object is dropped here.
    if (!reader.Finish()) return std::nullopt;
    return data;
}

std::optional<CharacterData> CharacterData::LoadShipped(std::string& error) {
    return ConfigReader::LoadShippedAsset<CharacterData>(DefaultPath, "CharacterData", error,
                                                         &CharacterData::FromJson);
}
