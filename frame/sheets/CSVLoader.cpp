/*
 * Turns sheet text into rows and rows back into sheet text, and turns a spreadsheet export in JSON
 * into rows for the editor tools. Loading splits the text into lines and cells and resolves repeat
 * marks against the row above. The export path runs from ProcessJsonData, which sets those marks,
 * through GetSaveString to SaveToBinary, which also has the readable dump written. Both directions
 * must therefore agree on the separators and on which row a repeat mark refers to. The folder
 * override is the one setting kept between calls, and a mutex guards it.
 */
#include "frame/sheets/CSVLoader.h"

#include <mutex>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/SafePath.h"
#include "engine/text/Ascii.h"
#include "engine/text/JsonDepth.h"
#include "frame/spine/ContentPaths.h"

namespace {

// At most `limit` parts: whatever follows the last wanted separator is not split further (it is ignored).
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separator,
                                      std::size_t limit = static_cast<std::size_t>(-1)) {
    // With "|" as separator and limit 3, "a|b|c|d" gives "a", "b" and "c|d". The result is never
    // empty: an empty text gives one empty part.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at =
            parts.size() + 1 >= limit ? std::string_view::npos : text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

// A part left by an editor's final newline is not a row: rows always hold field separators.
bool IsBlankLine(std::string_view line) {
    if (line.find(CSVLoader::EntrySeparator) != std::string_view::npos) return false;
    for (char c : line)
        if (c != '\r' && c != '\n' && c != ' ' && c != '\t') return false;
    return true;
}

// The export's JSON text holds a cell's line break as a backslash and an n; the sheet format can
// hold the real character, because its lines end in LineSeparator.
std::string ReplaceEscapedLineBreaks(std::string value) {
    std::size_t at = 0;
    while ((at = value.find("\\n", at)) != std::string::npos) {
        value.replace(at, 2, "\n");
        ++at;
    }
    return value;
}

std::mutex& FolderMutex() {
    static std::mutex mutex;
    return mutex;
}
std::string& FolderOverride() {
    static std::string folder;
    return folder;
}

// One plain segment: the worksheet name comes from outside and must not pick the folder.
bool IsPlainFileName(const std::string& name) {
    return engine::SafePath::IsValid(name) && name.find('/') == std::string::npos;
}

}  // namespace

