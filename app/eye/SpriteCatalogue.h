#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the screen audit knows of the sprites the renderer can draw, without the renderer: the ids of the
// sprite table (content/ui/sprites.json, read the way the desktop front end reads it) with their shapes, the
// table's inline list (<sprite index=N> draws entry N), and the meaning table
// (content/ui/sprite-meanings.json): which meaning each index stands for in the game's texts ("1": "gold"),
// which sprite each meaning must draw
// ("gold": "icon_gold_small"), and the table's building blocks (frames, buttons, dots) that are no icon.
//
// A picture file ("/.../x.png") counts as known when it exists; anything else the table lacks is drawn by the
// renderer as a flat quad, which is what the audit reports.
class SpriteCatalogue {
public:
    // The shipped tables; problems (an unreadable file) are logged and leave the catalogue empty there.
    static SpriteCatalogue LoadShipped();
    // Nullopt, with the reason, when a text is not a JSON object of the expected form.
    static std::optional<SpriteCatalogue> Parse(std::string_view spritesJson, std::string_view meaningsJson,
                                                std::string* error);

    bool Knows(std::string_view id) const;
    // Drawn over its whole rectangle (a ring, say, leaves its middle open). Unknown ids count as opaque: the
    // flat quad the renderer draws is.
    bool IsOpaqueShape(std::string_view id) const;
    // The id inline sprite N draws; empty when the list has no entry N.
    std::string InlineSprite(int index) const;
    // What inline sprite N stands for in the game's texts; empty when the table gives it no meaning.
    std::string MeaningOf(int index) const;
    // The sprite a meaning draws; empty for an unknown meaning.
    std::string SpriteFor(const std::string& meaning) const;
    // One of the table's building blocks (a frame, a button, a dot): no icon.
    bool IsBuildingBlock(std::string_view id) const;

    // For fixtures.
    void AddSprite(std::string id, bool opaque = true);

private:
    std::map<std::string, bool, std::less<>> opaque_;  // id -> drawn over its whole rectangle
    std::vector<std::string> inline_;
    std::map<int, std::string> meaningOfIndex_;
    std::map<std::string, std::string> spriteOfMeaning_;
    std::vector<std::string> blocks_;
};
