/*
 * Fills ad_count from a sheet and describes it for JSON. The sheet column is "AdCount" while the
 * JSON name is "ad_count", so renaming one does not rename the other.
 */
#include "online/BasicValues.h"

#include <optional>
#include <stdexcept>

#include "online/InvariantNumbers.h"
#include "online/json/JsonSchema.h"

// Built on the first call and shared afterwards; the base's schema is included.
const json::Schema& BasicValues::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<BasicValues>()
                                           .Base<AzureEconomyDataAsset>()
                                           .Field("ad_count", &BasicValues::ad_count)
                                           .Build();
    return schema;
}

void BasicValues::ParseData(const std::vector<CSVData>& rows) {
    if (rows.empty()) return;
    const std::optional<std::int32_t> count = InvariantNumbers::TryParseInt32(rows.front()["AdCount"]);
    if (!count) throw std::invalid_argument("BasicValues: the AdCount cell is not a 32-bit integer");
    ad_count = *count;
}
