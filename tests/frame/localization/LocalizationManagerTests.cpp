/*
 * Runs a LocalizationManager on small sheets built in memory and checks text lookup, choice of
 * language, merging of later sheets, events and culture data. A test goes through Make or
 * MakeLoaded, which hand the sheet to the manager before it wakes; the texts are there only after
 * one harness step. The language comes from the stored preference or else the device, so both are
 * set before the manager is made. Preferences live in a temporary file per test, which keeps one
 * test's stored language out of the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/crypto/Guid.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/tasks/Task.h"
#include "engine/testing/Harness.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/sheets/CSVData.h"
#include "frame/sheets/CSVLoader.h"
#include "frame/spine/GlobalCallbacks.h"

namespace fs = std::filesystem;
using engine::GameObject;

namespace {

// A sheet text: header "Language" + codes, then one row per id.
std::string Sheet(const std::vector<std::string>& codes, const std::vector<std::vector<std::string>>& rows) {
    std::vector<CSVData> data;
    for (const auto& row : rows) {
        CSVData r;
        r.Set("Language", row[0]);
        // A row shorter than the code list is padded with empty texts. With two codes, a row
        // holding only an id and one text gets "" in the second column.
        for (std::size_t i = 0; i < codes.size(); ++i) r.Set(codes[i], i + 1 < row.size() ? row[i + 1] : "");
        data.push_back(std::move(r));
    }
    // Going through the loader's own writer keeps the test sheets in the format the manager
    // parses.
    return CSVLoader::GetSaveString(data);
}

// EMPTY has an id but no text, which must behave differently from an unknown id. BROKEN asks for
// argument 2, so a call with one argument cannot fill it.
const std::string kTwoLanguages =
    Sheet({"EN-US", "PT-BR"}, {{"HELLO", "Hello", "Ol\xC3\xA1"},
                               {"EMPTY", "", ""},
                               {"ROUND", "Round {0} of {1}", "Rodada {0} de {1}"},
                               {"BROKEN", "Round {2}", "Rodada {2}"}});

struct Counter {
    int calls = 0;
    void Hit() { ++calls; }
};

// Redirects preferences and fixes the device language before a test body runs. Members are built
// in declaration order ahead of the constructor body, and the destructor body runs before they are
// destroyed, so the harness is still alive while the global settings are put back.
class LocalizationTest : public ::testing::Test {
protected:
    LocalizationTest()
        : prefsFile_(fs::temp_directory_path() / ("freekick-loc-" + engine::Guid::NewGuid().ToStringN())) {
        engine::Preferences::SetFilePathForTesting(prefsFile_.string());
        engine::Device::SetSystemLanguage("en");
    }
    ~LocalizationTest() override {
        engine::Device::ResetForTesting();
        engine::Preferences::SetFilePathForTesting("");
        // The overload with an error code does not throw when the file was never written; an
        // exception leaving this destructor would end the whole test run.
        std::error_code ignored;
        fs::remove(prefsFile_, ignored);
    }

    // Without a sheet text the manager reads the shipped sheet.
    LocalizationManager* Make(std::optional<std::string> sheet = kTwoLanguages) {
        GameObject* go = GameObject::Create("LocalizationManager");
        // The object stays inactive while the component is added, so the sheet is in place before
        // the manager wakes and looks for it.
        go->SetActive(false);
        auto* manager = go->AddComponent<LocalizationManager>();
        manager->localLocaleAsset = std::move(sheet);
        go->SetActive(true);
        return manager;
    }
    LocalizationManager* MakeLoaded(std::optional<std::string> sheet = kTwoLanguages) {
        LocalizationManager* manager = Make(std::move(sheet));
        harness.Step();
        return manager;
    }

    fs::path prefsFile_;
    engine::testing::Harness harness;
};

TEST_F(LocalizationTest, MissingOrEmptyTextShowsTheIdInBrackets) {
    LocalizationManager* loc = MakeLoaded();
    EXPECT_EQ(loc->GetString("HELLO"), "Hello");
    EXPECT_EQ(loc->GetString("NOPE"), "[NOPE]");
    EXPECT_EQ(loc->GetString("EMPTY"), "[EMPTY]");
    // A stale value shows that the lookup of an empty text really writes to the output and does
    // not merely return true.
    std::string text = "stale";
    EXPECT_TRUE(loc->TryGetString("EMPTY", text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(loc->TryGetString("NOPE", text));
    EXPECT_EQ(text, "");
    // Unlike GetString, the formatted lookup returns an empty text as it is; only an unknown id
    // gets brackets.
    EXPECT_EQ(loc->GetStringF("EMPTY", 1), "");
    EXPECT_EQ(loc->GetStringF("NOPE", 1), "[NOPE]");
}

TEST_F(LocalizationTest, FormattedTextsFillPlaceholdersAndSurviveBadOnes) {
    LocalizationManager* loc = MakeLoaded();
    EXPECT_EQ(loc->GetStringF("ROUND", 2, 5), "Round 2 of 5");
    engine::LogCapture capture;
    EXPECT_EQ(loc->GetStringF("BROKEN", 1), "Round {2}");  // shown as written, not a failure
    // Only argument 0 was passed, so {2} has no value: the template comes back unformatted and one
    // warning is logged.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
}

TEST_F(LocalizationTest, TextsLoadOneFrameAfterStartAndTellListenersOnce) {
    LocalizationManager* loc = Make();
    Counter loaded;
    loc->OnLocalizationLoaded.Register<&Counter::Hit>(&loaded);
    EXPECT_FALSE(loc->localizationManagerLoaded());
    // Before loading, a known id is treated like an unknown one and comes back in brackets.
    EXPECT_EQ(loc->GetString("HELLO"), "[HELLO]");
    harness.Step();
    EXPECT_TRUE(loc->localizationManagerLoaded());
    EXPECT_EQ(loc->GetString("HELLO"), "Hello");
    // Further frames must not raise the event again, so the count stays at one.
    harness.StepFrames(3);
    EXPECT_EQ(loaded.calls, 1);
}

// One row of the table: what is stored, what the device reports, and the code the manager must
// settle on.
struct LanguageCase {
    const char* stored;  // nullptr: no preference yet
    const char* device;
    const char* expected;
};

class LanguageChoice : public LocalizationTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageChoice, PreferenceElseDeviceLanguage) {
    const LanguageCase& c = GetParam();
    // A null pointer leaves the preference unset, while "" is really stored; the table covers both
    // because they take different routes to the device language.
    if (c.stored) engine::Preferences::SetString(LocalizationManager::PreferredLanguageKey, c.stored);
    // This replaces the fixture's "en" and has to come before MakeLoaded, since the manager picks
    // its language while starting up.
    engine::Device::SetSystemLanguage(c.device);
    LocalizationManager* loc = MakeLoaded();
    EXPECT_EQ(loc->GetCurrentLanguage(), c.expected);
    // The chosen code is written back, so a language taken from the device is a stored preference
    // from then on.
    EXPECT_EQ(engine::Preferences::GetString(LocalizationManager::PreferredLanguageKey), c.expected);
}

// The sheet in use only has EN-US and PT-BR, so the rows expecting FR, DE or ES-ES also show that
// a language is chosen without checking for a table.
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageChoice,
    ::testing::Values(LanguageCase{nullptr, "pt", "PT-BR"}, LanguageCase{nullptr, "it", "EN-US"},
                      LanguageCase{nullptr, "fr", "FR"}, LanguageCase{nullptr, "de", "DE"},
                      LanguageCase{nullptr, "es", "ES-ES"}, LanguageCase{nullptr, "en", "EN-US"},
                      LanguageCase{"DE", "fr", "DE"},  // a stored choice wins over the device
                      LanguageCase{"ES-419", "en", "ES-419"},
                      LanguageCase{"", "es", "ES-ES"}));  // an empty code names no language

TEST_F(LocalizationTest, PortugueseDeviceGetsBrazilianTexts) {
    engine::Device::SetSystemLanguage("pt");
    LocalizationManager* loc = MakeLoaded();
    EXPECT_EQ(loc->GetString("HELLO"), "Ol\xC3\xA1");
    EXPECT_EQ(loc->GetStringF("ROUND", 1, 3), "Rodada 1 de 3");
}

TEST_F(LocalizationTest, DuplicateTextIdIsLoggedAndTheFirstTextKept) {
    // The capture must exist before the manager loads, or the warning raised during loading would
    // be missed.
    engine::LogCapture capture;
    LocalizationManager* loc = MakeLoaded(
        Sheet({"EN-US", "FR"},
              {{"A", "first", "premier"}, {"A", "second", "second"}, {"B", "after", "apr\xC3\xA8s"}}));
    EXPECT_EQ(loc->GetString("A"), "first");
    EXPECT_EQ(loc->GetString("B"), "after");  // loading went on
    // The repeated row spans two languages but is reported once.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains("\"A\""));
    // The first text has to win in the other column too, not only in the language current at load
    // time.
    loc->ChangeLocale("FR");
    EXPECT_EQ(loc->GetString("A"), "premier");
}

TEST_F(LocalizationTest, ChangeLocaleStoresSwitchesAndTellsListeners) {
    LocalizationManager* loc = MakeLoaded();
    Counter changed;
    loc->OnLanguageChanged.Register<&Counter::Hit>(&changed);
    loc->ChangeLocale("PT-BR");
    EXPECT_EQ(changed.calls, 1);
    EXPECT_EQ(loc->GetString("HELLO"), "Ol\xC3\xA1");
    EXPECT_EQ(engine::Preferences::GetString(LocalizationManager::PreferredLanguageKey), "PT-BR");
    loc->SetPreferredLanguage("DE");  // no table, no event
    EXPECT_EQ(changed.calls, 1);
    EXPECT_EQ(loc->GetString("HELLO"), "[HELLO]");
}

TEST_F(LocalizationTest, MergeReplacesTheLanguagesASheetNamesAndKeepsTheOthers) {
    LocalizationManager* loc = MakeLoaded();
    // This sheet has a PT-BR column only, so the EN-US table must come through untouched.
    loc->ProcessLocaleData(CSVLoader::LoadFromBinary(Sheet({"PT-BR"}, {{"HELLO", "Oi"}})));
    EXPECT_EQ(loc->GetString("HELLO"), "Hello");
    EXPECT_EQ(loc->GetString("ROUND"), "Round {0} of {1}");
    loc->SetPreferredLanguage("PT-BR");
    EXPECT_EQ(loc->GetString("HELLO"), "Oi");
    EXPECT_EQ(loc->GetString("ROUND"), "[ROUND]");  // the table was replaced, not patched
}

TEST_F(LocalizationTest, RemoteSheetIsMergedWhenItArrivesAndIgnoredWhenItFails) {
    LocalizationManager* loc = MakeLoaded();
    Counter events;
    // Both events feed one counter, so the zero at the end covers either of them.
    loc->OnLocalizationLoaded.Register<&Counter::Hit>(&events);
    loc->OnLanguageChanged.Register<&Counter::Hit>(&events);

    // The test completes this task by hand, which lets it hold the download open for as many
    // frames as it likes.
    engine::TaskCompletionSource<std::optional<std::string>> pending;
    std::string asked;
    loc->remoteLocale = "localization/remote-sheet";
    loc->remoteTextLoader = [&](const std::string& address) {
        asked = address;
        return pending.GetTask();
    };
    engine::RoutineHandle routine = loc->LoadRemoteLocale();
    // No frame has passed yet, so the loader is called within LoadRemoteLocale itself and not on a
    // later step.
    EXPECT_EQ(asked, "localization/remote-sheet");
    harness.StepFrames(2);
    EXPECT_TRUE(routine.IsRunning());  // the caller can wait for it
    pending.TrySetResult(Sheet({"EN-US"}, {{"HELLO", "Hi there"}}));
    harness.Step();
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_EQ(loc->GetString("HELLO"), "Hi there");

    // An empty optional stands for a download that gave no text; the routine must end and leave
    // the merged texts alone.
    loc->remoteTextLoader = [](const std::string&) {
        return engine::FromResult(std::optional<std::string>());
    };
    routine = loc->LoadRemoteLocale();
    harness.Step();
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_EQ(loc->GetString("HELLO"), "Hi there");

    engine::TaskCompletionSource<std::optional<std::string>> faulted;
    loc->remoteTextLoader = [&](const std::string&) { return faulted.GetTask(); };
    routine = loc->LoadRemoteLocale();
    // A faulted task must end the routine in the same way, without the exception reaching the
    // frame step.
    faulted.TrySetException(std::make_exception_ptr(std::runtime_error("offline")));
    harness.Step();
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_EQ(loc->GetString("HELLO"), "Hi there");
    // Merging a remote sheet raises neither event, so a listener is not told about the new texts
    // this way.
    EXPECT_EQ(events.calls, 0);
}

TEST_F(LocalizationTest, SoftRebootDropsListenersAndTexts) {
    LocalizationManager* loc = MakeLoaded();
    Counter changed;
    loc->OnLanguageChanged.Register<&Counter::Hit>(&changed);
    // The reboot signal clears the manager in place: the same object is used afterwards, without
    // its texts and without the listener registered above.
    GlobalCallbacks::OnRebootGame.NotifyAction();
    EXPECT_FALSE(loc->localizationManagerLoaded());
    EXPECT_EQ(loc->GetString("HELLO"), "[HELLO]");
    loc->ChangeLocale("EN-US");
    EXPECT_EQ(changed.calls, 0);
}

TEST_F(LocalizationTest, CultureFollowsTheLanguage) {
    LocalizationManager* loc = MakeLoaded();
    EXPECT_EQ(loc->ListSeparator(), ",");
    EXPECT_EQ(loc->GetAbbreviatedDayName(engine::DayOfWeek::Monday), "Mon");
    // The sheet has no FR column, so the culture follows the language code and not the loaded
    // tables.
    loc->SetPreferredLanguage("FR");
    EXPECT_EQ(loc->ListSeparator(), ";");
    EXPECT_EQ(loc->GetAbbreviatedDayName(engine::DayOfWeek::Sunday), "dim.");
    loc->SetPreferredLanguage("IT");  // no culture of its own
    EXPECT_EQ(loc->CurrentCultureInfo().name, "en-US");
}

// Wrapping goes by run of digits: "12" gets one pair of tags, not one per digit, while "3 of 45"
// gets two pairs. Text without digits and empty text come back unchanged.
TEST(LocalizationNumbers, EveryRunOfDigitsIsWrappedWhole) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case c :
         {Case{"Attempts left: 12", "Attempts left: <size=120%>12</size>"},
          Case{"3 of 45", "<size=120%>3</size> of <size=120%>45</size>"},
          Case{"no digits here", "no digits here"}, Case{"", ""}, Case{"x9", "x<size=120%>9</size>"}})
        EXPECT_EQ(LocalizationManager::FormatNumbersWithLargerSize(c.in), c.out) << c.in;
}

TEST(LocalizationDevice, DeviceLanguageMapping) {
    struct Case {
        const char* device;
        const char* code;
    };
    for (const Case c : {Case{"fr", "FR"}, Case{"de", "DE"}, Case{"pt", "PT-BR"}, Case{"es", "ES-ES"},
                         Case{"it", "EN-US"}, Case{"ja", "EN-US"}}) {
        engine::Device::SetSystemLanguage(c.device);
        EXPECT_EQ(LocalizationManager::GetDeviceLanguage(), c.code) << c.device;
    }
    // There is no fixture here to undo the device language, so the test restores it itself.
    engine::Device::ResetForTesting();
}

}  // namespace
