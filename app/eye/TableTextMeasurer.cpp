/*
 * Turns a JSON table of character advances into text widths, with no font at hand. LoadShipped
 * reads the shipped text and hands it to Parse, which gives up on the whole table at its first
 * fault. A table from Parse therefore holds all four styles, each with an advance for 'n', and
 * Advance looks them up without checking again.
 */
#include "app/eye/TableTextMeasurer.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "frame/spine/ContentPaths.h"

const char* TableTextMeasurer::StyleName(bool bold, bool italic) {
    if (bold) return italic ? "boldItalic" : "bold";
    return italic ? "italic" : "regular";
}

std::optional<TableTextMeasurer> TableTextMeasurer::Parse(std::string_view json, std::string* error) {
    const auto fail = [&](const std::string& reason) -> std::optional<TableTextMeasurer> {
        if (error) *error = reason;
        return std::nullopt;
    };
    // With exceptions switched off, malformed JSON yields a discarded value, which is_object()
    // refuses just below.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (!root.is_object() || !root.contains("lineHeight") || !root["lineHeight"].is_number() ||
        !root.contains("advances") || !root["advances"].is_object())
        return fail("the text metrics are not an object with \"lineHeight\" and \"advances\"");
    TableTextMeasurer table;
    table.lineHeight_ = root["lineHeight"].get<float>();
    if (!(table.lineHeight_ > 0.0f)) return fail("the text metrics' line height is not positive");
    for (const char* style : {"regular", "bold", "italic", "boldItalic"}) {
        const auto it = root["advances"].find(style);
        if (it == root["advances"].end() || !it->is_object())
            return fail(std::string("the text metrics lack the style \"") + style + "\"");
        auto& advances = table.advances_[style];
        for (const auto& [key, value] : it->items()) {
            if (!value.is_number()) return fail("the text metrics' advance of " + key + " is not a number");
            try {
                // stoul throws on a key that starts with no number or is too large, and the catch
                // turns that into a failure. The key "32" becomes the space character.
                advances[static_cast<char32_t>(std::stoul(key))] = value.get<float>();
            } catch (const std::exception&) {
                return fail("the text metrics name the code point \"" + key + "\"");
            }
        }
        // Advance falls back on this entry through at(), which would throw if it were absent.
        if (!advances.count(U'n')) return fail(std::string("the text metrics' ") + style + " lacks 'n'");
    }
    return table;
}

std::shared_ptr<const TableTextMeasurer> TableTextMeasurer::LoadShipped() {
    const std::string path = ContentPaths::Resolve("ui/text-metrics.json");
    // Stands when the file cannot be read; Parse overwrites it with its own reason.
    std::string error = "cannot read " + path;
    if (const std::optional<std::string> text = engine::Files::ReadAllText(path))
        if (std::optional<TableTextMeasurer> table = Parse(*text, &error))
            return std::make_shared<const TableTextMeasurer>(std::move(*table));
    engine::Log::Error("Text metrics: " + error);
    return nullptr;
}

float TableTextMeasurer::Advance(char32_t codePoint, const engine::TextStyle& style) const {
    const auto& advances = advances_.at(StyleName(style.bold, style.italic));
    const auto it = advances.find(codePoint);
    // An advance of 0.5 at font size 20 gives 10.
    return (it != advances.end() ? it->second : advances.at(U'n')) * style.size;
}
