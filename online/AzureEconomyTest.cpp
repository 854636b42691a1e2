/*
 * Describes the test table and its entries for JSON and fills the table from sheet rows. The
 * table's schema takes in its base class before adding its own field.
 */
#include "online/AzureEconomyTest.h"

#include "online/json/JsonSchema.h"

const json::Schema& AzureEconomyTestEntry::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<AzureEconomyTestEntry>()
                                           .Field("entry_id", &AzureEconomyTestEntry::entry_id)
                                           .Field("value1", &AzureEconomyTestEntry::value1)
                                           .Field("value2", &AzureEconomyTestEntry::value2)
                                           .Build();
    return schema;
}

const json::Schema& AzureEconomyTest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<AzureEconomyTest>()
                                           .Base<AzureEconomyDataAsset>()
                                           .Field("economyEntries", &AzureEconomyTest::economyEntries)
                                           .Build();
    return schema;
}

void AzureEconomyTest::ParseData(const std::vector<CSVData>& rows) {
    // The map is not cleared first, so a second call adds to the entries of the first.
    for (const CSVData& row : rows) {
        AzureEconomyTestEntry entry{row["Column_ID"], row["Value_1"], row["Value_2"]};
        // Copied out before the insert, because the same expression moves the entry away and its
        // id could no longer be relied on as the key.
        std::string id = entry.entry_id;
        economyEntries.insert({std::move(id), std::move(entry)});
    }
}
