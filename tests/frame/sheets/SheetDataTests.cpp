/*
 * Checks the sheet text format along its whole path: rows written to text, text read back as rows,
 * a spreadsheet's JSON export turned into rows and files, a coroutine load, and a rewards asset
 * filled from rows. Expected texts are composed from the loader's own separator constants through
 * small builders, so they follow those constants if they change. A repeat mark links importer and
 * reader: the importer can put it in place of a value equal to the one above, and the reader turns
 * it back into that value. The loader's data folder is shared static state, so the file tests set
 * it in a fixture and clear it afterwards. Log captures check that refused input also leaves a
 * reason.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/crypto/Guid.h"
#include "engine/testing/Harness.h"
#include "frame/sheets/CSVData.h"
#include "frame/sheets/CSVLoader.h"
#include "frame/sheets/CatcherRewardsData.h"

namespace fs = std::filesystem;

namespace {

const std::string F(CSVLoader::EntrySeparator);  // between fields
const std::string L(CSVLoader::LineSeparator);   // end of line
const std::string R(CSVLoader::RepeatString);    // same as the row above

// Cells keep the order given here, and GetKeys and the written header follow it. A column left out
// of the list is truly absent from the row, not empty.
CSVData Row(std::initializer_list<std::pair<std::string, std::string>> cells) {
    CSVData row;
    for (const auto& [k, v] : cells) row.Set(k, v);
    return row;
}

// The field separator goes between names only, unlike in Line: id and v give id F v L, while the
// cells a and b give a F b F L.
std::string Header(std::initializer_list<std::string> names) {
    std::string out;
    bool first = true;
    for (const std::string& n : names) {
        if (!first) out += F;
        out += n;
        first = false;
    }
    return out + L;
}

// Each cell is closed by a separator, the last one too. A line shorter than the header therefore
// reads back with one extra empty cell: {"y"} becomes y F L, which splits into "y" and "".
std::string Line(std::initializer_list<std::string> cells) {
    std::string out;
    for (const std::string& c : cells) out += c + F;
    return out + L;
}

// The second row has no EN-US cell, yet its line gets an empty one to stay aligned with the
// header. No rows at all give an empty text, since there are no keys to build a header from.
TEST(SheetFormat, WritesHeaderThenOneTerminatedLinePerRow) {
    std::vector<CSVData> rows{Row({{"Language", "A"}, {"EN-US", "x"}}), Row({{"Language", "B"}})};
    EXPECT_EQ(CSVLoader::GetSaveString(rows),
              Header({"Language", "EN-US"}) + Line({"A", "x"}) + Line({"B", ""}));
    EXPECT_EQ(CSVLoader::GetSaveString({}), "");
}

// The first text mixes \n, \r\n and a literal backslash followed by n. All three must come back as
// they were: the reader neither normalises line ends nor decodes escapes, which is left to the
// JSON import.
TEST(SheetFormat, RoundTripKeepsLineBreaksAndPunctuationUnchanged) {
    std::vector<CSVData> rows{
        Row({{"Language", "MULTI"}, {"EN-US", "first line\nsecond line\r\nthird, with \"quotes\" and \\n"}}),
        Row({{"Language", "EMPTY"}, {"EN-US", ""}}),
        Row({{"Language", "MARKUP"}, {"EN-US", "<color=#ff677a>{0}</color>/{1}\n"}}),
    };
    const std::vector<CSVData> back = CSVLoader::LoadFromBinary(CSVLoader::GetSaveString(rows));
    EXPECT_EQ(back, rows);
    EXPECT_EQ(back[0].GetKeys(), (std::vector<std::string>{"Language", "EN-US"}));
}

// Row c's group mark has another mark above it and still resolves to g1 from row a, so the reader
// must remember resolved values per column. Row d's text mark takes "three" from row c, not the
// older "one".
TEST(SheetFormat, RepeatMarkTakesTheLastRealValueOfItsColumn) {
    const std::string text = Header({"id", "group", "text"}) + Line({"a", "g1", "one"}) + Line({"b", R, R}) +
                             Line({"c", R, "three"}) + Line({"d", "g2", R});
    const std::vector<CSVData> rows = CSVLoader::LoadFromBinary(text);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1]["group"], "g1");
    EXPECT_EQ(rows[1]["text"], "one");
    EXPECT_EQ(rows[2]["group"], "g1");
    EXPECT_EQ(rows[3]["group"], "g2");
    EXPECT_EQ(rows[3]["text"], "three");
}

TEST(SheetFormat, RepeatMarkSurvivesAWriteAsItsMeaning) {
    // The writer stores texts as they are; a row that holds the mark reads as the row above.
    std::vector<CSVData> rows{Row({{"id", "a"}, {"t", "same"}}), Row({{"id", "b"}, {"t", R}})};
    const std::vector<CSVData> back = CSVLoader::LoadFromBinary(CSVLoader::GetSaveString(rows));
    EXPECT_EQ(back[1]["t"], "same");
}

// The format has no escape: a cell or a name holding a separator would read back as other cells or rows, so
// such rows are refused on write rather than stored wrong.
TEST(SheetFormat, WriterRefusesTextsHoldingTheSeparators) {
    // The separator sits in a cell, in a cell of a later row, and in column names. The second case
    // has a good first row, so it also shows that one bad cell empties the whole result instead of
    // cutting it short.
    const std::vector<CSVData> cases[] = {
        {Row({{"id", "a"}, {"t", "one" + F + "two"}})},
        {Row({{"id", "a"}, {"t", "ok"}}), Row({{"id", "b"}, {"t", "line" + L + "break"}})},
        {Row({{"i" + F + "d", "a"}})},
        {Row({{"id" + L, "a"}})},
    };
    for (const std::vector<CSVData>& rows : cases) {
        SCOPED_TRACE(rows.back().GetKeys().back());
        engine::LogCapture capture;
        EXPECT_EQ(CSVLoader::GetSaveString(rows), "");
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(capture.Contains("separator")) << capture.Text();
    }
}

TEST(SheetFormat, HeaderOnlyGivesNoRows) {
    EXPECT_TRUE(CSVLoader::LoadFromBinary(Header({"Language", "EN-US"})).empty());
    EXPECT_TRUE(CSVLoader::LoadFromBinary("").empty());
}

TEST(SheetFormat, ColumnWithAnEmptyNameIsDropped) {
    const std::vector<CSVData> rows =
        CSVLoader::LoadFromBinary(Header({"id", "", "text"}) + Line({"a", "x", "y"}));
    // The nameless column is dropped but still uses up its position: "x" is discarded with it and
    // "y" lands under text. Removing the name before matching cells to columns would shift "x"
    // into text.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].GetKeys(), (std::vector<std::string>{"id", "text"}));
    EXPECT_EQ(rows[0]["text"], "y");
}

TEST(SheetFormat, MissingColumnReadsEmptyThroughTheIndexerAndNullThroughGetData) {
    const CSVData row = Row({{"id", "a"}});
    EXPECT_EQ(row["nope"], "");
    EXPECT_EQ(row.GetData("nope"), std::nullopt);
    EXPECT_EQ(row.GetData("id"), std::optional<std::string>("a"));
    EXPECT_FALSE(row.ContainsKey("nope"));
}

// Without this rule the leftover newline after the last line separator would load as a second row
// with a line break as its id.
TEST(SheetFormat, EditorNewlineAfterTheLastLineIsNotARow) {
    const std::string text = Header({"id"}) + Line({"a"}) + "\n";
    EXPECT_EQ(CSVLoader::LoadFromBinary(text).size(), 1u);
}

TEST(SheetFormat, MalformedSheetStillLoadsAndSaysSo) {
    engine::LogCapture capture;
    // A repeat mark in the first row, a short row and a duplicate column name.
    const std::string text = Header({"id", "text", "id"}) + Line({"a", R, "dup"}) + "b" + F + L;
    const std::vector<CSVData> rows = CSVLoader::LoadFromBinary(text);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["id"], "a");  // the first of two same-named columns wins
    // A mark with nothing above it has no value to repeat and reads as empty, so the mark itself
    // never reaches the caller.
    EXPECT_EQ(rows[0]["text"], "");
    EXPECT_EQ(rows[1]["id"], "b");
    EXPECT_EQ(rows[1].GetData("text"), std::optional<std::string>(""));
    // The sheet has several faults but logs a single warning, so a badly damaged sheet does not
    // flood the log.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
}

TEST(SheetFormat, RowsHoldOnlyTheCellsTheirLineHolds) {
    engine::LogCapture capture;
    const std::string text =
        Header({"id", "a", "b"}) + Line({"x", "1", "2"}) + Line({"y"}) + Line({"z", R, R});
    // The short row y also clears what the columns remember. If the memory reached past it, row z
    // would read "1" and "2" from row x.
    const std::vector<CSVData> rows = CSVLoader::LoadFromBinary(text);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].GetKeys(), (std::vector<std::string>{"id", "a"}));  // "y" + F: its "a" is there, empty
    EXPECT_EQ(rows[1].GetData("b"), std::nullopt);
    EXPECT_EQ(rows[1]["b"], "");
    // A repeat mark under a missing cell repeats what the row above reads: the empty text.
    EXPECT_EQ(rows[2]["a"], "");
    EXPECT_EQ(rows[2]["b"], "");
}

// Sheets also come from the server (the remote texts): one that would take unbounded memory is refused as a
// whole, with the reason in the log, and nothing of it is loaded.
TEST(SheetFormat, OversizedSheetsAreRefusedWithTheReason) {
    auto names = [](std::size_t count) {
        std::string out;
        for (std::size_t j = 0; j < count; ++j) out += (j ? F : "") + "c" + std::to_string(j);
        return out + L;
    };
    // Reserving the full length first avoids repeated regrowth, as the limit cases repeat a line
    // MaxCells / 2 times.
    auto repeated = [](const std::string& line, std::size_t count) {
        std::string out;
        out.reserve(line.size() * count);
        for (std::size_t i = 0; i < count; ++i) out += line;
        return out;
    };
    struct Case {
        const char* name;
        std::string text;
        const char* reason;  // empty: the sheet loads
    };
    // Each limit is tried at its exact value and just past it, so an off-by-one in the loader
    // fails a case. The first case is a small text that would grow to 4,000 x 4,000 = 16 million
    // cells if its rows were padded to full width. The cell cases show that header names do not
    // count: MaxCells / 2 lines of two cells still load. In the byte cases, 11 fixed bytes plus
    // MaxSheetBytes - 10 give one byte too many.
    const Case cases[] = {
        {"4,000 columns and 4,000 one-cell rows", names(4000) + repeated("x" + F + L, 4000), "columns"},
        {"one column past the limit", names(CSVLoader::MaxColumns + 1) + Line({"x"}), "columns"},
        {"exactly the column limit", names(CSVLoader::MaxColumns) + Line({"x"}), ""},
        {"one cell past the limit",
         Header({"id", "v"}) + repeated(Line({"a", "b"}), CSVLoader::MaxCells / 2) + Line({"c"}), "cells"},
        {"exactly the cell limit", Header({"id", "v"}) + repeated(Line({"a", "b"}), CSVLoader::MaxCells / 2),
         ""},
        // The header and the line's separators take 11 bytes.
        {"one byte past the limit", Header({"id"}) + Line({std::string(CSVLoader::MaxSheetBytes - 10, 'x')}),
         "bytes"},
        {"exactly the byte limit", Header({"id"}) + Line({std::string(CSVLoader::MaxSheetBytes - 11, 'x')}),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture per case keeps the error counts from adding up across the loop.
        engine::LogCapture capture;
        const std::vector<CSVData> rows = CSVLoader::LoadFromBinary(c.text);
        if (std::string(c.reason).empty()) {
            EXPECT_FALSE(rows.empty());
            EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
            continue;
        }
        EXPECT_TRUE(rows.empty());
        ASSERT_EQ(capture.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(capture.Contains(c.reason)) << capture.Text();
    }
}

TEST(SheetFormat, FileThatCannotBeReadGivesNull) {
    // No value, as opposed to an empty list, lets a caller tell a failed read from a sheet without
    // rows.
    EXPECT_EQ(CSVLoader::LoadFromFile("/nonexistent/folder/sheet.bytes"), std::nullopt);
}

// ---- spreadsheet import ----

std::string Values(const std::string& rowsJson) {
    // Wraps comma-joined JSON arrays in the shape of a spreadsheet export. The first array holds
    // the column names.
    return "{\"range\":\"Sheet1\",\"values\":[" + rowsJson + "]}";
}

// Reads through the indexer, so a row without the column adds an empty text and the result keeps
// one entry per row.
std::vector<std::string> Column(const std::vector<CSVData>& rows, const std::string& name) {
    std::vector<std::string> out;
    for (const CSVData& r : rows) out.push_back(r[name]);
    return out;
}

TEST(SheetImport, CompressionMarksRepeatsAndEmptyResetsTheMemory) {
    const std::string json = Values(R"(["id","v"],["1","a"],["2","a"],["3",""],["4","a"])");
    // The second argument turns compression off: false stores repeat marks, true keeps the plain
    // values.
    auto compressed = CSVLoader::ProcessJsonData(json, false);
    auto plain = CSVLoader::ProcessJsonData(json, true);
    ASSERT_TRUE(compressed && plain);
    // Row 4 holds "a" in full although the last non-empty value was also "a". A mark there would
    // repeat the empty cell of row 3 and read back as "".
    EXPECT_EQ(Column(*compressed, "v"), (std::vector<std::string>{"a", R, "", "a"}));
    EXPECT_EQ(Column(*plain, "v"), (std::vector<std::string>{"a", "a", "", "a"}));
    // The compressed rows read back as the plain ones.
    EXPECT_EQ(CSVLoader::LoadFromBinary(CSVLoader::GetSaveString(*compressed)), *plain);
}

TEST(SheetImport, CommentColumnsTrimmingAndLineBreaks) {
    // A line break in a cell reaches the row text JSON-escaped and is turned back into a line break.
    const std::string json = Values(
        R"(["Language","*notes","EN-US"],["HELLO","ignore me","Hi,\nthere"],["[BYE]","x","Bye, \"you\""])");
    auto rows = CSVLoader::ProcessJsonData(json, true);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    // The column whose name starts with * is left out, yet its cells still count as positions, so
    // "Hi" falls under EN-US and "ignore me" is lost.
    EXPECT_EQ((*rows)[0].GetKeys(), (std::vector<std::string>{"Language", "EN-US"}));
    EXPECT_EQ((*rows)[0]["EN-US"], "Hi,\nthere");
    EXPECT_EQ((*rows)[1]["Language"], "BYE");  // brackets and quotes are trimmed from both ends
}

TEST(SheetImport, StopsAtTheFirstRowWithoutAnIdAndSkipsBlankRows) {
    const std::string json = Values(R"(["id","v"],["a","1"],[],["b","2"],["NULL","3"],["c","4"])");
    auto rows = CSVLoader::ProcessJsonData(json, true);
    ASSERT_TRUE(rows);
    // An empty array is skipped, but the id NULL ends the import, so the valid row c after it is
    // not taken. An empty id ends it in the same way below.
    EXPECT_EQ(Column(*rows, "id"), (std::vector<std::string>{"a", "b"}));
    auto stopped = CSVLoader::ProcessJsonData(Values(R"(["id","v"],["a","1"],["","2"],["c","4"])"), true);
    EXPECT_EQ(Column(*stopped, "id"), (std::vector<std::string>{"a"}));
}

TEST(SheetImport, ShortRowsAndUnreadableExports) {
    auto rows = CSVLoader::ProcessJsonData(Values(R"(["id","v","w"],["a"])"), true);
    ASSERT_TRUE(rows);
    // Cells the export leaves out stay absent and are not filled with empty texts.
    EXPECT_EQ((*rows)[0].GetKeys(), (std::vector<std::string>{"id"}));
    // A header without rows is a failure here, while LoadFromBinary gives an empty list for the
    // same content.
    EXPECT_EQ(CSVLoader::ProcessJsonData(Values(R"(["id","v"])"), true), std::nullopt);
    EXPECT_EQ(CSVLoader::ProcessJsonData("not json", true), std::nullopt);
    EXPECT_EQ(CSVLoader::ProcessJsonData("{\"values\":3}", true), std::nullopt);
    // Rows are written back as JSON text: nesting that would exhaust the stack is refused first.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(CSVLoader::ProcessJsonData(Values(R"(["id"],)" + deep), true), std::nullopt);
    EXPECT_EQ(CSVLoader::ToStringArray("[" + deep + "]"), std::nullopt);
}

TEST(SheetImport, FieldSplitMatchesTheRegularExpression) {
    const std::regex split{std::string(CSVLoader::FieldSplitRegex)};
    // The samples hold commas inside quotes, escaped and stray quotes, empty fields and unquoted
    // fields, the places where SplitFields could part from the pattern. A change to either one has
    // to keep them in agreement.
    for (const std::string text : {R"(["a","b","c"])", R"(["a, b","c"])", R"(["x","say \"hi, you\"",""])",
                                   R"(["odd " quote","z"])", R"(["",""])", "no commas", R"(a,b,"c,d",e)"}) {
        // Index -1 selects the pieces between matches, so the pattern acts as the separator.
        std::vector<std::string> expected(std::sregex_token_iterator(text.begin(), text.end(), split, -1),
                                          std::sregex_token_iterator());
        EXPECT_EQ(CSVLoader::SplitFields(text), expected) << text;
    }
}

TEST(SheetImport, ToStringArrayGivesEachElementsJson) {
    // Elements come back as JSON text, not as decoded values: the string x keeps its quotes and
    // the number becomes "3".
    EXPECT_EQ(CSVLoader::ToStringArray(R"([["id","t"],"x",3])"),
              (std::optional<std::vector<std::string>>{{R"(["id","t"])", R"("x")", "3"}}));
    EXPECT_EQ(CSVLoader::ToStringArray("null"), std::nullopt);
}

// ---- editor files ----

class SheetFiles : public ::testing::Test {
protected:
    // The random folder name keeps concurrent runs apart. Only the root is created here;
    // BinarySheets and LocalSheetCache are left to the loader, and a test below relies on their
    // absence.
    SheetFiles()
        : root_(fs::temp_directory_path() / ("freekick-sheets-" + engine::Guid::NewGuid().ToStringN())) {
        fs::create_directories(root_);
        CSVLoader::SetDataFolder(root_.string());
    }
    ~SheetFiles() override {
        CSVLoader::SetDataFolder("");
        std::error_code ignored;
        // The error_code overload reports a failed delete through its argument, so it does not
        // throw out of the destructor.
        fs::remove_all(root_, ignored);
    }
    // Binary mode keeps line breaks unconverted. A missing file reads as an empty text, so compare
    // against expected content and not just against another read.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::path root_;
};

TEST_F(SheetFiles, ImportWritesTheSheetAndTheReadableDump) {
    CSVLoader::ParseWebRequestResponse({"Texts", Values(R"(["id","v"],["a","x"],["b","x"],["c",""])")});
    const std::string sheet = Read(root_ / "BinarySheets" / "Texts.bytes");
    // Import stores the compressed form: b has the same v as a, so its cell holds the mark.
    EXPECT_EQ(sheet, Header({"id", "v"}) + Line({"a", "x"}) + Line({"b", R}) + Line({"c", ""}));
    const std::string dump = Read(root_ / "LocalSheetCache" / "Texts.txt");
    const std::string rule(68, '-');
    // The dump shows the stored cells, so the mark stays unresolved and an empty cell is spelled
    // NULL. The first column heads each block, the others are indented by a tab, and a rule
    // follows every row, the last included.
    EXPECT_EQ(dump, "id: a\n\tv:x\n" + rule + "\nid: b\n\tv:" + R + "\n" + rule + "\nid: c\n\tv:NULL\n" +
                        rule + "\n");
}

TEST_F(SheetFiles, AnImportThatCannotBeWrittenKeepsTheOldSheet) {
    CSVLoader::ParseWebRequestResponse({"Texts", Values(R"(["id","v"],["a","x"])")});
    const std::string before = Read(root_ / "BinarySheets" / "Texts.bytes");
    engine::LogCapture capture;
    CSVLoader::ParseWebRequestResponse({"Texts", Values("[\"id\",\"v\"],[\"a\",\"x" + F + "y\"]")});
    // Refused rows turn into an empty text. Writing that over the file would replace a good sheet
    // with one that loads no rows.
    EXPECT_EQ(Read(root_ / "BinarySheets" / "Texts.bytes"), before);
    EXPECT_TRUE(capture.Contains("separator")) << capture.Text();
}

TEST_F(SheetFiles, WorksheetNameCannotChooseTheFolder) {
    engine::LogCapture capture;
    CSVLoader::ParseWebRequestResponse({"../escape", Values(R"(["id"],["a"])")});
    CSVLoader::SaveToTxt("a/b", {Row({{"id", "a"}})});
    // From inside BinarySheets, ../escape would land here, directly under the root.
    EXPECT_FALSE(fs::exists(root_ / "escape.bytes"));
    // The folder is not even created, so the name has to be checked before anything touches the
    // disk.
    EXPECT_FALSE(fs::exists(root_ / "BinarySheets"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2);
}

TEST(SheetImport, DictionaryListIsTheUncompressedRows) {
    auto maps = CSVLoader::ParseWebRequestResponseIntoDictionaryList(
        {"T", Values(R"(["id","v"],["a","x"],["b","x"])")});
    ASSERT_EQ(maps.size(), 2u);
    // Row b repeats the value of row a. Compressed rows would hold the mark here, which a plain
    // map has no way to resolve.
    EXPECT_EQ(maps[1].at("v"), "x");
}

// ---- asynchronous load ----

class Loader : public engine::Behaviour {};

TEST(SheetAsyncLoad, CallsBackOnTheFirstStepAndNotWithoutText) {
    engine::testing::Harness harness;
    auto* owner = engine::GameObject::Create("loader")->AddComponent<Loader>();
    int calls = 0;
    std::size_t count = 0;
    owner->StartRoutine(CSVLoader::LoadMultipleAsync(Header({"id"}) + Line({"a"}) + Line({"b"}),
                                                     [&](const std::vector<CSVData>& rows) {
                                                         ++calls;
                                                         count = rows.size();
                                                     }));
    // No frame has been stepped yet, so StartRoutine itself must run the load up to the callback.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(count, 2u);
    owner->StartRoutine(
        CSVLoader::LoadMultipleAsync(std::nullopt, [&](const std::vector<CSVData>&) { ++calls; }));
    // Two frames give a late callback the chance to show up; the count must still be the 1 from
    // the first load.
    harness.StepFrames(2);
    EXPECT_EQ(calls, 1);
}

// ---- a data asset built on rows ----

TEST(CatcherRewards, SetsFromRowsAndLookupsByIndex) {
    CatcherRewardsData data;
    // The first name is the id column, so reward indexes start at the second: index 0 reads c1 and
    // index 1 reads c2.
    data.descriptions = {"set", "c1", "c2"};
    data.ParseData({Row({{"set", "A"}, {"c1", "bag_1"}, {"c2", "bag_2"}}),
                    Row({{"set", "B"}, {"c1", "gold"}}), Row({{"set", "A"}, {"c1", "later"}})});
    // The repeated id A is kept as a third set and not merged, but lookups stop at the first
    // match, so "later" is not found by id.
    ASSERT_EQ(data.rewardsSets.size(), 3u);
    EXPECT_EQ(data.GetRewardID("A", 1), "bag_2");
    EXPECT_EQ(data.GetRewardID("A", 0), "bag_1");  // the first set with the id
    EXPECT_EQ(data.GetRewardID("B", 1), "");       // a missing cell is the empty text
    EXPECT_EQ(data.GetRewardID("a", 0), "");       // ordinal comparison
    // An index past either end gives the same empty text as a missing cell or an unknown id, so
    // callers cannot tell these apart.
    EXPECT_EQ(data.GetRewardID("A", 5), "");
    EXPECT_EQ(data.GetRewardID("A", -1), "");
}

}  // namespace
