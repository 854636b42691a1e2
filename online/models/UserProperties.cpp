/*
 * Gives the player's property set and the request that changes it their JSON keys, each through a
 * schema built once on first use.
 */
#include "online/models/UserProperties.h"

#include "online/json/JsonSchema.h"

namespace Online::Server::Models {

const json::Schema& UserProperties::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<UserProperties>()
                                           .Base<OnlineResultCommon>()
                                           .Field("id", &UserProperties::azure_id)
                                           .Field("upd", &UserProperties::userPropertiesDict)
                                           .Build();
    return schema;
}

// The map is an optional, so a request whose map was never set differs from one with an empty map.
// Its key "pv_d" isn't the "upd" of the full set.
const json::Schema& SetUserPropertiesRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<SetUserPropertiesRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("pv_d", &SetUserPropertiesRequest::propertyValuesDict)
                                           .Build();
    return schema;
}

}  // namespace Online::Server::Models
