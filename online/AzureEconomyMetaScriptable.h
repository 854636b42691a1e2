#pragma once

#include <string>

#include "online/json/Json.h"

// A hand-edited economy asset that writes itself as JSON (its wire members only, compact).
class AzureEconomyMetaScriptable {
public:
    virtual ~AzureEconomyMetaScriptable() = default;

    virtual std::string Serialize() const { return json::Write(*this); }

    static const json::Schema& JsonSchema();

protected:
    AzureEconomyMetaScriptable() = default;
    AzureEconomyMetaScriptable(const AzureEconomyMetaScriptable&) = default;
    AzureEconomyMetaScriptable& operator=(const AzureEconomyMetaScriptable&) = default;
};
