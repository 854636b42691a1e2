#pragma once

// The wire format of every backend record: compact UTF-8 JSON under explicit keys.
//
// A record lists its wire members in a schema, defined in a .cpp file so that record headers stay light:
//
//   // ShopRecords.h
//   struct ClaimBagRequest : OnlineRequestCommon {
//       std::string bagId;
//       static const json::Schema& JsonSchema();
//   };
//   // ShopRecords.cpp
//   #include "online/json/JsonSchema.h"
//   const json::Schema& ClaimBagRequest::JsonSchema() {
//       static const json::Schema schema = json::SchemaBuilder<ClaimBagRequest>()
//           .Base<OnlineRequestCommon>()            // the base's members travel first
//           .Field("id", &ClaimBagRequest::bagId)
//           .Build();
//       return schema;
//   }
//
// Only listed members travel (opt-in). Reading: exact key match first, then a case-insensitive one; unknown
// keys are ignored; an absent key leaves the member as constructed; lists append to what the constructor put
// there, maps add or overwrite, nested records merge, fixed-size arrays are replaced; a null number, bool or
// enumeration fails the parse; numbers must fit their member exactly. A record with a member function
// `void OnAfterRead()` has it called once its own document has been read (before the parse counts as done).
//
// Member types: bool, the integer types, float, double, std::string (a JSON null reads as empty),
// enumerations (see JsonEnum.h), engine::DateTime (ISO 8601 with its kind), records (by value: never null,
// merged on read), std::optional<T> and std::shared_ptr<T> (nullable; null is written as null),
// std::vector<T>, std::array<T, N>, maps keyed by text, integers or enumerations (engine::OrderedMap keeps
// insertion order, std::map sorts), and nlohmann::json for members that hold free-form JSON.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace json {

class Schema;  // defined in JsonSchema.h

// A record: a type with a static `const json::Schema& JsonSchema()`.
template <class T>
concept Record = requires {
    { T::JsonSchema() } -> std::same_as<const Schema&>;
};

enum class Required {
    No,
    Always,     // must be present and not null, when writing and when reading
    AllowNull,  // must be present as a key, may be null
};

// Reading failed: the message names the member path, e.g. "gp.bags[3].id: expected an integer".
class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writing failed: a required member is null. The request is then never sent.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Type-erased entry points; the templates below are the ones to call.
std::string WriteRecord(const Schema& schema, const void* record);
void ReadRecord(const Schema& schema, std::string_view text, void* record);  // throws ReadError

// Compact JSON of a record. Throws WriteError.
template <Record T>
std::string Write(const T& record) {
    return WriteRecord(T::JsonSchema(), &record);
}

// Reads into an existing (constructed) record. False on failure, with the reason in *error; the record may
// then hold part of the document.
template <Record T>
bool Read(std::string_view text, T& into, std::string* error = nullptr) {
    try {
        ReadRecord(T::JsonSchema(), text, &into);
        return true;
    } catch (const ReadError& e) {
        if (error) *error = e.what();
        return false;
    }
}

// A fresh record read from text; nullopt when the text does not parse as T.
template <Record T>
std::optional<T> Parse(std::string_view text, std::string* error = nullptr) {
    T record{};
    if (!Read(text, record, error)) return std::nullopt;
    return record;
}

}  // namespace json
