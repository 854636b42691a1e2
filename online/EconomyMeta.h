#pragma once

#include <cstdint>
#include <string>

#include "online/AzureEconomyMetaScriptable.h"
#include "online/json/Json.h"

// When the economy tables were last brought up to date, set by hand in the asset.
class EconomyMeta : public AzureEconomyMetaScriptable {
public:
    std::int64_t last_update = 0;  // "last_update"

    std::string Serialize() const override { return json::Write(*this); }

    static const json::Schema& JsonSchema();
};
