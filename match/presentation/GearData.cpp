/*
 * Turns a gear document into a GearData through ConfigReader, and loads the shipped copy by
 * handing the same parser to the reader's asset loader.
 */
#include "match/presentation/GearData.h"

#include "match/config/ConfigReader.h"

std::optional<GearData> GearData::FromJson(const nlohmann::json& document, std::string& error) {
    GearData data;
    ConfigReader reader(document, "GearData", error);
    reader.IdList<GearDataEntry>("GearItems", data.GearItems, [](ConfigReader& entry, GearDataEntry& gear) {
        entry.Text("gearPreview", gear.gearPreview);
    });
    // Errors are judged once for the whole document, so a half-filled map never reaches the
    // caller.
    if (!reader.Finish()) return std::nullopt;
    return data;
}

std::optional<GearData> GearData::LoadShipped(std::string& error) {
    return ConfigReader::LoadShippedAsset<GearData>(DefaultPath, "GearData", error, &GearData::FromJson);
}
