/*
 * Checks how sprite descriptions are read from JSON and how pictures are made, written and
 * decoded. The table tests give Parse a text, a base folder and a list for problems, then look
 * entries up by id; a bad entry costs only itself, while a document of the wrong form yields no
 * table. The picture tests work on raw RGBA bytes: one writes a PNG and decodes it again, one
 * feeds the decoder input it must refuse, and one draws shapes and samples single pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/desktop/Picture.h"
#include "engine/desktop/SpriteTable.h"
#include "engine/platform/Files.h"
#include "support/TempFolder.h"

namespace {

using engine::Pictures;
using engine::SpriteEntry;
using engine::SpriteTable;

TEST(SpriteTableTest, ReadsEntriesAndInlineSprites) {
    std::vector<std::string> problems;
    const auto table = SpriteTable::Parse(R"({
        "sprites": [
          {"id": "panel", "shape": "rounded", "color": "#102030", "size": [96, 48], "radius": 12,
           "border": [10, 11, 12, 13]},
          {"id": "coin", "shape": "circle"},
          {"id": "logo", "file": "pictures/logo.png"}
        ],
        "inline": ["coin", "panel"]})",
                                          "/game/content/ui", &problems);
    ASSERT_TRUE(table.has_value());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_EQ(table->size(), 3u);
    const SpriteEntry* panel = table->Find("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->shape, SpriteEntry::Shape::Rounded);
    // Hex 10 is 16, so red is 16/255, about 0.063; the tolerance allows for float rounding.
    EXPECT_NEAR(panel->color.r, 16.0f / 255.0f, 1e-6);
    EXPECT_EQ(panel->size.x, 96.0f);
    EXPECT_EQ(panel->size.y, 48.0f);
    EXPECT_EQ(panel->radius, 12.0f);
    // The four JSON numbers land in x, y, z, w order. They all differ, so a swapped side would
    // show at either end.
    EXPECT_EQ(panel->border.x, 10.0f);
    EXPECT_EQ(panel->border.w, 13.0f);
    // The coin entry gives no colour, and white is what it must then get.
    EXPECT_EQ(table->Find("coin")->color, engine::Color::White());
    EXPECT_EQ(table->Find("logo")->file, "/game/content/ui/pictures/logo.png");
    // Inline numbers count from 0 in the order of the "inline" list, not of the sprites: coin is 0
    // and panel is 1. A number off either end gives an empty id instead of an error.
    EXPECT_EQ(table->InlineSpriteId(1), "panel");
    EXPECT_EQ(table->InlineSpriteId(2), "");
    EXPECT_EQ(table->InlineSpriteId(-1), "");
    EXPECT_EQ(table->Find("nothing"), nullptr);
}

// One body, one row per entry that must be refused; the good entry beside it still loads.
TEST(SpriteTableTest, RefusesBadEntriesAndKeepsTheRest) {
    // The entry is raw JSON spliced into a larger text. reasonPart is a fragment of the expected
    // message, so the wording around it can change freely.
    struct Row {
        const char* entry;
        const char* reasonPart;
    };
    const std::vector<Row> rows = {
        {R"({"shape": "circle"})", "without an id"},
        {R"({"id": ""})", "without an id"},
        {R"({"id": "x", "color": "#12345"})", "HTML colour"},
        {R"({"id": "x", "shape": "star"})", "shape"},
        {R"({"id": "x", "size": [0, 10]})", "size"},
        {R"({"id": "x", "size": [10]})", "size"},
        {R"({"id": "x", "border": [1, 2, -3, 4]})", "border"},
        {R"({"id": "x", "radius": "big"})", "radius"},
        {R"({"id": "x", "file": "../../etc/passwd.png"})", "inside the table's folder"},
        {R"({"id": "x", "file": "/etc/passwd"})", "inside the table's folder"},
        {R"("just text")", "without an id"},
    };
    for (const Row& row : rows) {
        std::vector<std::string> problems;
        // The bad entry follows the good one, as in {"sprites": [{"id": "good"}, {"shape":
        // "circle"}]}.
        const auto table = SpriteTable::Parse(
            std::string(R"({"sprites": [{"id": "good"}, )") + row.entry + "]}", "/c", &problems);
        ASSERT_TRUE(table.has_value()) << row.entry;
        EXPECT_EQ(table->size(), 1u) << row.entry;
        EXPECT_NE(table->Find("good"), nullptr) << row.entry;
        // One bad entry must give exactly one problem. The check is an ASSERT because problems[0]
        // is read next.
        ASSERT_EQ(problems.size(), 1u) << row.entry;
        EXPECT_NE(problems[0].find(row.reasonPart), std::string::npos) << row.entry << ": " << problems[0];
    }
    std::vector<std::string> problems;
    // Three failures of the whole document: an array at the top level, "sprites" as an object
    // instead of an array, and text that breaks off.
    EXPECT_FALSE(SpriteTable::Parse("[1, 2]", "", &problems).has_value());
    EXPECT_FALSE(SpriteTable::Parse(R"({"sprites": {}})", "", &problems).has_value());
    EXPECT_FALSE(SpriteTable::Parse("{", "", &problems).has_value());
}

TEST(SpriteTableTest, ShippedTableReadsCleanlyAndCoversTheSpritesScenesName) {
    const std::string path = std::string(GAME_SOURCE_DIR) + "/content/ui/sprites.json";
    const auto text = engine::Files::ReadAllText(path);
    ASSERT_TRUE(text.has_value());
    std::vector<std::string> problems;
    const auto table = SpriteTable::Parse(*text, "/c", &problems);
    ASSERT_TRUE(table.has_value());
    EXPECT_TRUE(problems.empty()) << problems.front();
    for (const char* id : {"ui/spinner", "ui/logo", "ui/star_full", "ui/star_empty"})
        EXPECT_NE(table->Find(id), nullptr) << id;
    // The empty id past the end stops the loop. Each inline id must name a sprite that loaded, or
    // a label's sprite tag would have nothing to draw.
    for (int i = 0; !table->InlineSpriteId(i).empty(); ++i)
        EXPECT_NE(table->Find(table->InlineSpriteId(i)), nullptr) << i;
}

TEST(PicturesTest, PngRoundTripsThroughTheDecoder) {
    test_support::TempFolder folder;
    engine::Picture picture;
    picture.width = 3;
    picture.height = 2;
    // 3 x 2 pixels of 4 bytes make 24 bytes, row by row. The second row has alphas of 40, 80 and
    // 120, so a decoder that multiplied colour by alpha would change the bytes and fail the
    // comparison.
    picture.rgba = {255, 0,  0,  255, 0,  255, 0,  255, 0,  0,   255, 255,
                    10,  20, 30, 40,  50, 60,  70, 80,  90, 100, 110, 120};
    ASSERT_TRUE(Pictures::WritePng(folder / "p.png", picture));
    const auto bytes = engine::Files::ReadAllBytes(folder / "p.png");
    ASSERT_TRUE(bytes.has_value());
    const auto decoded = Pictures::Decode(*bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 2);
    EXPECT_EQ(decoded->rgba, picture.rgba);
}

TEST(PicturesTest, RefusesWhatIsNotAPicture) {
    const std::vector<std::uint8_t> empty;
    EXPECT_FALSE(Pictures::Decode(empty).has_value());
    const std::string text = "<html>not found</html>";
    EXPECT_FALSE(Pictures::Decode(std::vector<std::uint8_t>(text.begin(), text.end())).has_value());
    // A PNG header that claims a picture of 100000 x 100000 pixels is refused before anything is decoded.
    std::vector<std::uint8_t> huge = {0x89, 'P',  'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0,    0, 0,
                                      13,   'I',  'H', 'D', 'R',  0,    1,    0x86, 0xA0, 0, 1,
                                      0x86, 0xA0, 8,   6,   0,    0,    0,    0,    0,    0, 0};
    EXPECT_FALSE(Pictures::Decode(huge).has_value());
}

TEST(PicturesTest, ShapesAreWhiteWithTheirCoverageInAlpha) {
    SpriteEntry circle;
    circle.shape = SpriteEntry::Shape::Circle;
    circle.size = {32.0f, 32.0f};
    const engine::Picture disc = Pictures::Rasterise(circle);
    ASSERT_EQ(disc.width, 32);
    const auto alpha = [&](const engine::Picture& p, int x, int y) {
        // Pixels are stored row by row with alpha as the fourth byte. For (16, 16) in a picture 32
        // wide that is (16 * 32 + 16) * 4 + 3 = 2115.
        return p.rgba[(y * p.width + x) * 4 + 3];
    };
    EXPECT_EQ(alpha(disc, 16, 16), 255);
    // The corner pixel lies about 22 from the centre, outside the disc's radius of 16.
    EXPECT_EQ(alpha(disc, 0, 0), 0);
    EXPECT_EQ(disc.rgba[(16 * 32 + 16) * 4], 255);  // white: the sprite's colour tints it

    SpriteEntry ring = circle;
    ring.shape = SpriteEntry::Shape::Ring;
    ring.thickness = 4.0f;
    const engine::Picture band = Pictures::Rasterise(ring);
    EXPECT_EQ(alpha(band, 16, 16), 0);  // the hole
    // Row 1 is about 14.5 from the centre, within a band 4 thick at the rim of radius 16.
    EXPECT_EQ(alpha(band, 16, 1), 255);

    SpriteEntry rounded = circle;
    rounded.shape = SpriteEntry::Shape::Rounded;
    rounded.radius = 8.0f;
    const engine::Picture box = Pictures::Rasterise(rounded);
    EXPECT_EQ(alpha(box, 0, 0), 0);  // the cut corner
    // A radius of 8 cuts the corners only, so the middle of each edge stays opaque right up to the
    // border.
    EXPECT_EQ(alpha(box, 16, 0), 255);
    EXPECT_EQ(alpha(box, 0, 16), 255);
}

}  // namespace
