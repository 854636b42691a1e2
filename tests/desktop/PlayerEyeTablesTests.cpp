// The screen audit's tables agree with what the desktop front end really draws: the text metrics table with
// the font's own advances, the audit's reading of the sprite table with the renderer's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/eye/SpriteCatalogue.h"
#include "app/eye/TableTextMeasurer.h"
#include "engine/desktop/FontLibrary.h"
#include "engine/desktop/SpriteTable.h"
#include "engine/platform/Files.h"
#include "frame/spine/ContentPaths.h"

namespace {

// The characters the table holds: printable ASCII and Latin-1, the punctuation and signs texts use.
std::vector<char32_t> TableCharacters() {
    // Adds up to 236 characters: 95 of printable ASCII, 96 of Latin-1, 24 and 11 from the two
    // punctuation ranges and ten single signs. The controls from 0x7F to 0x9F are left out. The
    // writing and the checking loop both walk this list, so a character added here is compared at
    // once.
    std::vector<char32_t> out;
    for (char32_t c = 0x20; c <= 0x7E; ++c) out.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c) out.push_back(c);
    for (char32_t c = 0x2010; c <= 0x2027; ++c) out.push_back(c);
    for (char32_t c = 0x2030; c <= 0x203A; ++c) out.push_back(c);
    for (char32_t c : {0x20AC, 0x2122, 0x2190, 0x2191, 0x2192, 0x2193, 0x2212, 0x221E, 0x2605, 0x2713})
        out.push_back(c);
    return out;
}

struct StyleCase {
    bool bold;
    bool italic;
};
constexpr StyleCase kStyles[] = {{false, false}, {true, false}, {false, true}, {true, true}};

// Set FREEKICK_WRITE_TEXT_METRICS=1 to write content/ui/text-metrics.json from the installed font first
// (after a font change); the test then checks what it wrote.
TEST(PlayerEyeTablesTest, TextMetricsTableMatchesTheWindowFont) {
    // The installed font is the reference for every comparison below, so without it there is
    // nothing to check and the test skips instead of failing.
    const std::string folder = engine::FontLibrary::FindDejaVuFolder();
    if (folder.empty()) GTEST_SKIP() << "no DejaVu fonts installed";
    std::string error;
    std::shared_ptr<engine::FontLibrary> fonts = engine::FontLibrary::Open(folder, &error);
    ASSERT_NE(fonts, nullptr) << error;
    const engine::TtfTextMeasurer font(fonts);
    const std::string path = ContentPaths::Resolve("ui/text-metrics.json");

    // getenv gives null for an unset variable and a std::string must not be built from null, so
    // the pointer is tested first. Only the exact text "1" turns writing on.
    if (const char* write = std::getenv("FREEKICK_WRITE_TEXT_METRICS"); write && std::string(write) == "1") {
        nlohmann::ordered_json table;
        // Metrics are stored for size 1 and rounded to five decimals. The error of at most
        // 0.000005 grows to 0.0002 when scaled to size 40, well inside the 1e-3 allowed below.
        table["lineHeight"] = std::round(font.LineHeight(1.0f) * 1e5) / 1e5;
        for (const StyleCase& s : kStyles) {
            nlohmann::ordered_json advances = nlohmann::ordered_json::object();
            engine::TextStyle style;
            style.size = 1.0f;
            style.bold = s.bold;
            style.italic = s.italic;
            // Keys are decimal code points, so "A" is stored under "65". The ordered JSON type
            // keeps them in the order of this list, which keeps a rewritten file easy to compare.
            for (char32_t c : TableCharacters())
                advances[std::to_string(static_cast<unsigned>(c))] =
                    std::round(font.Advance(c, style) * 1e5) / 1e5;
            table["advances"][TableTextMeasurer::StyleName(s.bold, s.italic)] = advances;
        }
        // A failed write ends the test here, before an older table could be read and pass in its
        // place.
        ASSERT_TRUE(engine::Files::WriteAllTextAtomic(path, table.dump(1) + "\n"));
    }

    const std::optional<std::string> text = engine::Files::ReadAllText(path);
    ASSERT_TRUE(text.has_value()) << path;
    const std::optional<TableTextMeasurer> table = TableTextMeasurer::Parse(*text, &error);
    ASSERT_TRUE(table.has_value()) << error;
    EXPECT_NEAR(table->LineHeight(40.0f), font.LineHeight(40.0f), 1e-3);
    for (const StyleCase& s : kStyles) {
        engine::TextStyle style;
        style.size = 40.0f;
        style.bold = s.bold;
        style.italic = s.italic;
        // The assertion returns at the first mismatch, so a changed font gives one message and not
        // up to 944 of them.
        for (char32_t c : TableCharacters())
            ASSERT_NEAR(table->Advance(c, style), font.Advance(c, style), 1e-3)
                << "U+" << std::hex << static_cast<unsigned>(c) << " in "
                << TableTextMeasurer::StyleName(s.bold, s.italic)
                << ": the font changed; write the table again (see above)";
        EXPECT_EQ(table->SpriteAdvance(style), font.SpriteAdvance(style));
    }
}

TEST(PlayerEyeTablesTest, AuditReadsTheSpriteTableAsTheRendererDoes) {
    const std::string path = ContentPaths::Resolve("ui/sprites.json");
    const engine::SpriteTable renderer = engine::SpriteTable::Load(path);
    const SpriteCatalogue audit = SpriteCatalogue::LoadShipped();
    // A file that can't be read becomes an empty object, so it fails on the check for "sprites"
    // and not with a parse exception.
    const nlohmann::json raw = nlohmann::json::parse(engine::Files::ReadAllText(path).value_or("{}"));
    ASSERT_TRUE(raw.contains("sprites"));
    // The loop compares only yes with yes or no with no, so two readers that both found nothing
    // would agree on each entry.
    ASSERT_GT(renderer.size(), 0u);
    for (const nlohmann::json& entry : raw["sprites"]) {
        const std::string id = entry.value("id", std::string());
        EXPECT_EQ(audit.Knows(id), renderer.Find(id) != nullptr) << id;
    }
    for (int index = 0; index < 8; ++index)
        EXPECT_EQ(audit.InlineSprite(index), renderer.InlineSpriteId(index)) << index;
    // Guards against an audit that claims to know any id, which the loop alone would accept if the
    // renderer finds all the listed ones.
    EXPECT_FALSE(audit.Knows("no/such/sprite"));
}

}  // namespace
