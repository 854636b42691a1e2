#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/sheets/CSVData.h"
#include "online/AzureEconomyDataAsset.h"
#include "online/json/Json.h"

// The economy's single numbers.
class BasicValues : public AzureEconomyDataAsset {
public:
    std::int32_t ad_count = 0;  // "ad_count"

    // The first row's "AdCount" cell; other rows are ignored, and no row leaves the value as it is. A cell
    // that is not a 32-bit integer is a broken sheet: throws std::invalid_argument and keeps the old value.
    void ParseData(const std::vector<CSVData>& rows) override;
    std::string Serialize() const override { return json::Write(*this); }

    static const json::Schema& JsonSchema();
};
