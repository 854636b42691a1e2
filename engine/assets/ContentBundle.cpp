/*
 * Turns the JSON text of a bundle into a map of typed entries and looks them up by address. Parse
 * checks the nesting depth, then the document's shape, then one entry after another; the first
 * malformed entry rejects the whole bundle, so a caller never gets part of one. Payloads are moved
 * out of the parsed document, which is local to Parse. Builder names are only checked for being
 * non-empty, not for being registered.
 */
#include "engine/assets/ContentBundle.h"

#include "engine/text/Ascii.h"
#include "engine/text/JsonDepth.h"

namespace engine {
namespace {

using nlohmann::json;

// Addresses and type names come from the bundle's own text, so they pass through here before they
// go into an error message.
std::string Shown(std::string_view text) {
    return Ascii::Printable(text, 80);
}

// False for a missing key, a value that is not a string and an empty string alike; `out` is
// written only on success.
bool NonEmptyText(const json& entry, const char* key, std::string& out) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return false;
    out = it->get<std::string>();
    return true;
}

}  // namespace

const char* AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Text:
            return "text";
        case AssetKind::Data:
            return "data";
        case AssetKind::Template:
            return "template";
        case AssetKind::Scene:
            return "scene";
    }
    // Reached only by a value outside the enum. Without a default label, compilers can warn when a
    // new kind has no case.
    return "unknown";
}

std::optional<ContentBundle> ContentBundle::Parse(std::string_view bytes, std::string& error) {
    // Checked on the text, before the parser builds anything that a copy or a comparison would walk.
    if (!JsonDepth::Within(bytes)) {
        error = "the bundle is nested deeper than " + std::to_string(JsonDepth::Max) + " levels";
        return std::nullopt;
    }
    // The last argument turns parser exceptions off; malformed text gives a discarded value
    // instead, tested on the next line.
    json document = json::parse(bytes, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = "the bundle is not a JSON object";
        return std::nullopt;
    }
    // An empty "entries" object is accepted and gives a bundle without entries.
    auto entries = document.find("entries");
    if (entries == document.end() || !entries->is_object()) {
        error = "the bundle has no \"entries\" object";
        return std::nullopt;
    }
    ContentBundle bundle;
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        const std::string& address = it.key();
        json& value = it.value();
        const std::string where = "entry \"" + Shown(address) + "\"";
        if (address.empty()) {
            error = "an entry has an empty address";
            return std::nullopt;
        }
        std::string type;
        if (!value.is_object() || !NonEmptyText(value, "type", type)) {
            error = where + " has no \"type\"";
            return std::nullopt;
        }
        BundleEntry entry;
        if (type == "text") {
            auto text = value.find("text");
            // Only the type is checked, so an empty string is a valid text, unlike an empty "type"
            // or builder name.
            if (text == value.end() || !text->is_string()) {
                error = where + ": a text entry needs \"text\"";
                return std::nullopt;
            }
            entry.kind = AssetKind::Text;
            entry.text = std::move(text->get_ref<std::string&>());
        } else if (type == "data") {
            auto data = value.find("data");
            // Just the key has to be present: any JSON value counts as data, including null.
            if (data == value.end()) {
                error = where + ": a data entry needs \"data\"";
                return std::nullopt;
            }
            entry.kind = AssetKind::Data;
            entry.data = std::move(*data);  // the document is dropped after this: take, do not copy
        } else if (type == "template") {
            entry.kind = AssetKind::Template;
            if (!NonEmptyText(value, "template", entry.builder)) {
                error = where + ": a template entry needs the \"template\" builder name";
                return std::nullopt;
            }
        } else if (type == "scene") {
            entry.kind = AssetKind::Scene;
            if (!NonEmptyText(value, "scene", entry.builder)) {
                error = where + ": a scene entry needs the \"scene\" builder name";
                return std::nullopt;
            }
            // Without "data" the entry keeps its default null, so a missing key and an explicit
            // null look the same to the reader.
            if (auto data = value.find("data"); data != value.end()) entry.data = std::move(*data);
        } else {
            // A new kind needs a branch above first, since one unknown type fails the entire
            // bundle.
            error = where + " has an unknown type \"" + Shown(type) + "\"";
            return std::nullopt;
        }
        // Keys of a parsed JSON object are unique, so emplace never meets an address that is
        // already in the map.
        bundle.entries_.emplace(address, std::move(entry));
    }
    return bundle;
}

// The map's std::less<> lets a string_view be looked up without building a string. The pointer
// refers into the map, so it must not be used once the bundle is destroyed; an unknown address
// gives null.
const BundleEntry* ContentBundle::Find(std::string_view address) const {
    auto it = entries_.find(address);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace engine
