/*
 * Builds a schema without fields on the first call and returns that same object afterwards.
 */
#include "online/AzureEconomyMetaScriptable.h"

#include "online/json/JsonSchema.h"

const json::Schema& AzureEconomyMetaScriptable::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<AzureEconomyMetaScriptable>().Build();
    return schema;
}
