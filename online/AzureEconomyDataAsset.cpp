/*
 * Builds a schema without fields once, on the first call, and shares it afterwards.
 */
#include "online/AzureEconomyDataAsset.h"

#include "online/json/JsonSchema.h"

const json::Schema& AzureEconomyDataAsset::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<AzureEconomyDataAsset>().Build();
    return schema;
}
