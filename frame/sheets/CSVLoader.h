#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "frame/sheets/CSVData.h"

// A worksheet as the spreadsheet service returns it: its name and the raw JSON text of its values.
struct SheetResponse {
    std::string worksheetName;
    std::string rawData;
};

// Reads and writes the game's sheet format: a header line of column names, then one line per row, fields
// separated by U+2551 and lines ended by U+2588 (rare characters, so texts need no escaping and may hold
// line breaks), with "≈" in a cell meaning "same as the row above". The editor tools turn a spreadsheet
// export ({"values": [[...], ...]}) into rows and write the sheet file and a readable dump.
class CSVLoader {
public:
    static constexpr std::string_view EntrySeparator = "\u2551";
    static constexpr std::string_view LineSeparator = "\u2588";
    static constexpr std::string_view RepeatString = "\u2248";
    static constexpr std::string_view TrimChars = "\"[]\\";
    // A comma outside double quotes (followed by an even number of quotes up to the end of the text).
    static constexpr std::string_view FieldSplitRegex = ",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))";

    // Bounds of a sheet text: a larger one is refused as a whole (logged) rather than loaded in part.
    static constexpr std::size_t MaxSheetBytes = 8 * 1024 * 1024;
    static constexpr std::size_t MaxColumns = 1024;
    static constexpr std::size_t MaxCells = 500000;

    using OnLoadedCsv = std::function<void(const std::vector<CSVData>&)>;

    // Rows of a sheet text, in line order. Empty lines are skipped; columns with an empty name are left out;
    // cells past the last column are ignored. A row holds only the cells its line holds. Malformed texts
    // still load: a missing cell is absent (the indexer reads it as the empty text), a "≈" with no cell above
    // reads as the empty text, and of two columns with one name the first wins (all logged). A text past
    // MaxSheetBytes, MaxColumns or MaxCells gives no rows and an error in the log.
    static std::vector<CSVData> LoadFromBinary(std::string_view text);
    // The sheet file's rows; nullopt when the file cannot be read.
    static std::optional<std::vector<CSVData>> LoadFromFile(const std::string& path);
    // A frame-stepped routine: on its first step parses the text and hands the rows to onLoaded; with no
    // text it ends without calling back.
    static engine::Routine LoadMultipleAsync(std::optional<std::string> textAsset, OnLoadedCsv onLoaded);

    // ---- editor-time tools ----
    // Rows of a spreadsheet export; nullopt when the JSON is unreadable or holds fewer than two rows.
    // With compression on, a value equal to the column's value in the row above is stored as "≈".
    static std::optional<std::vector<CSVData>> ProcessJsonData(std::string_view rawData,
                                                               bool skipCompression);
    static std::optional<std::vector<CSVData>> ProcessData(const SheetResponse& response,
                                                           bool skipCompression);
    // Processes with compression and writes the sheet file named after the worksheet (SaveToBinary).
    static void ParseWebRequestResponse(const SheetResponse& response);
    // Processes without compression; the rows' maps.
    static std::vector<CSVData::Map> ParseWebRequestResponseIntoDictionaryList(const SheetResponse& response);
    // The sheet text of the rows (columns of the first row); empty for no rows. The format has no escape, so
    // rows whose column names or cells hold a separator are refused: empty text and an error in the log.
    static std::string GetSaveString(const std::vector<CSVData>& rows);
    // Write <data folder>/BinarySheets/<fileName>.bytes, then the dump; and the readable dump
    // <data folder>/LocalSheetCache/<fileName>.txt. I/O errors are swallowed; a file name that is not one
    // plain path segment is refused with an error, and rows that GetSaveString refuses write nothing.
    static void SaveToBinary(const std::string& fileName, const std::vector<CSVData>& rows);
    static void SaveToTxt(const std::string& fileName, const std::vector<CSVData>& rows);
    // The JSON text of each element of a JSON array text; nullopt for "null" or text that is not an array.
    static std::optional<std::vector<std::string>> ToStringArray(std::string_view jsonArray);

    // The folder the editor tools write under (the content folder unless set); empty restores the default.
    static void SetDataFolder(std::string folder);
    static std::string DataFolder();

    // The split the tools use: at every comma outside double quotes.
    static std::vector<std::string> SplitFields(std::string_view text);
    // Removes TrimChars from both ends.
    static std::string Trim(std::string_view text);
};
