#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/OrderedMap.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/AnimationCurve.h"
#include "frame/spine/ContentPaths.h"

class MatchCurves;

// Reads one JSON object of a match configuration asset into fields that already hold their defaults: a key
// that is absent keeps the default, a key that is present must have the field's type, and a key the asset
// does not know is refused (a misspelt key would otherwise silently leave its default). The first problem
// stops the reading and is kept in `error`, naming where it was ("ConfigMain.configKick.kickTimer: expected
// a number").
class ConfigReader {
public:
    // `where` names the object in messages.
    ConfigReader(const nlohmann::json& object, std::string where, std::string& error);

    ConfigReader& Float(const char* key, float& out);
    ConfigReader& Int(const char* key, std::int32_t& out);
    ConfigReader& Bool(const char* key, bool& out);
    ConfigReader& Text(const char* key, std::string& out);
    // An HTML colour text ("#RRGGBB", "#RRGGBBAA", a colour name).
    ConfigReader& Color(const char* key, engine::Color& out);
    // {"name": "text", ...}: every value a text.
    ConfigReader& TextMap(const char* key, std::map<std::string, std::string>& out);
    // {"x": .., "y": ..} and {"x": .., "y": .., "z": ..}, every component given.
    ConfigReader& Vector2(const char* key, engine::Vector2& out);
    ConfigReader& Vector3(const char* key, engine::Vector3& out);
    // The name of a curve of the curve table; required, since an editor-set curve has no default.
    ConfigReader& Curve(const char* key, const MatchCurves& curves, engine::AnimationCurve& out);
    // A member name of an enumeration, from its table.
    template <class E>
    ConfigReader& Enum(const char* key, const std::vector<std::pair<E, std::string_view>>& names, E& out);
    // A nested object, read by `read` with a reader of its own.
    ConfigReader& Object(const char* key, const std::function<void(ConfigReader&)>& read);
    // A list of objects; each element is read into a default T.
    template <class T>
    ConfigReader& List(const char* key, std::vector<T>& out,
                       const std::function<void(ConfigReader&, T&)>& read);

    // The JSON document of an asset file; nullopt with the reason in `error` when it cannot be read or
    // parsed.
    static std::optional<nlohmann::json> ReadDocument(const std::string& path, std::string& error);
    // Reads an asset file with `fromJson` (document, error); a refusal's reason is prefixed with the path.
    template <class T, class FromJson>
    static std::optional<T> LoadAsset(const std::string& path, std::string& error, FromJson&& fromJson);
    // The same for a shipped asset (relative to the content folder); a refusal is also logged, as
    // "<name> refused: <reason>".
    template <class T, class FromJson>
    static std::optional<T> LoadShippedAsset(std::string_view relative, const char* name, std::string& error,
                                             FromJson&& fromJson);

    // A list of objects that each carry an "id" text, into a map by id in the list's order; an empty or
    // repeated id is refused.
    template <class T>
    ConfigReader& IdList(const char* key, engine::OrderedMap<std::string, T>& out,
                         const std::function<void(ConfigReader&, T&)>& read);

    // Refuses the keys no read asked for; true when the object was read without a problem.
    bool Finish();
    bool ok() const { return error_.empty(); }
    const std::string& where() const { return where_; }

private:
    // The member when it is present and no problem came before; marks it as read.
    const nlohmann::json* Member(const char* key);
    void Fail(const char* key, const std::string& problem);
    bool ReadNumber(const nlohmann::json& value, const char* key, float& out);

    const nlohmann::json& object_;
    std::string where_;
    std::string& error_;
    std::set<std::string, std::less<>> read_;
};

template <class E>
ConfigReader& ConfigReader::Enum(const char* key, const std::vector<std::pair<E, std::string_view>>& names,
                                 E& out) {
    const nlohmann::json* value = Member(key);
    if (value == nullptr) return *this;
    if (value->is_string()) {
        for (const auto& [member, name] : names) {
            if (name == value->get_ref<const std::string&>()) {
                out = member;
                return *this;
            }
        }
    }
    std::string known;
    for (const auto& entry : names) known += (known.empty() ? "" : ", ") + std::string(entry.second);
    Fail(key, "expected one of " + known);
    return *this;
}

template <class T>
ConfigReader& ConfigReader::List(const char* key, std::vector<T>& out,
                                 const std::function<void(ConfigReader&, T&)>& read) {
    const nlohmann::json* value = Member(key);
    if (value == nullptr) return *this;
    if (!value->is_array()) {
        Fail(key, "expected a list");
        return *this;
    }
    std::vector<T> items;
    for (std::size_t i = 0; i < value->size() && ok(); ++i) {
        T item{};
        ConfigReader element((*value)[i], where_ + "." + key + "[" + std::to_string(i) + "]", error_);
        if (element.ok()) read(element, item);
        if (element.Finish()) items.push_back(std::move(item));
    }
    if (ok()) out = std::move(items);
    return *this;
}

template <class T>
ConfigReader& ConfigReader::IdList(const char* key, engine::OrderedMap<std::string, T>& out,
                                   const std::function<void(ConfigReader&, T&)>& read) {
    struct Keyed {
        std::string id;
        T value{};
    };
    std::vector<Keyed> items;
    List<Keyed>(key, items, [&read](ConfigReader& element, Keyed& item) {
        element.Text("id", item.id);
        if (element.ok()) read(element, item.value);
    });
    if (!ok()) return *this;
    engine::OrderedMap<std::string, T> byId;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        if (items[i].id.empty()) {
            Fail(where.c_str(), "needs an id");
            return *this;
        }
        if (!byId.insert({items[i].id, std::move(items[i].value)}).second) {
            Fail(where.c_str(), "repeats the id \"" + items[i].id + "\"");
            return *this;
        }
    }
    out = std::move(byId);
    return *this;
}

template <class T, class FromJson>
std::optional<T> ConfigReader::LoadAsset(const std::string& path, std::string& error, FromJson&& fromJson) {
    const std::optional<nlohmann::json> document = ReadDocument(path, error);
    if (!document) return std::nullopt;
    std::optional<T> asset = fromJson(*document, error);
    if (!asset) error = path + ": " + error;
    return asset;
}

template <class T, class FromJson>
std::optional<T> ConfigReader::LoadShippedAsset(std::string_view relative, const char* name,
                                                std::string& error, FromJson&& fromJson) {
    std::optional<T> asset =
        LoadAsset<T>(ContentPaths::Resolve(relative), error, std::forward<FromJson>(fromJson));
    if (!asset) engine::Log::Error(std::string(name) + " refused: " + error);
    return asset;
}
