#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/OrderedMap.h"
#include "online/models/PropertyValue.h"
#include "online/models/UserProperties.h"

class UserPropertiesExtensions {
public:
    using PropertyValue = Online::Server::Models::PropertyValue;
    using UserProperties = Online::Server::Models::UserProperties;
    using PropertyMap = engine::OrderedMap<std::string, PropertyValue>;
    // A property as the analytics services take it: bool, int32, double, Unix seconds of a date, or text.
    using PropertyObject = std::variant<bool, std::int32_t, double, std::int64_t, std::string>;

    // Name -> text; nullopt without properties.
    static std::optional<engine::OrderedMap<std::string, std::string>> ToStringDictionary(
        const UserProperties* properties);
    // Name -> the first typed form of bool, int32, double, date (as whole Unix seconds), then the version's
    // text, else the text; nullopt without properties.
    static std::optional<engine::OrderedMap<std::string, PropertyObject>> ToObjectDictionary(
        const UserProperties* properties);

    // Keeps in `properties` only what the server does not already hold: an entry whose name is cached with
    // the same text is dropped. True when the request is to be sent: always without a cache (the whole map
    // goes), else when a changed entry is left; false means the cached set already says it all.
    static bool RemoveUnchangedProperties(PropertyMap& properties, const UserProperties* cache);
};
