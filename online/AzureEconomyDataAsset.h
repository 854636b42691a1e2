#pragma once

#include <string>

#include "frame/sheets/CSVDataAsset.h"
#include "online/json/Json.h"

// An economy table exported from a sheet that can also write itself as JSON (its wire members only, compact),
// so the same numbers can be handed to the backend's tools.
class AzureEconomyDataAsset : public CSVDataAsset {
public:
    virtual std::string Serialize() const { return json::Write(*this); }

    static const json::Schema& JsonSchema();
};
