#pragma once

#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "frame/sheets/CSVData.h"
#include "online/AzureEconomyDataAsset.h"
#include "online/json/Json.h"

struct AzureEconomyTestEntry {
    std::string entry_id;  // "entry_id"
    std::string value1;    // "value1"
    std::string value2;    // "value2"

    friend bool operator==(const AzureEconomyTestEntry&, const AzureEconomyTestEntry&) = default;
    static const json::Schema& JsonSchema();
};

// A test table of the economy sheet: one entry per id, the first row of an id winning.
class AzureEconomyTest : public AzureEconomyDataAsset {
public:
    engine::OrderedMap<std::string, AzureEconomyTestEntry> economyEntries;  // "economyEntries"

    // Columns "Column_ID", "Value_1", "Value_2"; a missing column reads as the empty text.
    void ParseData(const std::vector<CSVData>& rows) override;
    std::string Serialize() const override { return json::Write(*this); }

    static const json::Schema& JsonSchema();
};
