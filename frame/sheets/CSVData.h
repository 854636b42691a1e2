#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/OrderedMap.h"

// One sheet row: column name -> cell text, in the order the columns were added (the header order for
// loaded rows).
class CSVData {
public:
    using Map = engine::OrderedMap<std::string, std::string>;

    Map& Data() { return data; }
    const Map& Data() const { return data; }
    std::vector<std::string> GetKeys() const;
    // Adds the cell, or replaces the text of a known column in place.
    void Set(const std::string& key, std::string value) { data.insert_or_assign(key, std::move(value)); }
    bool ContainsKey(const std::string& key) const { return data.contains(key); }
    // The cell text; the empty text when the column is missing.
    const std::string& operator[](const std::string& key) const;
    // The cell text; nullopt when the column is missing.
    std::optional<std::string> GetData(const std::string& key) const;

    friend bool operator==(const CSVData&, const CSVData&) = default;

    Map data;
};
