#include "online/models/ResultCodes.h"

#include "online/json/JsonSchema.h"

namespace Online::Server::Models {

const json::Schema& EndpointError::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<EndpointError>()
                                           .Field("c", &EndpointError::code)
                                           .Field("e", &EndpointError::message)
                                           .Build();
    return schema;
}

}  // namespace Online::Server::Models
