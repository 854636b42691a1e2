/*
 * Parses two JSON texts, a sprite table and a table of inline sprite meanings, into in-memory
 * lookups that the const queries below read. Parse() fills a fresh catalogue and returns it only
 * if both texts pass, so a caller never gets a half-filled one. LoadShipped() feeds it the content
 * files and falls back to an empty catalogue. A query that finds nothing answers with a plain
 * default instead of failing.
 */
#include "app/eye/SpriteCatalogue.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "frame/spine/ContentPaths.h"

namespace {

bool IsPictureName(std::string_view id) {
    // The name must be longer than the suffix, so ".png" alone does not count, and the match is
    // case-sensitive: "a.png" passes, "a.PNG" does not.
    for (std::string_view suffix : {".png", ".jpg", ".jpeg"})
        if (id.size() > suffix.size() && id.substr(id.size() - suffix.size()) == suffix) return true;
    return false;
}

}  // namespace

std::optional<SpriteCatalogue> SpriteCatalogue::Parse(std::string_view spritesJson,
                                                      std::string_view meaningsJson, std::string* error) {
    const auto fail = [&](const std::string& reason) -> std::optional<SpriteCatalogue> {
        if (error) *error = reason;
        return std::nullopt;
    };
    // With exceptions turned off, malformed text yields a discarded value, which is no object and
    // so fails the check below.
    const nlohmann::json sprites = nlohmann::json::parse(spritesJson, nullptr, false);
    if (!sprites.is_object() || !sprites.contains("sprites") || !sprites["sprites"].is_array())
        return fail("the sprite table is not a JSON object with a \"sprites\" array");
    SpriteCatalogue catalogue;
    for (const nlohmann::json& entry : sprites["sprites"]) {
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) continue;
        const std::string shape = entry.value("shape", std::string("rect"));
        // Only a "ring" lets what lies behind it show; an entry without a shape counts as "rect"
        // and so as opaque.
        catalogue.opaque_[entry["id"].get<std::string>()] = shape != "ring";
    }
    // Position is the index, so an entry that is no string still takes a slot: in ["a", 5, "b"],
    // "b" stays at index 2.
    if (sprites.contains("inline") && sprites["inline"].is_array())
        for (const nlohmann::json& id : sprites["inline"])
            catalogue.inline_.push_back(id.is_string() ? id.get<std::string>() : std::string());

    const nlohmann::json meanings = nlohmann::json::parse(meaningsJson, nullptr, false);
    if (!meanings.is_object()) return fail("the inline sprite meanings are not a JSON object");
    if (meanings.contains("meanings") && meanings["meanings"].is_object())
        for (const auto& [meaning, sprite] : meanings["meanings"].items())
            if (sprite.is_string()) catalogue.spriteOfMeaning_[meaning] = sprite.get<std::string>();
    if (meanings.contains("indices") && meanings["indices"].is_object())
        for (const auto& [index, meaning] : meanings["indices"].items()) {
            if (!meaning.is_string()) continue;
            try {
                // JSON keys are text; stoi throws on one like "x" or one too large for int, and
                // that rejects the whole catalogue.
                catalogue.meaningOfIndex_[std::stoi(index)] = meaning.get<std::string>();
            } catch (const std::exception&) {
                return fail("the inline sprite meanings name the index \"" + index + "\"");
            }
        }
    if (meanings.contains("shapes") && meanings["shapes"].is_array())
        for (const nlohmann::json& id : meanings["shapes"])
            if (id.is_string()) catalogue.blocks_.push_back(id.get<std::string>());
    return catalogue;
}

SpriteCatalogue SpriteCatalogue::LoadShipped() {
    const auto read = [](const char* name) {
        // A file that can't be read becomes empty text, which Parse() refuses, so both failures
        // end in the one error log below.
        return engine::Files::ReadAllText(ContentPaths::Resolve(name)).value_or(std::string());
    };
    std::string error;
    std::optional<SpriteCatalogue> catalogue =
        Parse(read("ui/sprites.json"), read("ui/sprite-meanings.json"), &error);
    if (!catalogue) {
        engine::Log::Error("Screen audit: " + error);
        return {};
    }
    return *catalogue;
}

bool SpriteCatalogue::Knows(std::string_view id) const {
    if (id.empty()) return false;
    if (opaque_.find(id) != opaque_.end()) return true;
    // An id outside the table can still name a picture file, looked up on each call.
    return IsPictureName(id) && engine::Files::Exists(std::string(id));
}

bool SpriteCatalogue::IsOpaqueShape(std::string_view id) const {
    const auto it = opaque_.find(id);
    // Ids not in the table, picture files among them, count as opaque.
    return it == opaque_.end() || it->second;
}

std::string SpriteCatalogue::InlineSprite(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < inline_.size() ? inline_[index] : std::string();
}

std::string SpriteCatalogue::MeaningOf(int index) const {
    const auto it = meaningOfIndex_.find(index);
    return it == meaningOfIndex_.end() ? std::string() : it->second;
}

std::string SpriteCatalogue::SpriteFor(const std::string& meaning) const {
    const auto it = spriteOfMeaning_.find(meaning);
    return it == spriteOfMeaning_.end() ? std::string() : it->second;
}

bool SpriteCatalogue::IsBuildingBlock(std::string_view id) const {
    return std::find(blocks_.begin(), blocks_.end(), id) != blocks_.end();
}

void SpriteCatalogue::AddSprite(std::string id, bool opaque) {
    // Adding an id already present overwrites its opacity.
    opaque_[std::move(id)] = opaque;
}
