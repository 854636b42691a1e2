#pragma once

#include <optional>
#include <string>

#include "engine/core/OrderedMap.h"
#include "online/json/Json.h"
#include "online/models/PropertyValue.h"
#include "online/models/WireBases.h"

// Named facts about the player that the server keeps beside the profile, and the request that sets them.

namespace Online::Server::Models {

// The server's full set; also member "prop" of the game profile.
struct UserProperties : OnlineResultCommon {
    std::string azure_id;                                               // "id"
    engine::OrderedMap<std::string, PropertyValue> userPropertiesDict;  // "upd"

    static const json::Schema& JsonSchema();
};

// "/core/set-user-properties": only the properties whose text differs from the cached set.
struct SetUserPropertiesRequest : OnlineRequestCommon {
    std::optional<engine::OrderedMap<std::string, PropertyValue>> propertyValuesDict;  // "pv_d"

    static const json::Schema& JsonSchema();
};

}  // namespace Online::Server::Models
