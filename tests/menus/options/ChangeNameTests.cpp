#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "frame/localization/LocalizationManager.h"
#include "menus/options/ChangeNamePopup.h"
#include "standin/PlayerData.h"
#include "support/MenuTestSupport.h"

namespace menu_test {
namespace {

// ---- Cleaning and the rules ----

struct NameCase {
    std::string name;
    std::string typed;
    bool sanitise;  // false: the text reaches the rules some other way
    std::string kept;
    // Holds a localisation key, not the shown text; nullopt means the name is accepted.
    std::optional<std::string> error;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// NameCase.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class NameRulesTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameRulesTest, CleanedThenChecked) {
    const NameCase& c = GetParam();
    const std::string kept = c.sanitise ? ChangeNamePopup::SanitizeInput(c.typed) : c.typed;
    EXPECT_EQ(kept, c.kept);
    const std::vector<char> invalid = {'{', '}', '\'', '.', '+', '-'};
    EXPECT_EQ(ChangeNamePopup::ValidateInput(kept, invalid), c.error);
}

// Lengths from 4 to 15 pass. The markup case loses its angle brackets, its slash and the two bytes
// of the accented letter, but the tag letters stay. Text that cleans to nothing is reported as
// empty rather than short. The last case is two characters of four UTF-8 bytes each: they make
// four UTF-16 units and pass, where a count of code points would give 2 and fail as short.
INSTANTIATE_TEST_SUITE_P(
    Names, NameRulesTest,
    ::testing::Values(
        NameCase{"SpacesAroundAreTrimmed", "  Striker  ", true, "Striker", std::nullopt},
        NameCase{"ThreeCharactersAreShort", "abc", true, "abc", "ERROR_NAME_SHORT"},
        NameCase{"FourAreEnough", "abcd", true, "abcd", std::nullopt},
        NameCase{"FifteenAreEnough", "abcdefghijklmno", true, "abcdefghijklmno", std::nullopt},
        NameCase{"SixteenAreLong", "abcdefghijklmnop", true, "abcdefghijklmnop", "ERROR_NAME_LONG"},
        NameCase{"ASpaceAndAnExclamationMarkGo", "Goal Keeper!", true, "GoalKeeper", std::nullopt},
        NameCase{"MarkupAndAccentsGo", "<b>J\xC3\xB6rg</b>_9", true, "bJrgb_9", std::nullopt},
        NameCase{"EmptyAfterCleaning", " !! ", true, "", "ERROR_NAME_EMPTY"},
        NameCase{"ASpaceOtherwise", "ab cd", false, "ab cd", "ERROR_NAME_SPACES"},
        NameCase{"AnInvalidCharacterOtherwise", "ab.cd", false, "ab.cd", "ERROR_NAME_INVALID"},
        NameCase{"LengthInTextUnits", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", false,
                 "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", std::nullopt}),
    [](const auto& info) { return info.param.name; });

// ---- The popup against the stand-in ----

class ChangeNameTest : public MenuE2E {
protected:
    void SetUp() override {
        MenuE2E::SetUp();
        // The plain menu puts a PlainScreen in the change-name slot, so this must be off before
        // ReachHome picks the scene.
        withPlainScreens = false;
    }
    void Open() {
        ReachHome();
        Menu()->ShowPanel(UIPanel::ChangeNamePopup);
        Settled();
        ASSERT_TRUE(Menu()->IsOpen(UIPanel::ChangeNamePopup));
    }
    ChangeNamePopup* Popup() { return Menu()->GetPanel<ChangeNamePopup>(UIPanel::ChangeNamePopup); }
    void Type(const std::string& text) { Popup()->inputField.Get()->SetText(text); }
    std::string Error() { return Popup()->errorLabel.Get()->text(); }
    bool ButtonOn() { return Popup()->changeNameButton.Get()->interactable(); }
    std::string StandinName() { return StandinPlayer().game().playerProfile.name; }
};

TEST_F(ChangeNameTest, OpensWithTheNameAndTypingCleansAndChecks) {
    Open();
    const std::string name = AzureOnlineManager::instance()->GameProfile()->playerProfile.name;
    EXPECT_EQ(Popup()->inputField.Get()->text(), name);
    EXPECT_EQ(Popup()->previewLabel.Get()->text(), engine::RichText::Escape(name));
    EXPECT_EQ(Error(), "");
    EXPECT_FALSE(ButtonOn()) << "the fixture's name holds a space";
    Type(" Fixture_Striker ");
    // Without its outer spaces the name is exactly 15 characters long, the upper limit.
    EXPECT_EQ(Popup()->inputField.Get()->text(), "Fixture_Striker");
    EXPECT_TRUE(ButtonOn());
    Type(" ab! ");
    EXPECT_EQ(Popup()->inputField.Get()->text(), "ab");
    EXPECT_EQ(Error(), LocalizationManager::Text("ERROR_NAME_SHORT"));
    EXPECT_FALSE(ButtonOn());
    Type("");
    EXPECT_EQ(Popup()->previewLabel.Get()->text(), "");
    EXPECT_EQ(Error(), LocalizationManager::Text("ERROR_NAME_EMPTY"));
}

TEST_F(ChangeNameTest, AnAcceptedNameIsStoredTheEventGoesOnceAndADoubleSubmitSendsOne) {
    Open();
    const std::size_t events = Hits("/game/attribution-event-sent");
    const std::size_t changes = Hits("/core/change-name");
    Type("NewStriker");
    // No frame runs between the three submits that follow, so the later two meet a change still in
    // progress and must send nothing.
    Popup()->ChangeName();
    EXPECT_FALSE(ButtonOn()) << "off until the reply";
    Popup()->ChangeName();
    Popup()->InputFieldSubmit("NewStriker");
    ASSERT_TRUE(RunUntil([&] { return !Popup()->IsChanging(); }));
    Settled();
    EXPECT_EQ(Hits("/core/change-name") - changes, 1u);
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::ChangeNamePopup));
    EXPECT_EQ(StandinName(), "NewStriker");
    EXPECT_EQ(Hits("/game/attribution-event-sent") - events, 1u);

    Menu()->ShowPanel(UIPanel::ChangeNamePopup);
    Settled();
    Type("OtherStriker");
    Popup()->ChangeName();
    ASSERT_TRUE(RunUntil([&] { return !Popup()->IsChanging(); }));
    Settled();
    EXPECT_EQ(StandinName(), "OtherStriker");
    EXPECT_EQ(Hits("/game/attribution-event-sent") - events, 1u) << "once per account";
}

TEST_F(ChangeNameTest, ARejectedNameShowsTheBackendsMessageAsWritten) {
    Open();
    standin::Fault fault = ResultCodeFault(1022, 400);
    // The message carries markup to show that the label escapes it, so the player reads the tags
    // as text.
    fault.message = "<b>Taken</b>";
    SetFault("/core/change-name", fault);
    Type("TakenName");
    Popup()->ChangeName();
    ASSERT_TRUE(RunUntil([&] { return !Popup()->IsChanging(); }));
    Settled();
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::ChangeNamePopup));
    EXPECT_EQ(Error(), "&lt;b&gt;Taken&lt;/b&gt;");
    // TakenName passes the local rules, so the button comes back for another try.
    EXPECT_TRUE(ButtonOn());
    EXPECT_EQ(meta_test::MetaE2E::SpinnerRequests(), 0);
}

}  // namespace
}  // namespace menu_test
