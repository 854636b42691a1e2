/*
 * Looks up the cells of one row by column name; only GetData can tell a missing column from an
 * empty cell.
 */
#include "frame/sheets/CSVData.h"

std::vector<std::string> CSVData::GetKeys() const {
    std::vector<std::string> keys;
    keys.reserve(data.size());
    for (const auto& [key, value] : data) keys.push_back(key);
    return keys;
}

const std::string& CSVData::operator[](const std::string& key) const {
    // Static, so the reference returned for a missing column outlives the call.
    static const std::string kEmpty;
    auto it = data.find(key);
    return it == data.end() ? kEmpty : it->second;
}

std::optional<std::string> CSVData::GetData(const std::string& key) const {
    auto it = data.find(key);
    if (it == data.end()) return std::nullopt;
    return it->second;
}
