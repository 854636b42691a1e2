/*
 * Drives the options screen in the booted game and checks what the player's choices leave behind:
 * a stored preference, a backend request, another panel or a reboot. The shared fixture opens the
 * screen from the home menu and can close and reopen it, which separates a stored value from one
 * that lives in the control alone. Parameter tables cover the saved controls and the notification
 * permission, and the deletion fixture builds on the same opening path. Backend faults are set
 * after the screen is open but before the action that should meet them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/performance/GamePerformanceOptionsManager.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/GenericPopupBehavior.h"
#include "frame/ui/SimplePopupBehaviour.h"
#include "menus/options/OptionsUIPanel.h"
#include "meta/progress/FTUEManager.h"
#include "services/PushNotificationsPermission.h"
#include "services/kits/Kits.h"
#include "support/FakeKits.h"
#include "support/MenuTestSupport.h"
#include "support/OpenPopups.h"

namespace menu_test {
namespace {

class OptionsScreenTest : public MenuE2E {
protected:
    void SetUp() override {
        MenuE2E::SetUp();
        // The options panel is the same in both menus, but the change-name slot holds a
        // PlainScreen unless this is off.
        withPlainScreens = false;
    }
    // `beforeShowing` runs at the home screen, once the game's managers exist.
    void Open(const std::function<void()>& beforeShowing = {}) {
        // ReachHome closes an options screen that start-up may have opened, so ShowPanel starts
        // from a closed one.
        ReachHome();
        if (beforeShowing) beforeShowing();
        Menu()->ShowPanel(UIPanel::OptionsMenu);
        Settled();
        ASSERT_TRUE(Menu()->IsOpen(UIPanel::OptionsMenu));
    }
    // Goes through a full close, with frames for its animation, so that the test sees what the
    // screen shows on a fresh opening.
    void Reopen() {
        Options()->OnCloseButtonClick();
        Settled();
        Menu()->ShowPanel(UIPanel::OptionsMenu);
        Settled();
    }
    // Static, so the captureless lambdas handed to RunUntil can call it.
    static OptionsUIPanel* Options() { return Menu()->GetPanel<OptionsUIPanel>(UIPanel::OptionsMenu); }
};

// ---- Each control stores its choice, and the screen shows it when it opens again ----

struct SavedCase {
    std::string name;
    std::function<void(OptionsUIPanel&)> change;
    // Reads the preference or manager and not the screen, so a control that merely looks right
    // can't pass.
    std::function<bool()> stored;
    std::function<bool(OptionsUIPanel&)> shown;
};

void PrintTo(const SavedCase& c, std::ostream* os) {
    *os << c.name;
}

bool Pref(std::string_view key) {
    return PlayerPreferencesManager::GetBoolKey(key);
}

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class SavedTest : public OptionsScreenTest, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(SavedTest, StoredAndShownAgain) {
    const SavedCase& c = GetParam();
    // Without the permission an alert switch shows off even when its preference is on, which would
    // fail BagAlertsOn after the reopen. The status is therefore set before the panel is shown.
    Open([] {
        PushNotificationsPermission::instance()->SetPermissionStatus(
            PushNotificationsPermission::PermissionStatusWrapper::Allowed);
    });
    c.change(*Options());
    Settled();
    EXPECT_TRUE(c.stored());
    Reopen();
    EXPECT_TRUE(c.shown(*Options()));
}

using P = PlayerPreferencesManager;

// The dropdown cases pass an index and check what it maps to: language index 5 must give DE.
// Reordering the list breaks the case even if saving still works.
INSTANTIATE_TEST_SUITE_P(
    Controls, SavedTest,
    ::testing::Values(
        SavedCase{"SoundOff", [](OptionsUIPanel& o) { o.soundToggle.Get()->SetIsOn(false, false); },
                  [] { return !Pref(P::SoundOnKey); },
                  [](OptionsUIPanel& o) { return !o.soundToggle.Get()->myValue; }},
        SavedCase{"MusicOff", [](OptionsUIPanel& o) { o.musicToggle.Get()->SetIsOn(false, false); },
                  [] { return !Pref(P::MusicOnKey); },
                  [](OptionsUIPanel& o) { return !o.musicToggle.Get()->myValue; }},
        SavedCase{"MetricOn", [](OptionsUIPanel& o) { o.metricToggle.Get()->SetIsOn(true, false); },
                  [] { return Pref(P::MetricSystemKey); },
                  [](OptionsUIPanel& o) { return o.metricToggle.Get()->myValue; }},
        SavedCase{"BagAlertsOn",
                  [](OptionsUIPanel& o) { o.bagsNotificationToggle.Get()->SetIsOn(true, false); },
                  [] { return Pref(P::BagNotificationsKey); },
                  [](OptionsUIPanel& o) { return o.bagsNotificationToggle.Get()->myValue; }},
        SavedCase{"TournamentAlertsOff",
                  [](OptionsUIPanel& o) { o.tournamentsNotificationToggle.Get()->SetIsOn(false, false); },
                  [] { return !Pref(P::TournamentsNotificationsKey); },
                  [](OptionsUIPanel& o) { return !o.tournamentsNotificationToggle.Get()->myValue; }},
        SavedCase{"QualityHigh", [](OptionsUIPanel& o) { o.resolutionDropdown.Get()->SetValue(2); },
                  [] {
                      // The stored number is the option's own value, 30, and not the dropdown
                      // index 2.
                      return engine::Preferences::GetInt(
                                 std::string(GamePerformanceOptionsManager::PerformanceOptionKey)) == 30;
                  },
                  [](OptionsUIPanel& o) { return o.resolutionDropdown.Get()->value() == 2; }},
        SavedCase{"LanguageGerman", [](OptionsUIPanel& o) { o.languageDropdown.Get()->SetValue(5); },
                  [] { return LocalizationManager::instance()->GetCurrentLanguage() == "DE"; },
                  [](OptionsUIPanel& o) { return o.languageDropdown.Get()->value() == 5; }}),
    [](const auto& info) { return info.param.name; });

// ---- The alert switches and the notification permission ----

enum class Answer { None, Yes, No };

struct PermissionCase {
    std::string name;
    int platform;  // the platform's permission (its own numbering)
    // None means that no question may appear at all, not that one is left open.
    Answer answer;
    bool stored;
    int simplePopups;
};

void PrintTo(const PermissionCase& c, std::ostream* os) {
    *os << c.name;
}

class PermissionTest : public OptionsScreenTest, public ::testing::WithParamInterface<PermissionCase> {
protected:
    void SetUp() override {
        OptionsScreenTest::SetUp();
        // Installed before Open launches the game. The test keeps its own pointer to the kit, so
        // it can still set the permission after the installation.
        kit = std::make_shared<test_support::FakePermissionKit>();
        Kits::Set set;
        set.notificationPermission = kit;
        Kits::Install(set, Kits::Settings());
    }
    std::shared_ptr<test_support::FakePermissionKit> kit;
};

TEST_P(PermissionTest, SwitchingBagAlertsOn) {
    const PermissionCase& c = GetParam();
    kit->current = c.platform;
    // The reply of the platform's dialog; 1 is the number the Allowed case uses.
    kit->dialogAnswer = 1;
    PlayerPreferencesManager::SetBoolKey(P::FirstRunPnPermissionKey, true);
    Open();
    // Stores the preference directly, past the switch, so that saved choice and permission
    // disagree in four of the five cases. Since it starts as true here, a final false shows that
    // it was written back.
    PlayerPreferencesManager::SetBoolKey(P::BagNotificationsKey, true);
    Reopen();
    EXPECT_EQ(Options()->bagsNotificationToggle.Get()->myValue, c.platform == 1)
        << "shown on only with the permission";
    Options()->bagsNotificationToggle.Get()->SetIsOn(true, false);
    Settled();
    const auto questions = test_support::OpenPopups<GenericPopupBehavior>();
    if (c.answer != Answer::None) {
        ASSERT_EQ(questions.size(), 1u) << "the explanation comes first";
        engine::Button* button =
            (c.answer == Answer::Yes ? questions.front()->yesAction : questions.front()->noAction).Get();
        button->onClick.Invoke();
        Settled();
    } else {
        EXPECT_TRUE(questions.empty());
    }
    // With permission 0 and Yes, the dialog answers 1 and both values end on; with No they end
    // off. Denied (2) and Blocked (5) end off without a question, and Blocked alone also raises
    // one simple popup.
    EXPECT_EQ(Pref(P::BagNotificationsKey), c.stored);
    EXPECT_EQ(Options()->bagsNotificationToggle.Get()->myValue, c.stored);
    EXPECT_EQ(static_cast<int>(AllSimplePopups().size()), c.simplePopups);
}

INSTANTIATE_TEST_SUITE_P(Records, PermissionTest,
                         ::testing::Values(PermissionCase{"Allowed", 1, Answer::None, true, 0},
                                           PermissionCase{"NotRequestedYes", 0, Answer::Yes, true, 0},
                                           PermissionCase{"NotRequestedNo", 0, Answer::No, false, 0},
                                           PermissionCase{"Denied", 2, Answer::None, false, 0},
                                           PermissionCase{"Blocked", 5, Answer::None, false, 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(OptionsScreenTest, ALanguageTheBackendRefusesStaysLocalAndSaysSo) {
    Open();
    standin::Fault fault = ResultCodeFault(1027, 400);
    fault.message = "<i>No</i>";
    SetFault("/core/change-language", fault);
    Options()->languageDropdown.Get()->SetValue(4);
    ASSERT_TRUE(RunUntil([] { return !AllSimplePopups().empty(); }));
    Settled();
    // Index 4 is French, and the refusal must not roll the local choice back.
    EXPECT_EQ(LocalizationManager::instance()->GetCurrentLanguage(), "FR");
    bool shown = false;
    for (SimplePopupBehaviour* popup : meta_test::MetaE2E::AllSimplePopups())
        shown = shown || popup->description.Get()->text() == "&lt;i&gt;No&lt;/i&gt;";
    EXPECT_TRUE(shown);
}

TEST_F(OptionsScreenTest, TheScreenShowsTheVersionAndCopiesTheIdWithoutShowingIt) {
    Open();
    EXPECT_EQ(Options()->versionTextRef.Get()->text(), "prod-" + engine::Device::AppVersion());
    Options()->CopyAzureId();
    EXPECT_EQ(engine::Device::ClipboardText(), AccountId());
    EXPECT_FALSE(Options()->azureIdTextRef.Get()->gameObject()->activeSelf());
}

TEST_F(OptionsScreenTest, ConnectWithoutAProviderLinksNothingAndTheSpinnerGoes) {
    Open();
    const std::size_t links = Hits("/core/link-sns-id");
    Options()->OnConnectButtonPressed();
    ASSERT_TRUE(RunUntil([] { return !Options()->IsSigningIn(); }));
    Settled();
    EXPECT_EQ(Hits("/core/link-sns-id"), links);
    EXPECT_EQ(meta_test::MetaE2E::SpinnerRequests(), 0);
    EXPECT_EQ(Options()->connectTextRefsList.front().Get()->text(), OptionsUIPanel::connectText);
}

TEST_F(OptionsScreenTest, ChangeNameCompletesItsStepAndOpensThePopup) {
    Open();
    Options()->OpenChangeNamePopup();
    Settled();
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::OptionsMenu));
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::ChangeNamePopup));
    EXPECT_TRUE(FTUEManager::instance()->IsStepCompleted(Online::Server::Models::FtueStep::StepChangeName));
}

// ---- Deleting the account ----

class DeletionTest : public OptionsScreenTest {
protected:
    // Returns a value, so the fatal ASSERT macros can't be used here; a missing question gives
    // null, and the caller has to check for it before clicking.
    GenericPopupBehavior* AskToDelete() {
        Open();
        Options()->ShowLegalPopup();
        Options()->legalPopup.Get()->OnDeleteClick();
        Settled();
        const auto questions = test_support::OpenPopups<GenericPopupBehavior>();
        EXPECT_EQ(questions.size(), 1u);
        return questions.empty() ? nullptr : questions.front();
    }
    int reboots = 0;
    // Call it before the answer is clicked, or a reboot could pass uncounted.
    void CountReboots() {
        GlobalCallbacks::OnRebootGame.Register(
            EmptyVoidDelegate::Callback::Keyed(&reboots, [this] { ++reboots; }));
    }
};

TEST_F(DeletionTest, NoSendsNothingAndTheLegalPopupStays) {
    GenericPopupBehavior* question = AskToDelete();
    ASSERT_NE(question, nullptr);
    const std::size_t deletions = Hits("/game/delete-user");
    question->noAction.Get()->onClick.Invoke();
    Settled();
    EXPECT_EQ(Hits("/game/delete-user"), deletions);
    EXPECT_TRUE(Options()->legalPopup.Get()->container.Get()->activeSelf());
}

TEST_F(DeletionTest, YesDeletesRebootsAndLogsInAsANewPlayer) {
    GenericPopupBehavior* question = AskToDelete();
    ASSERT_NE(question, nullptr);
    const std::string before = AccountId();
    CountReboots();
    question->yesAction.Get()->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return reboots == 1; }));
    // The id must be non-empty as well as different, since a blank id during the new login would
    // also differ from the old one. The higher limit leaves room for the whole restart.
    ASSERT_TRUE(RunUntil([&] { return !AccountId().empty() && AccountId() != before; }, 6000));
    EXPECT_EQ(Hits("/game/delete-user"), 1u);
}

TEST_F(DeletionTest, AFailedDeletionSaysSoThenReboots) {
    GenericPopupBehavior* question = AskToDelete();
    ASSERT_NE(question, nullptr);
    SetFault("/game/delete-user", ResultCodeFault(3001, 500));
    CountReboots();
    question->yesAction.Get()->onClick.Invoke();
    // Found by its localised text, because other popups may be open; the pointer is kept for
    // pressing OK below.
    SimplePopupBehaviour* said = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        for (SimplePopupBehaviour* popup : AllSimplePopups())
            if (popup->description.Get()->text() == LocalizationManager::Text(LegalPopup::DeleteFailedText))
                said = popup;
        return said != nullptr;
    }));
    EXPECT_EQ(reboots, 0) << "not before the player has read it";
    said->okAction.Get()->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return reboots == 1; }));
}

}  // namespace
}  // namespace menu_test
