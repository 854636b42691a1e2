/*
 * Holds one id-to-text table per language code and answers lookups from the table of
 * currentLanguage. OnAwake settles the language first and then starts LoadLocal, which parses the
 * shipped sheet and passes its rows to ProcessLocaleData; LoadRemote later feeds a fetched sheet
 * through the same method. Lookups made before a table exists give the bracketed id, so displays
 * wait for OnLocalizationLoaded. The language and its culture change together in
 * SetPreferredLanguage.
 */
#include "frame/localization/LocalizationManager.h"

#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "frame/sheets/CSVLoader.h"
#include "frame/spine/ContentPaths.h"

namespace {

std::string Missing(const std::string& id) {
    return "[" + id + "]";
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

// Codes are compared exactly, case included, and an unmatched one gets kEnglish. The
// function-local statics live until the program ends, which lets culture_ keep a plain pointer to
// the result.
const CultureInfo& LocalizationManager::CultureFor(std::string_view code) {
    // Neither "EN-UK" nor "ES-419" names a culture everywhere; they take their language's.
    static const CultureInfo kEnglish{"en-US", ",", {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}};
    static const CultureInfo kEnglishUk{"en-GB", ",", {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}};
    static const CultureInfo kSpanish{
        "es-ES", ";", {"dom", "lun", "mar", "mi\u00e9", "jue", "vie", "s\u00e1b"}};
    static const CultureInfo kSpanishLatin{
        "es-419", ",", {"dom", "lun", "mar", "mi\u00e9", "jue", "vie", "s\u00e1b"}};
    static const CultureInfo kFrench{"fr-FR", ";", {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."}};
    static const CultureInfo kGerman{"de-DE", ";", {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"}};
    static const CultureInfo kPortuguese{
        "pt-BR", ";", {"dom", "seg", "ter", "qua", "qui", "sex", "s\u00e1b"}};
    if (code == EnglishUk) return kEnglishUk;
    if (code == SpanishSpain) return kSpanish;
    if (code == SpanishLatinAmerica) return kSpanishLatin;
    if (code == French) return kFrench;
    if (code == German) return kGerman;
    if (code == PortugueseBrazil) return kPortuguese;
    return kEnglish;
}

const std::string& LocalizationManager::GetAbbreviatedDayName(engine::DayOfWeek day) const {
    const int index = static_cast<int>(day);
    // A day outside 0 to 6 falls back to index 0, Sunday, instead of reading past the array.
    return culture_->abbreviatedDayNames[static_cast<std::size_t>(index >= 0 && index < 7 ? index : 0)];
}

std::string LocalizationManager::Text(const std::string& id) {
    const LocalizationManager* texts = instance();
    return texts != nullptr ? texts->GetString(id) : Missing(id);
}

std::string LocalizationManager::GetString(const std::string& id) const {
    std::string text;
    // An empty text counts as missing here, unlike in TryGetString and GetStringF, so a blank cell
    // shows up on screen as its id.
    if (!TryGetString(id, text) || text.empty()) return Missing(id);
    return text;
}

bool LocalizationManager::TryGetString(const std::string& id, std::string& text) const {
    // Cleared first so that a caller reusing its string does not keep an earlier text when the
    // lookup fails.
    text.clear();
    auto table = _localizationDb.find(currentLanguage);
    if (table == _localizationDb.end()) return false;
    auto it = table->second.find(id);
    if (it == table->second.end()) return false;
    text = it->second;
    return true;
}

std::string LocalizationManager::GetStringF(const std::string& id,
                                            const std::vector<engine::FormatArg>& args) const {
    std::string text;
    if (!TryGetString(id, text)) return Missing(id);
    if (text.empty()) return text;
    return engine::Format(text, args);
}

void LocalizationManager::ChangeLocale(const std::string& code) {
    // Must come before the notification: listeners such as CurrentLanguageText::Refresh read the
    // current language from the manager when called.
    SetPreferredLanguage(code);
    OnLanguageChanged.NotifyAction();
}

void LocalizationManager::SetPreferredLanguage(const std::string& code) {
    engine::Preferences::SetString(PreferredLanguageKey, code);
    currentLanguage = code;
    // Set together with currentLanguage, so that separators and day names follow the same code as
    // the texts.
    culture_ = &CultureFor(code);
}

std::string LocalizationManager::GetDeviceLanguage() {
    // Lowered so that the comparisons below hold for "FR" as well as "fr".
    const std::string language = Lower(engine::Device::SystemLanguage());
    if (language == "fr") return std::string(French);
    if (language == "de") return std::string(German);
    if (language == "pt") return std::string(PortugueseBrazil);
    if (language == "es") return std::string(SpanishSpain);
    return std::string(EnglishUsa);
}

void LocalizationManager::OnAwake() {
    std::string stored = engine::Preferences::GetString(PreferredLanguageKey);
    // An empty code (or a value of another type) names no language: choose as on a first start.
    if (stored.empty()) {
        stored = GetDeviceLanguage();
        engine::Preferences::SetString(PreferredLanguageKey, stored);
    }
    // Runs before the load starts, so currentLanguage and culture_ are already right when the
    // texts arrive.
    SetPreferredLanguage(stored);
    StartRoutine(LoadLocal());
}

void LocalizationManager::ResetInstance() {
    OnLocalizationLoaded.UnregisterAll();
    OnLanguageChanged.UnregisterAll();
    // Makes LocalizedText hold back again until the next LoadLocal has finished.
    loaded_ = false;
    _localizationDb.clear();
    languageOrder_.clear();
}

std::vector<CSVData> LocalizationManager::ReadShippedSheet() const {
    const std::string path = ContentPaths::Resolve(LocalSheetPath);
    std::optional<std::vector<CSVData>> rows = CSVLoader::LoadFromFile(path);
    if (!rows) {
        engine::Log::Error("LocalizationManager: cannot read the shipped texts at " + path);
        return {};
    }
    return std::move(*rows);
}

engine::Routine LocalizationManager::LoadLocal() {
    co_await engine::NextFrame{};
    ProcessLocaleData(localLocaleAsset ? CSVLoader::LoadFromBinary(*localLocaleAsset) : ReadShippedSheet());
    // Set even when the sheet could not be read, so start-up does not wait for texts that never come.
    loaded_ = true;
    // Raised after loaded_ is set, because LocalizedText::UpdateString returns early while
    // localizationManagerLoaded() is false.
    OnLocalizationLoaded.NotifyAction();
}

engine::RoutineHandle LocalizationManager::LoadRemoteLocale() {
    return StartRoutine(LoadRemote());
}

engine::Routine LocalizationManager::LoadRemote() {
    // Without a loader or an address there is nothing to fetch, and the routine ends at once with
    // the tables unchanged.
    if (!remoteTextLoader || remoteLocale.empty()) co_return;
    engine::Task<std::optional<std::string>> request = remoteTextLoader(remoteLocale);
    co_await request;
    // Checked before Result() is read; a request that failed or was cancelled leaves the tables
    // alone.
    if (!request.IsCompletedSuccessfully()) co_return;
    const std::optional<std::string>& text = request.Result();
    if (!text) co_return;
    ProcessLocaleData(CSVLoader::LoadFromBinary(*text));
}

// Turns rows into columns. With keys Language, EN-US and FR, codes becomes EN-US and FR, and each
// gets a table filled from its own cell in every row. No rows means no change, so an unreadable
// sheet does not wipe tables loaded earlier.
void LocalizationManager::ProcessLocaleData(const std::vector<CSVData>& rows) {
    if (rows.empty()) return;
    std::vector<std::string> codes = rows.front().GetKeys();
    // Drops the id column by position, while the ids below are read by the name IdColumn. The
    // sheet must therefore have "Language" as its first key.
    if (!codes.empty()) codes.erase(codes.begin());
    const std::string idColumn(IdColumn);
    std::unordered_set<std::string> reported;
    for (const std::string& code : codes) {
        std::unordered_map<std::string, std::string> table;
        table.reserve(rows.size());
        for (const CSVData& row : rows) {
            const std::string& id = row[idColumn];
            // emplace leaves an existing entry alone, which keeps the first text. A repeated id
            // turns up again for each language column, so the reported set, shared by all columns,
            // limits it to one warning per sheet.
            if (!table.emplace(id, row[code]).second && reported.insert(id).second)
                engine::Log::Warning("LocalizationManager: text id \"" + id +
                                     "\" appears more than once; the first text is kept");
        }
        // Tested before the assignment below, whose operator[] would create the entry. A language
        // merged a second time keeps its place in the order and is not listed twice.
        if (!_localizationDb.contains(code)) languageOrder_.push_back(code);
        // The whole table is replaced, so ids absent from the newer sheet are gone for this
        // language; languages without a column in it keep their tables.
        _localizationDb[code] = std::move(table);
    }
}

std::vector<std::string> LocalizationManager::LoadedLanguages() const {
    return languageOrder_;
}

// Only unbroken digits form a run: "1,250" gives two enlarged runs, 1 and 250, with the comma
// between them at normal size.
std::string LocalizationManager::FormatNumbersWithLargerSize(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] >= '0' && text[i] <= '9') {
            std::size_t end = i;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
            out += "<size=120%>";
            out += text.substr(i, end - i);
            out += "</size>";
            i = end;
        } else {
            out += text[i++];
        }
    }
    return out;
}
