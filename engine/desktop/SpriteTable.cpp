/*
 * Reads the JSON table that says how each sprite id is drawn, and answers lookups by id or by
 * inline index. Load reads the file and works out its folder, then Parse passes each item to
 * ReadEntry and stores those that are accepted. A bad entry costs only itself and adds a line to
 * the problems, whereas a wrong top-level structure gives no table, which Load turns into an empty
 * one.
 */
#include "engine/desktop/SpriteTable.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/SafePath.h"

namespace engine {
namespace {

using nlohmann::json;

// Needs exactly count numbers, each from 0 to 16384. On failure the first elements of out may
// already be written, so callers use it only after a true result.
bool ReadNumbers(const json& value, float* out, std::size_t count) {
    if (!value.is_array() || value.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) return false;
        const float v = value[i].get<float>();
        if (!(v >= 0.0f && v <= 16384.0f)) return false;
        out[i] = v;
    }
    return true;
}

// The entry, or the reason it is refused.
std::optional<SpriteEntry> ReadEntry(const json& item, const std::string& folder, std::string& reason) {
    // The order matters: indexing a const json object needs the key to exist, so contains() is
    // tested before item["id"] is read.
    if (!item.is_object() || !item.contains("id") || !item["id"].is_string() ||
        item["id"].get<std::string>().empty()) {
        reason = "an entry without an id";
        return std::nullopt;
    }
    SpriteEntry entry;
    entry.id = item["id"].get<std::string>();
    // One bad field refuses the whole entry, even when the fields before it were read; the reason
    // names the sprite so it can be found in the table.
    const auto refuse = [&](const std::string& why) -> std::optional<SpriteEntry> {
        reason = "sprite '" + entry.id + "': " + why;
        return std::nullopt;
    };
    if (item.contains("color")) {
        if (!item["color"].is_string() ||
            !Color::TryParseHtmlString(item["color"].get<std::string>(), entry.color))
            return refuse("\"color\" is not an HTML colour");
    }
    if (item.contains("shape")) {
        // A value that is not a string becomes empty text, matches no shape and is refused like an
        // unknown name.
        const std::string shape = item["shape"].is_string() ? item["shape"].get<std::string>() : "";
        if (shape == "rect")
            entry.shape = SpriteEntry::Shape::Rect;
        else if (shape == "rounded")
            entry.shape = SpriteEntry::Shape::Rounded;
        else if (shape == "circle")
            entry.shape = SpriteEntry::Shape::Circle;
        else if (shape == "ring")
            entry.shape = SpriteEntry::Shape::Ring;
        else
            return refuse("\"shape\" is not rect, rounded, circle or ring");
    }
    if (item.contains("size")) {
        float size[2];
        // ReadNumbers lets 0 through, which suits borders but not a size, so each side must also
        // be at least 1: [0.5, 64] is refused.
        if (!ReadNumbers(item["size"], size, 2) || size[0] < 1.0f || size[1] < 1.0f)
            return refuse("\"size\" is not two positive numbers");
        entry.size = {size[0], size[1]};
    }
    if (item.contains("radius")) {
        if (!item["radius"].is_number() || !(item["radius"].get<float>() >= 0.0f))
            return refuse("\"radius\" is not a number of 0 or more");
        entry.radius = item["radius"].get<float>();
    }
    if (item.contains("thickness")) {
        if (!item["thickness"].is_number() || !(item["thickness"].get<float>() >= 0.0f))
            return refuse("\"thickness\" is not a number of 0 or more");
        entry.thickness = item["thickness"].get<float>();
    }
    if (item.contains("border")) {
        float border[4];
        if (!ReadNumbers(item["border"], border, 4))
            return refuse("\"border\" is not four numbers of 0 or more");
        entry.border = {border[0], border[1], border[2], border[3]};
    }
    if (item.contains("file")) {
        const std::string file = item["file"].is_string() ? item["file"].get<std::string>() : "";
        // The name is checked before the folder is put in front of it. With folder "content",
        // "pictures/logo.png" becomes "content/pictures/logo.png".
        if (!SafePath::IsValid(file)) return refuse("\"file\" is not a name inside the table's folder");
        entry.file = folder.empty() ? file : folder + "/" + file;
    }
    return entry;
}

}  // namespace

std::optional<SpriteTable> SpriteTable::Parse(std::string_view text, const std::string& folder,
                                              std::vector<std::string>* problems) {
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // catches.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("sprites") ||
        !root["sprites"].is_array()) {
        if (problems) problems->push_back("not a JSON object with a \"sprites\" array");
        return std::nullopt;
    }
    SpriteTable table;
    for (const json& item : root["sprites"]) {
        std::string reason;
        if (std::optional<SpriteEntry> entry = ReadEntry(item, folder, reason)) {
            // Has to come before Add, which overwrites the earlier entry and moves this one away.
            if (table.Find(entry->id) && problems)
                problems->push_back("sprite '" + entry->id + "' is listed twice; the last one counts");
            table.Add(std::move(*entry));
        } else if (problems) {
            problems->push_back(reason);
        }
    }
    if (root.contains("inline")) {
        if (!root["inline"].is_array()) {
            if (problems) problems->push_back("\"inline\" is not an array");
        } else {
            // An item that is not a string still takes a place, so the later ones keep their
            // index: in ["a", 5, "b"], "b" stays number 2.
            for (const json& id : root["inline"])
                table.inline_.push_back(id.is_string() ? id.get<std::string>() : "");
        }
    }
    return table;
}

SpriteTable SpriteTable::Load(const std::string& path) {
    std::optional<std::string> text = Files::ReadAllText(path);
    if (!text) {
        Log::Warning("Sprites: cannot read the sprite table " + path + "; sprites draw as flat colour");
        return {};
    }
    // "content/sprites.json" gives the folder "content"; a path without a slash gives none, and
    // picture names are then used as written.
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    std::vector<std::string> problems;
    std::optional<SpriteTable> table = Parse(*text, folder, &problems);
    for (const std::string& problem : problems) Log::Warning("Sprites: " + path + ": " + problem);
    return table ? std::move(*table) : SpriteTable{};
}

// The pointer refers to the table's own entry. Adding other ids leaves it valid, as
// std::unordered_map does not move its elements when it grows; adding the same id changes the
// entry it points to.
const SpriteEntry* SpriteTable::Find(std::string_view id) const {
    auto it = entries_.find(std::string(id));
    return it == entries_.end() ? nullptr : &it->second;
}

std::string SpriteTable::InlineSpriteId(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= inline_.size()) return {};
    return inline_[static_cast<std::size_t>(index)];
}

void SpriteTable::Add(SpriteEntry entry) {
    // The key is a separate copy, so the stored entry keeps its own id when it is moved in.
    std::string id = entry.id;
    entries_[std::move(id)] = std::move(entry);
}

}  // namespace engine
