#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace engine {

// How the desktop renderer draws one sprite id: a picture file, or a shape it generates (rectangle,
// rounded rectangle, circle, ring), tinted by the sprite's colour (and then by the image's).
struct SpriteEntry {
    enum class Shape { Rect, Rounded, Circle, Ring };

    std::string id;
    Color color = Color::White();
    Shape shape = Shape::Rect;
    float radius = 0.0f;     // corner radius of a rounded rectangle, in sprite pixels
    float thickness = 0.0f;  // width of a ring, in sprite pixels (0: a quarter of its radius)
    Vector2 size{64.0f, 64.0f};
    // Nine-slice borders in sprite pixels: left, bottom, right, top.
    Vector4 border;
    std::string file;  // full path of a PNG or JPEG; empty for a generated shape
};

// The table of sprite ids the desktop renderer knows, read from a JSON file in the content folder:
//
//   {"sprites": [{"id": "panel", "shape": "rounded", "color": "#1E2A44", "size": [96, 96], "radius": 24,
//                 "border": [24, 24, 24, 24]},
//                {"id": "logo", "file": "pictures/logo.png"}],
//    "inline": ["icon_gold_small", "icon_gems_small"]}
//
// "shape" is rect (default), rounded, circle or ring ("thickness" its width); "color" an HTML colour (default
// white); "size" the sprite's pixel size, "border" its nine-slice borders (left, bottom, right, top), "file"
// a picture relative to the table's folder. "inline" lists the sprites of <sprite=N> in labels by index. An
// entry that does not read (no id, a bad colour or shape, a file name that leaves the folder) is skipped with
// a reason; the rest load.
class SpriteTable {
public:
    // Nullopt when the text is not a JSON object with a "sprites" array.
    static std::optional<SpriteTable> Parse(std::string_view json, const std::string& folder,
                                            std::vector<std::string>* problems);
    // Reads and parses the file; problems go to the log. An unreadable file gives an empty table.
    static SpriteTable Load(const std::string& path);

    const SpriteEntry* Find(std::string_view id) const;
    // The id of inline sprite N, empty when there is none.
    std::string InlineSpriteId(int index) const;
    std::size_t size() const { return entries_.size(); }

    void Add(SpriteEntry entry);

private:
    std::unordered_map<std::string, SpriteEntry> entries_;
    std::vector<std::string> inline_;
};

}  // namespace engine
