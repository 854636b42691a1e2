/*
 * Checks the components that put localised text on screen: labels driven by a text id, the label
 * naming the current language, and the button that selects one. The fixture starts a manager in
 * English with a three-row sheet but does not step the harness, so a test decides whether its
 * labels appear before or after the texts load. From there, language changes go through the
 * manager and the tests read what the label shows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/crypto/Guid.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Label.h"
#include "frame/localization/CurrentLanguageText.h"
#include "frame/localization/Locale.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/localization/LocalizedText.h"
#include "frame/sheets/CSVData.h"
#include "frame/sheets/CSVLoader.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Label;

namespace {

// Builds an English and French sheet. LEVEL ends in an accented word, which makes the upper-casing
// test cover letters beyond ASCII, and BROKEN asks for argument 1, which a single parameter cannot
// supply.
std::string TestSheet() {
    std::vector<CSVData> rows;
    auto row = [&](const std::string& id, const std::string& en, const std::string& fr) {
        CSVData r;
        r.Set("Language", id);
        r.Set("EN-US", en);
        r.Set("FR", fr);
        rows.push_back(std::move(r));
    };
    row("PLAY", "Play", "Jouer");
    row("LEVEL", "Level {0} \xC3\xA9t\xC3\xA9", "Niveau {0} \xC3\xA9t\xC3\xA9");
    row("BROKEN", "Level {1}", "Niveau {1}");
    return CSVLoader::GetSaveString(rows);
}

class LocalizedLabelTest : public ::testing::Test {
protected:
    LocalizedLabelTest()
        : prefsFile_(fs::temp_directory_path() / ("freekick-labels-" + engine::Guid::NewGuid().ToStringN())) {
        engine::Preferences::SetFilePathForTesting(prefsFile_.string());
        // Storing the language before the manager wakes makes the tests independent of the device
        // language.
        engine::Preferences::SetString(LocalizationManager::PreferredLanguageKey, "EN-US");
        GameObject* go = GameObject::Create("LocalizationManager");
        // Kept inactive until the sheet is assigned, because the manager would otherwise wake
        // without it.
        go->SetActive(false);
        manager = go->AddComponent<LocalizationManager>();
        manager->localLocaleAsset = TestSheet();
        go->SetActive(true);
    }
    ~LocalizedLabelTest() override {
        engine::Preferences::SetFilePathForTesting("");
        std::error_code ignored;
        fs::remove(prefsFile_, ignored);
    }

    // A label with a localised text, set up before it wakes as a scene builder would.
    LocalizedText* MakeText(const std::string& id, const std::string& initial = "initial") {
        GameObject* go = GameObject::Create("Text_" + id);
        go->SetActive(false);
        go->AddComponent<Label>()->SetText(initial);
        auto* text = go->AddComponent<LocalizedText>();
        text->textId = id;
        go->SetActive(true);
        return text;
    }
    static std::string Shown(const LocalizedText* text) { return text->GetComponent<Label>()->text(); }

    fs::path prefsFile_;
    engine::testing::Harness harness;
    LocalizationManager* manager = nullptr;
};

TEST_F(LocalizedLabelTest, LabelEnabledBeforeLoadingShowsItsTextOnceLoaded) {
    LocalizedText* text = MakeText("PLAY");
    // No frame has run, so the manager has no texts yet and the label keeps what it was built
    // with.
    EXPECT_EQ(Shown(text), "initial");
    harness.Step();
    EXPECT_EQ(Shown(text), "Play");
}

TEST_F(LocalizedLabelTest, LanguageChangeRefreshesEnabledLabelsAndDisabledOnesWhenEnabled) {
    harness.Step();
    LocalizedText* shown = MakeText("PLAY");
    LocalizedText* hidden = MakeText("PLAY");
    hidden->gameObject()->SetActive(false);
    manager->ChangeLocale("FR");
    EXPECT_EQ(Shown(shown), "Jouer");
    // A disabled label misses the change and still shows the old language; it catches up when
    // enabled, not when the event fires.
    EXPECT_EQ(Shown(hidden), "Play");
    hidden->gameObject()->SetActive(true);
    EXPECT_EQ(Shown(hidden), "Jouer");
}

TEST_F(LocalizedLabelTest, MissingIdKeepsTheLabelAndBadFormatBlanksIt) {
    harness.Step();
    // A missing id leaves the designer's text on the label instead of the bracketed id that
    // GetString would return.
    EXPECT_EQ(Shown(MakeText("NOPE", "kept")), "kept");

    LocalizedText* broken = MakeText("BROKEN");
    broken->useParams = true;
    // One parameter fills only {0}, while the text wants {1}, so formatting fails and the label
    // goes blank.
    broken->parameters = {"7"};
    broken->UpdateString();
    EXPECT_EQ(Shown(broken), "");
}

TEST_F(LocalizedLabelTest, ParametersAndUpperCase) {
    harness.Step();
    LocalizedText* text = MakeText("LEVEL");
    text->useParams = true;
    text->parameters = {"12"};
    text->isUppercase = true;
    // The fields were changed after the label was enabled, so the text has to be refreshed by
    // hand.
    text->UpdateString();
    // Parameters go in first and upper-casing follows: "Level 12 été" becomes "LEVEL 12 ÉTÉ".
    EXPECT_EQ(Shown(text), "LEVEL 12 \xC3\x89T\xC3\x89");
    text->useTextId = false;
    text->textId = "PLAY";
    text->UpdateString();
    EXPECT_EQ(Shown(text), "LEVEL 12 \xC3\x89T\xC3\x89");  // not driven by the id any more
}

TEST_F(LocalizedLabelTest, DisabledLabelsLeaveTheEvents) {
    harness.Step();
    // Counted relative to a baseline, so listeners registered by anything else do not matter.
    const std::size_t before = manager->OnLanguageChanged.ListenerCount();
    LocalizedText* text = MakeText("PLAY");
    EXPECT_EQ(manager->OnLanguageChanged.ListenerCount(), before + 1);
    // Destroying an enabled label must remove its listener at once, with no frame in between;
    // otherwise the manager would keep a listener whose label is gone.
    engine::DestroyImmediate(text->gameObject());
    EXPECT_EQ(manager->OnLanguageChanged.ListenerCount(), before);
}

TEST_F(LocalizedLabelTest, CurrentLanguageNameFollowsChanges) {
    harness.Step();
    GameObject* go = GameObject::Create("CurrentLanguage");
    auto* label = go->AddComponent<Label>();
    go->AddComponent<CurrentLanguageText>();
    harness.Step();  // Start
    EXPECT_EQ(label->text(), "English");
    // The sheet has no DE column, yet the name still changes, because it is derived from the
    // language code and not from a text.
    manager->ChangeLocale("DE");
    EXPECT_EQ(label->text(), "Deutsch");
    manager->ChangeLocale("ES-419");
    EXPECT_EQ(label->text(), "Espa\xC3\xB1ol");
}

// Regional variants share one name, and an unknown code such as XX falls back to English.
TEST(CurrentLanguageNames, EveryCodeHasAName) {
    struct Case {
        const char* code;
        const char* name;
    };
    for (const Case c :
         {Case{"EN-US", "English"}, Case{"EN-UK", "English"}, Case{"DE", "Deutsch"}, Case{"IT", "Italiano"},
          Case{"FR",
               "Fran\xC3\xA7"
               "ais"},
          Case{"ES", "Espa\xC3\xB1ol"}, Case{"ES-ES", "Espa\xC3\xB1ol"}, Case{"PT", "Portugu\xC3\xAAs"},
          Case{"PT-BR", "Portugu\xC3\xAAs"}, Case{"XX", "English"}})
        EXPECT_EQ(CurrentLanguageText::LanguageName(c.code), c.name) << c.code;
}

TEST_F(LocalizedLabelTest, LanguageButtonShowsItsNameAndSelectsItsLanguage) {
    harness.Step();
    GameObject* button = GameObject::Create("Locale_FR");
    // The label sits on a child object, so the button has to find it below itself.
    auto* label = GameObject::Create("Label", button->transform())->AddComponent<Label>();
    auto* locale = button->AddComponent<Locale>();
    // The literal is split because a hex escape takes as many hex digits as follow it: joined up,
    // the "a" of "ais" would be read as part of \xA7.
    locale->languageName =
        "Fran\xC3\xA7"
        "ais";
    locale->languageCode = "FR";
    harness.Step();
    EXPECT_EQ(label->text(),
              "Fran\xC3\xA7"
              "ais");
    // Selecting goes through to the manager, so both the current code and the texts it returns
    // must switch.
    locale->SelectLanguage();
    EXPECT_EQ(manager->GetCurrentLanguage(), "FR");
    EXPECT_EQ(manager->GetString("PLAY"), "Jouer");
}

// Works on UTF-8 bytes. For the accented letters tested here, the capital's second byte is 0x20
// lower, as in é, C3 A9, to É, C3 89; œ differs by one, C5 93 to C5 92.
TEST(DisplayUpper, AccentedLettersOfTheGamesLanguages) {
    EXPECT_EQ(ToDisplayUpper("abc xyz 09"), "ABC XYZ 09");
    EXPECT_EQ(ToDisplayUpper("\xC3\xA9\xC3\xA0\xC3\xA7\xC3\xB1\xC3\xB6\xC3\xBC\xC3\xA3"),
              "\xC3\x89\xC3\x80\xC3\x87\xC3\x91\xC3\x96\xC3\x9C\xC3\x83");  // éàçñöüã
    EXPECT_EQ(ToDisplayUpper("\xC5\x93"), "\xC5\x92");                      // œ
    // The sign ÷ is C3 B7 and lies among the small letters; taking 0x20 off would turn it into ×,
    // C3 97.
    EXPECT_EQ(ToDisplayUpper("\xC3\x9F \xC3\xB7"), "\xC3\x9F \xC3\xB7");    // ß and ÷ stay
    EXPECT_EQ(ToDisplayUpper("\xE2\x82\xAC \xFF"), "\xE2\x82\xAC \xFF");    // other bytes are copied
}

}  // namespace
