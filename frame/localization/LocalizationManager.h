#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/tasks/Task.h"
#include "engine/text/CompositeFormat.h"
#include "engine/text/DateTime.h"
#include "frame/sheets/CSVData.h"
#include "frame/spine/CallbackGenerics.h"
#include "frame/spine/PersistentSingleton.h"

// The few culture facts the game asks for, per language code.
struct CultureInfo {
    std::string name;
    std::string listSeparator;
    std::array<std::string, 7> abbreviatedDayNames;  // Sunday first
};

// Every text the player reads, by text id, in the chosen language. The language is the stored preference
// "preferredLocale", or on a first start one derived from the device language. The shipped sheet loads one
// frame after start; a newer copy from the remote catalogue can be merged later. Texts may hold markup and
// composite-format placeholders ({0}, {1}, ...).
class LocalizationManager : public PersistentSingleton<LocalizationManager> {
public:
    static constexpr std::string_view EnglishUsa = "EN-US";
    static constexpr std::string_view EnglishUk = "EN-UK";
    static constexpr std::string_view SpanishSpain = "ES-ES";
    static constexpr std::string_view SpanishLatinAmerica = "ES-419";
    static constexpr std::string_view French = "FR";
    static constexpr std::string_view German = "DE";
    static constexpr std::string_view PortugueseBrazil = "PT-BR";

    static constexpr std::string_view PreferredLanguageKey = "preferredLocale";
    // The column of a text sheet that holds the text ids.
    static constexpr std::string_view IdColumn = "Language";
    // The shipped sheet under the content folder, read when the scene set no text.
    static constexpr std::string_view LocalSheetPath = "localization/Localization.bytes";

    // Fetches a text asset by address from the remote catalogue; nullopt when it cannot.
    using RemoteTextLoader =
        std::function<engine::Task<std::optional<std::string>>(const std::string& address)>;

    // ---- scene data ----
    // The shipped sheet's text; when unset the manager reads LocalSheetPath.
    std::optional<std::string> localLocaleAsset;
    // Address of the newer sheet in the remote catalogue, and how to fetch it.
    std::string remoteLocale;
    RemoteTextLoader remoteTextLoader;

    // Raised once the shipped sheet is loaded, and after the player changes the language.
    EmptyVoidDelegate OnLocalizationLoaded;
    EmptyVoidDelegate OnLanguageChanged;

    // The text in the current language; "[" + id + "]" when the language has no table, the id is missing or
    // its text is empty.
    std::string GetString(const std::string& id) const;
    // GetString of the manager; "[" + id + "]" while there is none.
    static std::string Text(const std::string& id);
    // True and the text when the current language's table holds the id (also for an empty text); otherwise
    // false and the empty text.
    bool TryGetString(const std::string& id, std::string& text) const;
    // The text formatted with the arguments ({0} is the first); "[" + id + "]" when the id is missing. An
    // empty text formats to the empty text. A text whose placeholders do not fit the arguments is shown
    // unformatted (and logged once) rather than failing.
    std::string GetStringF(const std::string& id, const std::vector<engine::FormatArg>& args) const;
    template <class... Args>
    requires(std::is_constructible_v<engine::FormatArg, Args&&>&&...) std::string
        GetStringF(const std::string& id, Args&&... args)
    const {
        return GetStringF(id, std::vector<engine::FormatArg>{engine::FormatArg(std::forward<Args>(args))...});
    }

    const std::string& GetCurrentLanguage() const { return currentLanguage; }
    // Stores the code and raises OnLanguageChanged. The code is not checked against the loaded tables.
    void ChangeLocale(const std::string& code);
    // Stores the code in the preference and makes it current; raises nothing.
    void SetPreferredLanguage(const std::string& code);
    // From the device's system language: French, German, Portuguese and Spanish have their codes, anything
    // else is "EN-US".
    static std::string GetDeviceLanguage();

    // Merges the newer sheet from the remote catalogue; the returned routine ends when the request is over.
    // A failure keeps the shipped texts and reports nothing; no event is raised either way.
    engine::RoutineHandle LoadRemoteLocale();

    // Merges a text sheet: a table per language column, replacing that language's table. A text id that
    // appears twice is logged and its first text kept.
    void ProcessLocaleData(const std::vector<CSVData>& rows);

    // Wraps every run of decimal digits in "<size=120%>" and "</size>".
    static std::string FormatNumbersWithLargerSize(std::string_view text);

    // The culture behind a language code; the invariant (English) one for codes without their own.
    static const CultureInfo& CultureFor(std::string_view code);
    const CultureInfo& CurrentCultureInfo() const { return *culture_; }
    const std::string& ListSeparator() const { return culture_->listSeparator; }
    const std::string& GetAbbreviatedDayName(engine::DayOfWeek day) const;

    bool localizationManagerLoaded() const { return loaded_; }
    // Language codes that have a table.
    std::vector<std::string> LoadedLanguages() const;

protected:
    void OnAwake() override;
    // A soft reboot drops every listener of both events and all texts; the next start loads again.
    void ResetInstance() override;

private:
    engine::Routine LoadLocal();
    engine::Routine LoadRemote();
    std::vector<CSVData> ReadShippedSheet() const;

    std::string currentLanguage{EnglishUsa};
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> _localizationDb;
    std::vector<std::string> languageOrder_;
    const CultureInfo* culture_ = &CultureFor(EnglishUsa);
    bool loaded_ = false;
};
