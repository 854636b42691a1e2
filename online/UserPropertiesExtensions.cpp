/*
 * Converts user properties into plain text or typed values, and trims a property map to what
 * differs from a cached set. The two conversions build new maps and leave their source alone,
 * while RemoveUnchangedProperties edits its map in place.
 */
#include "online/UserPropertiesExtensions.h"

#include <vector>

#include "online/TimeExtensions.h"

std::optional<engine::OrderedMap<std::string, std::string>> UserPropertiesExtensions::ToStringDictionary(
    const UserProperties* properties) {
    if (properties == nullptr) return std::nullopt;
    engine::OrderedMap<std::string, std::string> texts;
    for (const auto& [name, value] : properties->userPropertiesDict)
        texts.insert_or_assign(name, value._value);
    return texts;
}

std::optional<engine::OrderedMap<std::string, UserPropertiesExtensions::PropertyObject>>
UserPropertiesExtensions::ToObjectDictionary(const UserProperties* properties) {
    if (properties == nullptr) return std::nullopt;
    engine::OrderedMap<std::string, PropertyObject> objects;
    for (const auto& [name, value] : properties->userPropertiesDict) {
        PropertyObject object;
        // The first test that holds decides the type, so a value that passes both IsInt and
        // IsDouble is stored as an int32.
        if (value.IsBool()) {
            object = *value.ValueAsBool;
        } else if (value.IsInt()) {
            object = *value.ValueAsInt;
        } else if (value.IsDouble()) {
            object = *value.ValueAsDouble;
        } else if (value.IsDateTime()) {
            object = TimeExtensions::ToTimestamp(*value.ValueAsDate);
        } else if (value.IsVersion()) {
            object = value.ValueAsVersion->ToString();
        } else {
            object = value._value;
        }
        objects.insert_or_assign(name, std::move(object));
    }
    return objects;
}

bool UserPropertiesExtensions::RemoveUnchangedProperties(PropertyMap& properties,
                                                         const UserProperties* cache) {
    if (cache == nullptr) return true;
    // Names are collected first, because erasing inside the loop would disturb the iteration. With
    // a=1, b=2 and a cached a=1, only b stays and the result is true.
    std::vector<std::string> unchanged;
    for (const auto& [name, value] : properties) {
        const auto cached = cache->userPropertiesDict.find(name);
        // Texts are compared, not types.
        if (cached != cache->userPropertiesDict.end() &&
            cached->second.ValueAsString() == value.ValueAsString())
            unchanged.push_back(name);
    }
    for (const std::string& name : unchanged) properties.erase(name);
    return !properties.empty();
}
