/*
 * Maps the short JSON keys of the range, currency and rarity records to their C++ members. Each
 * schema is a function-local static, built on the first call under the language's own
 * initialisation guard and returned by reference afterwards, so callers share one object.
 */
#include "online/models/CommonRecords.h"

#include "online/json/JsonSchema.h"

namespace Online::Server::Models {

const json::Schema& ValueRange::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<ValueRange>().Field("f", &ValueRange::from).Field("t", &ValueRange::to).Build();
    return schema;
}

const json::Schema& CurrencyValue::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<CurrencyValue>()
                                           .Field("id", &CurrencyValue::id)
                                           .Field("v", &CurrencyValue::value)
                                           .Build();
    return schema;
}

const json::Schema& CurrenciesConfig::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<CurrenciesConfig>().Field("d", &CurrenciesConfig::dict).Build();
    return schema;
}

// Keys are scoped to their record: "t" is the type here but the upper end in ValueRange, where a
// range from 5 to 9 has 5 under "f" and 9 under "t".
const json::Schema& Rarity::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<Rarity>()
                                           .Field("id", &Rarity::id)
                                           .Field("t", &Rarity::type)
                                           .Field("o", &Rarity::order)
                                           .Build();
    return schema;
}

const json::Schema& RarityConfig::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<RarityConfig>().Field("d", &RarityConfig::dict).Build();
    return schema;
}

}  // namespace Online::Server::Models