std::vector<CSVData> CSVLoader::LoadFromBinary(std::string_view text) {
    std::vector<CSVData> rows;
    auto refuse = [&](const std::string& why) {
        engine::Log::Error("CSVLoader: sheet refused (" + why + "); nothing of it is loaded");
        rows.clear();
        return rows;
    };
    if (text.size() > MaxSheetBytes)
        return refuse(std::to_string(text.size()) + " bytes, more than " + std::to_string(MaxSheetBytes) +
                      " bytes");
    const std::vector<std::string_view> lines = SplitAt(text, LineSeparator);
    if (lines.empty()) return rows;
    // One part more than allowed is enough to detect too many columns, without splitting a huge
    // header to its end.
    const std::vector<std::string_view> names = SplitAt(lines[0], EntrySeparator, MaxColumns + 1);
    if (names.size() > MaxColumns) return refuse("more than " + std::to_string(MaxColumns) + " columns");

    bool warned = false;
    auto warn = [&](const std::string& what) {
        if (warned) return;
        warned = true;
        engine::Log::Warning("CSVLoader: malformed sheet (" + what + "); loading what can be read");
    };
    std::unordered_set<std::string_view> seen;
    // False for a nameless column and for the second of two equal names: "id", "", "id", "hp"
    // gives true, false, false, true. Cells of such columns are still split off, so later columns
    // keep their index, but they are neither stored nor counted.
    std::vector<bool> used(names.size(), false);
    for (std::size_t j = 0; j < names.size(); ++j) {
        if (names[j].empty()) continue;
        if (!seen.insert(names[j]).second) {
            warn("column \"" + std::string(names[j]) + "\" appears twice");
            continue;
        }
        used[j] = true;
    }

    // A row keeps only the cells its line holds, so the work and the memory follow the text, not rows times
    // columns. The value a repeat mark takes is the cell of the row just above, when that row had one.
    std::vector<std::string> previous(names.size());
    std::vector<std::size_t> previousRow(names.size(), 0);  // 1 + the row that set previous[j]; 0 for none
    std::size_t cellCount = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty() || IsBlankLine(lines[i])) continue;
        // Cells past the last column are ignored (the line's own final separator leaves one such piece).
        std::vector<std::string_view> cells = SplitAt(lines[i], EntrySeparator, names.size() + 1);
        if (cells.size() > names.size()) cells.resize(names.size());
        if (cells.size() < names.size()) warn("a row has fewer cells than columns");
        const std::size_t rowNumber = rows.size() + 1;
        CSVData row;
        for (std::size_t j = 0; j < cells.size(); ++j) {
            if (!used[j]) continue;
            // Checked before the cell is copied: cell number MaxCells still loads, and the next
            // one discards the rows already read.
            if (++cellCount > MaxCells) return refuse("more than " + std::to_string(MaxCells) + " cells");
            std::string value;
            if (cells[j] == RepeatString) {
                if (rows.empty()) warn("a repeat mark has no row above");
                // previous[j] may be older than the row above. With "x" in row 1, no such cell in
                // row 2 and a mark in row 3, previousRow[j] is 1 and not 2, so the mark reads as
                // empty.
                if (previousRow[j] == rowNumber - 1 && rowNumber > 1) value = previous[j];
            } else {
                value = std::string(cells[j]);
            }
            // The resolved value is remembered, not the mark, so a run of marks carries on: "x",
            // mark, mark loads as "x" three times.
            previous[j] = value;
            previousRow[j] = rowNumber;
            row.Set(std::string(names[j]), std::move(value));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<std::vector<CSVData>> CSVLoader::LoadFromFile(const std::string& path) {
    std::optional<std::string> text = engine::Files::ReadAllText(path);
    // A sheet refused for its size is not nullopt but an empty list, the same as a sheet without
    // rows.
    if (!text) return std::nullopt;
    return LoadFromBinary(*text);
}

// The text and the callback are taken by value, since the routine's frame must own them until it
// runs. The rows are a local of the routine, so a callback that needs them later must copy them.
engine::Routine CSVLoader::LoadMultipleAsync(std::optional<std::string> textAsset, OnLoadedCsv onLoaded) {
    if (!textAsset) co_return;
    std::vector<CSVData> rows = LoadFromBinary(*textAsset);
    if (onLoaded) onLoaded(rows);
}

std::vector<std::string> CSVLoader::SplitFields(std::string_view text) {
    // quotesAfter[i]: double quotes in text[i..]; a comma splits when the count after it is even.
    std::vector<std::size_t> quotesAfter(text.size() + 1, 0);
    for (std::size_t i = text.size(); i-- > 0;)
        quotesAfter[i] = quotesAfter[i + 1] + (text[i] == '"' ? 1 : 0);
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // In "a,b",c the first comma has one quote after it and stays; the second has none and
        // splits. The fields are "a,b", still with its quotes, and c.
        if (text[i] == ',' && quotesAfter[i + 1] % 2 == 0) {
            fields.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The rest after the last split is a field too, so even an empty text gives one field.
    // ProcessJsonData relies on this when it reads cells[0].
    fields.emplace_back(text.substr(start));
    return fields;
}

std::string CSVLoader::Trim(std::string_view text) {
    // Strips single characters, not matching pairs, and leaves spaces alone: ["id" becomes id. A
    // text made up only of TrimChars becomes empty.
    const std::size_t first = text.find_first_not_of(TrimChars);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(TrimChars);
    return std::string(text.substr(first, last - first + 1));
}

std::optional<std::vector<std::string>> CSVLoader::ToStringArray(std::string_view jsonArray) {
    if (!engine::JsonDepth::Within(jsonArray)) return std::nullopt;  // writing each element back recurses
    nlohmann::json parsed = nlohmann::json::parse(jsonArray, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) return std::nullopt;
    std::vector<std::string> out;
    out.reserve(parsed.size());
    // Elements stay JSON text, so a string keeps its quotes: the array ["a",1] gives "a" with
    // quotes, and 1.
    for (const nlohmann::json& element : parsed) out.push_back(element.dump());
    return out;
}

std::optional<std::vector<CSVData>> CSVLoader::ProcessJsonData(std::string_view rawData,
                                                               bool skipCompression) {
    // Each row is written back as JSON text, which recurses once per level of nesting.
    if (!engine::JsonDepth::Within(rawData)) {
        engine::Log::Warning("CSVLoader: the sheet export is nested too deeply");
        return std::nullopt;
    }
    nlohmann::json parsed = nlohmann::json::parse(rawData, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        engine::Log::Warning("CSVLoader: the sheet export is not a JSON object");
        return std::nullopt;
    }
    auto values = parsed.find("values");
    if (values == parsed.end() || !values->is_array()) {
        engine::Log::Warning("CSVLoader: the sheet export has no \"values\" array");
        return std::nullopt;
    }
    std::vector<std::string> lines;
    // Each row becomes compact JSON text such as ["id","hp"], which SplitFields cuts at its
    // commas; Trim then takes off the brackets and quotes. Lines and values share one index.
    for (const nlohmann::json& row : *values) lines.push_back(row.dump());
    if (lines.size() < 2) return std::nullopt;

    const std::vector<std::string> rawNames = SplitFields(lines[0]);
    std::vector<std::string> remembered(rawNames.size());
    std::vector<CSVData> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const nlohmann::json& source = (*values)[i];
        if (source.is_array() && source.empty()) continue;  // a blank spreadsheet row
        const std::vector<std::string> cells = SplitFields(lines[i]);
        const std::string first = Trim(cells[0]);
        // The first row whose leading cell is empty or "NULL" ends the sheet, and nothing below it
        // is read; an empty array is merely skipped.
        if (first.empty() || first == "NULL") break;

        CSVData row;
        for (std::size_t j = 0; j < rawNames.size() && j < cells.size(); ++j) {
            const std::string name = Trim(rawNames[j]);
            // A nameless header cell ends the columns for good, whereas a starred one is passed
            // over.
            if (name.empty()) break;
            if (name[0] == '*') continue;  // a comment column of the sheet's authors
            std::string value = Trim(cells[j]);
            std::string stored;
            if (value.empty()) {
                // An empty cell is stored as empty, not as a mark, and clears the remembered
                // value: x, x, empty, x is stored as x, mark, empty, x. Without the clearing, the
                // last x would become a mark and load as empty, because the loader looks only at
                // the row just above.
                remembered[j].clear();
            } else if (!skipCompression && !rows.empty() && value == remembered[j]) {
                stored = std::string(RepeatString);
            } else {
                stored = value;
                remembered[j] = value;
            }
            row.Set(name, ReplaceEscapedLineBreaks(std::move(stored)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<std::vector<CSVData>> CSVLoader::ProcessData(const SheetResponse& response,
                                                           bool skipCompression) {
    return ProcessJsonData(response.rawData, skipCompression);
}

void CSVLoader::ParseWebRequestResponse(const SheetResponse& response) {
    std::optional<std::vector<CSVData>> rows = ProcessData(response, false);
    if (rows) SaveToBinary(response.worksheetName, *rows);
}

std::vector<CSVData::Map> CSVLoader::ParseWebRequestResponseIntoDictionaryList(
    const SheetResponse& response) {
    std::vector<CSVData::Map> maps;
    // Compression is skipped because these maps go straight to the caller, where LoadFromBinary
    // does not resolve the marks.
    if (std::optional<std::vector<CSVData>> rows = ProcessData(response, true))
        for (CSVData& row : *rows) maps.push_back(std::move(row.data));
    return maps;
}

std::string CSVLoader::GetSaveString(const std::vector<CSVData>& rows) {
    std::string out;
    if (rows.empty()) return out;
    // The format has no escape: a text holding a separator would read back as other cells or lines.
    auto holdsSeparator = [](std::string_view text) {
        // A repeat mark is not looked for, since compressed rows hold it on purpose.
        return text.find(EntrySeparator) != std::string_view::npos ||
               text.find(LineSeparator) != std::string_view::npos;
    };
    auto refuse = [&](const std::string& what) {
        engine::Log::Error("CSVLoader: cannot write the sheet: " + what + " holds a field or line separator");
        out.clear();
        return out;
    };
    // The first row alone decides the columns: a cell missing from a later row is written empty,
    // and a column found only in later rows is left out.
    const std::vector<std::string> names = rows.front().GetKeys();
    for (std::size_t j = 0; j < names.size(); ++j) {
        if (holdsSeparator(names[j])) return refuse("a column name");
        if (j != 0) out += EntrySeparator;
        out += names[j];
    }
    out += LineSeparator;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (const std::string& name : names) {
            const std::string& cell = rows[i][name];
            if (holdsSeparator(cell))
                return refuse("row " + std::to_string(i + 1) + ", column \"" +
                              engine::Ascii::Printable(name, 40) + "\",");
            out += cell;
            // Follows every cell, while in the header it stands only between names. The trailing
            // separator keeps a row of empty cells from passing for a blank line in IsBlankLine.
            out += EntrySeparator;
        }
        out += LineSeparator;
    }
    return out;
}

void CSVLoader::SetDataFolder(std::string folder) {
    std::lock_guard lock(FolderMutex());
    FolderOverride() = std::move(folder);
}

std::string CSVLoader::DataFolder() {
    {
        std::lock_guard lock(FolderMutex());
        // The copy is made under the lock, as another thread may replace the text; the lock is
        // released before the default is asked for.
        if (!FolderOverride().empty()) return FolderOverride();
    }
    return ContentPaths::Root();
}

void CSVLoader::SaveToBinary(const std::string& fileName, const std::vector<CSVData>& rows) {
    if (!IsPlainFileName(fileName)) {
        engine::Log::Error("CSVLoader: refused sheet file name");
        return;
    }
    // Built before any file is touched. An empty text means a refusal only when there were rows;
    // an empty list goes on and writes an empty sheet file.
    const std::string text = GetSaveString(rows);
    if (text.empty() && !rows.empty()) return;  // refused (logged); the sheet already there stays
    const std::string folder = DataFolder() + "/BinarySheets";
    if (engine::Files::CreateDirectories(folder))
        engine::Files::WriteAllTextAtomic(folder + "/" + fileName + ".bytes", text);
    // Runs even when the sheet file could not be written, as the dump is made from the rows and
    // not from that file.
    SaveToTxt(fileName, rows);
}

void CSVLoader::SaveToTxt(const std::string& fileName, const std::vector<CSVData>& rows) {
    if (!IsPlainFileName(fileName)) {
        engine::Log::Error("CSVLoader: refused sheet file name");
        return;
    }
    std::string out;
    for (const CSVData& row : rows) {
        bool first = true;
        for (const auto& [name, value] : row.Data()) {
            const std::string& shown = value.empty() ? std::string("NULL") : value;
            // The first cell stands at the margin, as in "id: 1", and the others follow after a
            // tab, as in "hp:20". Repeat marks appear as stored.
            if (first)
                out += name + ": " + shown + "\n";
            else
                out += "\t" + name + ":" + shown + "\n";
            first = false;
        }
        out += std::string(68, '-') + "\n";
    }
    const std::string folder = DataFolder() + "/LocalSheetCache";
    if (engine::Files::CreateDirectories(folder))
        engine::Files::WriteAllTextAtomic(folder + "/" + fileName + ".txt", out);
}
