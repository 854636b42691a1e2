/*
 * Describes last_update under its JSON name, on top of the base's schema; the schema is built
 * once, on first use.
 */
#include "online/EconomyMeta.h"

#include "online/json/JsonSchema.h"

const json::Schema& EconomyMeta::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<EconomyMeta>()
                                           .Base<AzureEconomyMetaScriptable>()
                                           .Field("last_update", &EconomyMeta::last_update)
                                           .Build();
    return schema;
}
