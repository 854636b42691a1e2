// The audit's own tables: the sprites and their meanings, the window font's metrics.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/eye/SpriteCatalogue.h"
#include "app/eye/TableTextMeasurer.h"

namespace {

// Every inline sprite index the game's texts use stands for something, and that meaning names its icon:
// a text that starts using <sprite index=N> for a new N needs a line in content/ui/sprite-meanings.json.
TEST(EyeTablesTest, EveryInlineSpriteOfTheGamesTextsHasAMeaning) {
    const SpriteCatalogue sprites = SpriteCatalogue::LoadShipped();
    // Both spellings with a number are caught, "<sprite=3>" and "<sprite index=3>"; sprites
    // written by name are not, since they carry no index to look up.
    const std::regex inlineSprite(R"(<sprite(?:=| index=)(\d+)>)");
    std::set<int> used;
    for (const char* folder :
         {"frame", "match", "minigames", "meta", "services", "menus", "scenes", "content"})
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::string(GAME_SOURCE_DIR) + "/" + folder)) {
            const std::string ext = entry.path().extension().string();
            // Sources are searched along with data because texts may be written in either. The
            // tests folder is not in the list above, so made-up indices in tests need no meaning.
            if (ext != ".cpp" && ext != ".h" && ext != ".json") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // The match iterators point into this string, so it needs a name that outlives the
            // loop; iterating over a temporary would leave them dangling.
            const std::string source = text.str();
            for (auto it = std::sregex_iterator(source.begin(), source.end(), inlineSprite);
                 it != std::sregex_iterator(); ++it)
                used.insert(std::stoi((*it)[1].str()));
        }
    // Without this check an empty set, say from a pattern that no longer fits, would skip the loop
    // below and pass.
    ASSERT_FALSE(used.empty()) << "the currency texts use inline sprites";
    for (int index : used) {
        // The lookup takes two steps, from index to meaning and from meaning to icon, and a gap in
        // either one fails with its own message.
        const std::string meaning = sprites.MeaningOf(index);
        EXPECT_FALSE(meaning.empty()) << "inline sprite " << index << " has no meaning";
        EXPECT_FALSE(sprites.SpriteFor(meaning).empty()) << "the meaning '" << meaning << "' names no icon";
    }
}

TEST(EyeTablesTest, ReadsTheSpriteTableAndTheMeanings) {
    std::string error;
    // The tables are small enough to trace: index 0 means "gold", and "gold" names the icon
    // "coin". The third sprite has no id and must not become known under an empty name.
    const std::optional<SpriteCatalogue> sprites = SpriteCatalogue::Parse(
        R"({"sprites": [{"id": "ui/spinner", "shape": "ring"}, {"id": "coin"}, {"shape": "circle"}],
            "inline": ["coin"]})",
        R"({"meanings": {"gold": "coin"}, "indices": {"0": "gold"}, "shapes": ["ui/spinner"]})", &error);
    ASSERT_TRUE(sprites.has_value()) << error;
    EXPECT_TRUE(sprites->Knows("coin"));
    EXPECT_FALSE(sprites->Knows(""));
    EXPECT_FALSE(sprites->IsOpaqueShape("ui/spinner")) << "a ring leaves its middle open";
    EXPECT_TRUE(sprites->IsOpaqueShape("coin"));
    EXPECT_TRUE(sprites->IsOpaqueShape("unknown")) << "the flat quad drawn for it is";
    EXPECT_EQ(sprites->InlineSprite(0), "coin");
    // The inline list has one entry, so index 1 is past its end and gives an empty name.
    EXPECT_EQ(sprites->InlineSprite(1), "");
    EXPECT_EQ(sprites->SpriteFor(sprites->MeaningOf(0)), "coin");
    EXPECT_TRUE(sprites->IsBuildingBlock("ui/spinner"));

    EXPECT_FALSE(SpriteCatalogue::Parse("[]", "{}", &error).has_value());
    EXPECT_EQ(error, "the sprite table is not a JSON object with a \"sprites\" array");
    // Keys of the index table must be numbers; a word is refused with the key quoted in the error.
    EXPECT_FALSE(SpriteCatalogue::Parse(R"({"sprites": []})", R"({"indices": {"one": "gold"}})", &error));
    EXPECT_EQ(error, "the inline sprite meanings name the index \"one\"");
}

TEST(EyeTablesTest, TextMetricsTableMeasuresAsTheFont) {
    std::string error;
    // Advances are keyed by decimal character code and given per unit of font size, so 'W' (87) at
    // size 20 is 0.9 * 20 = 18.
    const char* const table = R"({"lineHeight": 1.25, "advances": {
        "regular": {"110": 0.6, "87": 0.9}, "bold": {"110": 0.7}, "italic": {"110": 0.6},
        "boldItalic": {"110": 0.7}}})";
    const std::optional<TableTextMeasurer> metrics = TableTextMeasurer::Parse(table, &error);
    ASSERT_TRUE(metrics.has_value()) << error;
    engine::TextStyle style;
    style.size = 20.0f;
    EXPECT_FLOAT_EQ(metrics->Advance(U'W', style), 18.0f);
    EXPECT_FLOAT_EQ(metrics->Advance(U'\u4E00', style), 12.0f) << "a character it lacks advances like 'n'";
    style.bold = true;
    // The bold table has no 'W', so bold's own 'n' stands in: 0.7 * 20 = 14. The fallback stays
    // within the style and does not borrow the regular 0.9.
    EXPECT_FLOAT_EQ(metrics->Advance(U'W', style), 14.0f);
    EXPECT_FLOAT_EQ(metrics->LineHeight(20.0f), 25.0f);
    EXPECT_FLOAT_EQ(metrics->SpriteAdvance(style), 20.0f);

    // A missing style is an error and not a fallback, unlike a missing character.
    EXPECT_FALSE(
        TableTextMeasurer::Parse(R"({"lineHeight": 1.2, "advances": {"regular": {"110": 0.5}}})", &error));
    EXPECT_EQ(error, "the text metrics lack the style \"bold\"");
    EXPECT_TRUE(TableTextMeasurer::LoadShipped() != nullptr) << "content/ui/text-metrics.json";
}

}  // namespace
