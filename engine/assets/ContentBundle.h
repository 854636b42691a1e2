#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What an address stands for. Text and data are values; templates and scenes name a builder that is
// registered in code (Templates, SceneManager), so content never carries code.
enum class AssetKind { Text, Data, Template, Scene };

const char* AssetKindName(AssetKind kind);  // "text", "data", "template", "scene"

struct BundleEntry {
    AssetKind kind = AssetKind::Data;
    std::string text;     // Text
    nlohmann::json data;  // Data, and the scene data of a Scene (null when it has none)
    std::string builder;  // Template and Scene: the registered builder's name
};

// A downloaded bundle: a JSON document of entries by address, data only:
// {"entries": {"<address>": {"type": "text", "text": "..."} | {"type": "data", "data": <any>} |
//                          {"type": "template", "template": "<name>"} |
//                          {"type": "scene", "scene": "<name>", "data": <scene data, optional>}}}
class ContentBundle {
public:
    // Nullopt with the reason in `error` when the document or any entry is malformed.
    static std::optional<ContentBundle> Parse(std::string_view bytes, std::string& error);

    const BundleEntry* Find(std::string_view address) const;
    const std::map<std::string, BundleEntry, std::less<>>& entries() const { return entries_; }

private:
    std::map<std::string, BundleEntry, std::less<>> entries_;
};

}  // namespace engine
