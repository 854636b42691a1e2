/*
 * Reads arena colours and the shared light, shadow and tag settings from JSON, and picks a look by
 * scene name. Load hands the file's text to Parse, which starts from the default member values,
 * overwrites what the document supplies and refuses the whole document at the first bad field. The
 * Read helpers return true for an absent key, so an optional field left out keeps its default.
 * LookFor searches the parsed arenas and ends at the built-in look.
 */
#include "engine/desktop/ArenaPalette.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

using nlohmann::json;

// An optional HTML colour ("#rrggbb" or "#rrggbbaa"); false when present and not one.
bool ReadColor(const json& object, const char* key, Color& out) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    return it->is_string() && Color::TryParseHtmlString(it->get<std::string>(), out);
}

bool ReadText(const json& object, const char* key, std::string& out) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// Appends as it goes, so a non-text element leaves the earlier ones in out; Parse then drops the
// whole palette.
bool ReadTexts(const json& object, const char* key, std::vector<std::string>& out) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_array()) return false;
    for (const json& text : *it) {
        if (!text.is_string()) return false;
        out.push_back(text.get<std::string>());
    }
    return true;
}

}  // namespace

std::optional<ArenaPalette> ArenaPalette::Parse(std::string_view text, std::string* error) {
    const auto refuse = [error](const std::string& why) -> std::optional<ArenaPalette> {
        if (error) *error = why;
        return std::nullopt;
    };
    // The false turns exceptions off: malformed text gives a discarded value, which is not an
    // object and is refused by the next check.
    const json document = json::parse(text, nullptr, false);
    if (!document.is_object()) return refuse("not a JSON object");
    ArenaPalette palette;
    if (!ReadText(document, "defaultArena", palette.defaultArena) ||
        !ReadText(document, "frameTag", palette.frameTag) || !ReadText(document, "netTag", palette.netTag))
        return refuse("\"defaultArena\", \"frameTag\" and \"netTag\" are texts");
    if (!ReadColor(document, "lightColor", palette.lightColor) ||
        !ReadColor(document, "ambient", palette.ambient) || !ReadColor(document, "shadow", palette.shadow))
        return refuse("\"lightColor\", \"ambient\" and \"shadow\" are HTML colours");
    if (const auto light = document.find("lightDirection"); light != document.end()) {
        if (!light->is_array() || light->size() != 3 || !(*light)[0].is_number() ||
            !(*light)[1].is_number() || !(*light)[2].is_number())
            return refuse("\"lightDirection\" is three numbers");
        const Vector3 d((*light)[0].get<float>(), (*light)[1].get<float>(), (*light)[2].get<float>());
        // A vector this short cannot be normalized reliably: [0, 0, 0] is refused, while [0, -2,
        // 0] has length 2 and passes.
        if (d.magnitude() < 1e-4f) return refuse("\"lightDirection\" has no direction");
        palette.lightDirection = d.normalized();
    }
    if (!ReadTexts(document, "shadowTags", palette.shadowTags) ||
        !ReadTexts(document, "bandTags", palette.bandTags))
        return refuse("\"shadowTags\" and \"bandTags\" are lists of texts");
    const auto arenas = document.find("arenas");
    // Unlike the fields above, "arenas" must be present, though it may be an empty object.
    if (arenas == document.end() || !arenas->is_object())
        return refuse("\"arenas\" is an object by arena id");
    for (const auto& [id, entry] : arenas->items()) {
        if (!entry.is_object()) return refuse("arena '" + id + "' is not an object");
        ArenaLook look;
        look.id = id;
        // Pairs each JSON key with the member it fills, so a new colour needs only a new pair here
        // besides its member in ArenaLook.
        for (const auto& [key, field] : {std::pair{"sky", &look.sky},
                                         {"grass", &look.grass},
                                         {"grassStripe", &look.grassStripe},
                                         {"surround", &look.surround},
                                         {"lines", &look.lines},
                                         {"frame", &look.frame},
                                         {"net", &look.net}})
            if (!ReadColor(entry, key, *field))
                return refuse("arena '" + id + "': \"" + key + "\" is not an HTML colour");
        palette.arenas.push_back(std::move(look));
    }
    return palette;
}

// Both failures return a palette without arenas, so LookFor then gives builtIn_ for any scene.
ArenaPalette ArenaPalette::Load(const std::string& path) {
    const std::optional<std::string> text = Files::ReadAllText(path);
    if (!text) {
        Log::Warning("Renderer: no arena palettes at " + path + "; the built-in look serves");
        return {};
    }
    std::string error;
    std::optional<ArenaPalette> palette = Parse(*text, &error);
    if (!palette) {
        Log::Warning("Renderer: arena palettes refused (" + error + "); the built-in look serves");
        return {};
    }
    // *palette is not a plain local variable, so without std::move the lists would be copied.
    return std::move(*palette);
}

// The scene names are the outer loop, so their order decides and not that of the arenas. The
// returned reference points into this palette and is good only while the palette lives and its
// arenas are unchanged.
const ArenaLook& ArenaPalette::LookFor(const std::vector<std::string>& sceneNames) const {
    for (const std::string& name : sceneNames)
        for (const ArenaLook& look : arenas)
            if (look.id == name) return look;
    for (const ArenaLook& look : arenas)
        if (look.id == defaultArena) return look;
    return builtIn_;
}

}  // namespace engine
