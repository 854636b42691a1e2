/*
 * Runs ConsentManager frame by frame against a consent kit and checks when the privacy gate opens
 * and what it then allows. The first half scripts a fake kit, so failures, silence and late
 * answers can be produced at will. The second half installs the desktop kit, whose form is a real
 * popup that the tests tap. The kit, the stored terms and the device region have to be in place
 * before the manager is made and stepped, because the checks begin within the first frames. Time
 * passes through the harness alone, so minutes of waiting cost no real time.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/GenericPopupBehavior.h"
#include "frame/ui/PopupFactory.h"
#include "scenes/UiTemplates.h"
#include "services/ConsentManager.h"
#include "services/ServicesTestSupport.h"
#include "services/kits/DesktopConsentFormKit.h"
#include "support/OpenPopups.h"

namespace {

using namespace services_test;
using ConsentStatus = IConsentFormKit::ConsentStatus;

// Common base for both halves: it adds a manager with a short bound and a way to let time pass.
class ConsentTest : public ServicesTest {
protected:
    // The bound for giving up is set to 10 seconds, and the frame counts below are chosen around
    // it: 9 seconds is still inside, 12 seconds is past it.
    ConsentManager* MakeConsent() {
        return Make<ConsentManager>("ConsentManager",
                                    [](ConsentManager& c) { c.consentGiveUpSeconds = 10.0f; });
    }
    // Time passed is count times dt. Tests that need a few ordinary frames keep the default of a
    // sixtieth of a second; tests about waiting pass a large dt, so 12 frames of 1.0f make 12
    // seconds.
    void Frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) harness.Step(dt);
    }
};

// The simulated 600 seconds are sixty times the bound, which shows that giving up on the service
// does not start counting before the terms are stored.
TEST_F(ConsentTest, WithoutTheTermsNothingIsAskedHoweverLongTheGameRuns) {
    ConsentManager* consent = MakeConsent();
    Frames(1200, 0.5f);  // ten minutes
    // An empty call list means that not even the consent information was requested.
    EXPECT_TRUE(kits.consent->calls.empty());
    EXPECT_FALSE(consent->HasShownCmp());
    EXPECT_FALSE(consent->HasShownATT());
    EXPECT_FALSE(consent->HasCompletedPrivacyChecks());
    EXPECT_FALSE(IPrivacyGate::IsOpen());
}

TEST_F(ConsentTest, TermsStoredWithAnyValueStartTheChecksAndTheGateOpensAfterTheAdvertisingId) {
    // Zero is stored on purpose: the presence of the key starts the checks, whatever its value.
    engine::Preferences::SetInt(ConsentManager::TosKey, 0);
    kits.consent->advertisingId = "ad-1234";
    ConsentManager* consent = MakeConsent();
    // The manager is the gate's instance as soon as it is made, before any frame has run.
    EXPECT_EQ(IPrivacyGate::Instance(), consent);
    Frames(1);
    EXPECT_TRUE(consent->HasShownCmp()) << "no form required: the dismissal came at once";
    // The later steps take a few more frames than the consent step, so the flags for them are
    // checked after three further frames.
    Frames(3);
    EXPECT_TRUE(consent->HasShownATT());
    EXPECT_TRUE(consent->HasCompletedPrivacyChecks());
    EXPECT_EQ(consent->AdvertisingId(), "ad-1234");
    // The whole vector is compared, so the order counts: the form is asked for even when none
    // turns out to be required, and the advertising id is read last.
    EXPECT_EQ(kits.consent->calls,
              (std::vector<std::string>{"RequestConsentInfoUpdate", "LoadAndShowConsentFormIfRequired",
                                        "ReadAdvertisingId"}));
    EXPECT_EQ(consent->GetConsentStatus(), ConsentStatus::NotRequired);
}

// The kit throws on the read. The manager has to absorb that, since an exception that escaped
// would leave the checks unfinished and the gate closed.
TEST_F(ConsentTest, AnAdvertisingIdThatCannotBeReadLeavesItEmptyAndTheGateOpens) {
    engine::Preferences::SetInt(ConsentManager::TosKey, 1);
    kits.consent->advertisingIdThrows = true;
    ConsentManager* consent = MakeConsent();
    Frames(5);
    EXPECT_TRUE(consent->HasCompletedPrivacyChecks());
    EXPECT_EQ(consent->AdvertisingId(), "");
}

TEST_F(ConsentTest, AFormOnScreenWaitsForThePlayerWithoutABound) {
    engine::Preferences::SetInt(ConsentManager::TosKey, 1);
    kits.consent->statusAfterUpdate = ConsentStatus::Required;
    ConsentManager* consent = MakeConsent();
    // 600 frames of half a second are 300 seconds, thirty times the bound, so the bound must not
    // run while a form is open.
    Frames(600, 0.5f);  // five minutes of reading
    EXPECT_TRUE(consent->IsWaitingForPlayer());
    EXPECT_FALSE(consent->HasCompletedPrivacyChecks());
    // A refusal ends the wait just as consent does. The status then tells that an answer exists,
    // and the separate answer tells which one it was, hence Obtained together with false.
    kits.consent->Answer(false);
    Frames(3);
    EXPECT_FALSE(consent->IsWaitingForPlayer());
    EXPECT_TRUE(consent->HasCompletedPrivacyChecks());
    EXPECT_EQ(consent->GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_EQ(consent->GetConsentAnswer(), std::optional<bool>(false));
}

// A consent service that fails or never answers: one more try, then the gate opens after the bound with the
// consent unknown, so partners get no consent data.
struct FailingCase {
    const char* name;
    // How many update requests the kit fails before one succeeds; with 1 the second try works,
    // with 2 both tries fail.
    int updateFailures;
    // The same count for the form, for cases in which the update itself succeeds.
    int formFailures;
    // The kit accepts the request and stays silent. Without a reported failure there is nothing to
    // retry on, so one update request is expected and the bound alone ends the wait.
    bool neverAnswers;
    // Counts update requests over both tries. A failed form starts again from the update, which is
    // why FormFailsTwice expects 2 although no update failed.
    int expectedUpdates;
    bool opensAtOnce;  // the retry succeeded
};

class FailingConsentService : public ConsentTest, public ::testing::WithParamInterface<FailingCase> {};

// Nine seconds bring the run just short of the bound, where the retry must already have been made
// but the gate must still be closed. Three more seconds make 12, which is past the bound of 10.
TEST_P(FailingConsentService, IsTriedOnceMoreThenGivenUpOnAfterTheBound) {
    const FailingCase& c = GetParam();
    engine::Preferences::SetInt(ConsentManager::TosKey, 1);
    kits.consent->statusAfterUpdate = ConsentStatus::NotRequired;
    kits.consent->updateFailures = c.updateFailures;
    kits.consent->formFailures = c.formFailures;
    kits.consent->updateNeverAnswers = c.neverAnswers;
    // Replaces the NotRequired set above, so that the form failures happen with a form that is
    // really required.
    if (c.formFailures > 0) kits.consent->statusAfterUpdate = ConsentStatus::Required;
    // The capture has to exist before the manager runs, or the message checked at the end would be
    // missed.
    engine::LogCapture log;
    ConsentManager* consent = MakeConsent();
    Frames(9, 1.0f);
    EXPECT_EQ(kits.consent->Count("RequestConsentInfoUpdate"), c.expectedUpdates);
    // A successful retry opens the gate within the nine seconds, and the checks that follow
    // describe giving up, so the case ends here.
    if (c.opensAtOnce) {
        EXPECT_TRUE(consent->HasCompletedPrivacyChecks());
        return;
    }
    EXPECT_FALSE(consent->HasCompletedPrivacyChecks()) << "the bound is not over yet";
    Frames(3, 1.0f);
    EXPECT_TRUE(consent->HasCompletedPrivacyChecks());
    // Giving up leaves the consent form marked as not shown, yet the later step still runs;
    // otherwise the gate could not open.
    EXPECT_FALSE(consent->HasShownCmp());
    EXPECT_TRUE(consent->HasShownATT());
    EXPECT_EQ(consent->GetConsentStatus(), ConsentStatus::Unknown);
    EXPECT_TRUE(log.Contains("going on with the consent unknown"));
}

// In UpdateFailsOnceThenWorks one failure plus one success gives the 2 expected requests and the
// gate is open at nine seconds. The other three cases end by giving up at the bound.
INSTANTIATE_TEST_SUITE_P(Cases, FailingConsentService,
                         ::testing::Values(FailingCase{"UpdateFailsTwice", 2, 0, false, 2, false},
                                           FailingCase{"UpdateFailsOnceThenWorks", 1, 0, false, 2, true},
                                           FailingCase{"FormFailsTwice", 0, 2, false, 2, false},
                                           FailingCase{"NeverAnswers", 0, 0, true, 1, false}),
                         [](const ::testing::TestParamInfo<FailingCase>& info) {
                             // GoogleTest builds the test's name from this text, so it has to be
                             // unique in the suite and made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// The options form can be opened again after the gate is open. Its answers replace the choices and
// raise one announcement each, while the flags for finished checks stay set.
TEST_F(ConsentTest, ThePrivacyOptionsFormChangesNoFlagButTheChoicesFollowTheAnswerAndAreAnnounced) {
    engine::Preferences::SetInt(ConsentManager::TosKey, 1);
    ConsentManager* consent = MakeConsent();
    Frames(5);
    ASSERT_TRUE(consent->HasCompletedPrivacyChecks());
    EXPECT_EQ(consent->Choices(), PrivacyChoices::Granted()) << "no form needed here";
    int announced = 0;
    // The event is static and outlives the test, and the callback refers to a local counter, so it
    // has to be removed before the test returns. It is keyed by this to make that possible.
    IPrivacyGate::OnChoicesChanged.Register(EmptyVoidDelegate::Callback::Keyed(this, [&] { ++announced; }));
    consent->ShowConsentForm();
    EXPECT_EQ(announced, 0) << "nothing until the player answers";
    kits.consent->Answer(false);
    EXPECT_EQ(kits.consent->Count("ShowPrivacyOptionsForm"), 1);
    EXPECT_TRUE(consent->HasShownCmp());
    EXPECT_TRUE(consent->HasCompletedPrivacyChecks());
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(consent->Choices(), PrivacyChoices::Refused());
    // A second round with the opposite answer shows that a refusal is not final and that the
    // counter moves by exactly one for each answer.
    consent->ShowConsentForm();
    kits.consent->Answer(true);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(consent->Choices(), PrivacyChoices::Granted());
    // The key identifies the subscription, so an empty lambda is enough to take the earlier one
    // off.
    IPrivacyGate::OnChoicesChanged.Unregister(EmptyVoidDelegate::Callback::Keyed(this, [] {}));
}

// What partners may do, by the consent the gate opened with.
struct ChoicesCase {
    const char* name;
    ConsentStatus status;        // after the update
    std::optional<bool> answer;  // the player's tap on the form; none: left alone
    bool dismiss = false;        // the form goes away without an answer
    // 99 is far more than the two tries made, so no request gets through.
    int updateFailures = 0;      // the consent service keeps failing: given up on
    PrivacyChoices choices;
};

class ConsentChoices : public ConsentTest, public ::testing::WithParamInterface<ChoicesCase> {};

// Two short frames bring up the form where one is required, then the answer or the dismissal is
// given. The 12 seconds after that let the case with the failing service run past its bound; the
// other cases need far less.
TEST_P(ConsentChoices, FollowTheAnswerAndAllowNothingWithoutOne) {
    const ChoicesCase& c = GetParam();
    engine::Preferences::SetInt(ConsentManager::TosKey, 1);
    kits.consent->statusAfterUpdate = c.status;
    kits.consent->updateFailures = c.updateFailures;
    ConsentManager* consent = MakeConsent();
    // Checked before any frame, so the default value is what a partner would see if it asked too
    // early.
    EXPECT_EQ(consent->Choices(), PrivacyChoices{}) << "nothing is allowed before the gate opens";
    Frames(2);
    if (c.answer) kits.consent->Answer(*c.answer);
    if (c.dismiss) kits.consent->Dismiss();
    Frames(12, 1.0f);
    ASSERT_TRUE(consent->HasCompletedPrivacyChecks());
    EXPECT_EQ(consent->Choices(), c.choices);
    // The static accessor has to agree with the instance, as callers may use either.
    EXPECT_EQ(IPrivacyGate::CurrentChoices(), c.choices);
}

// A form closed without an answer and a service given up on both expect the default choices, the
// same value as before the gate opens. An open gate therefore does not by itself mean that
// anything is allowed.
INSTANTIATE_TEST_SUITE_P(Cases, ConsentChoices,
                         ::testing::Values(ChoicesCase{"NotRequired", ConsentStatus::NotRequired,
                                                       std::nullopt, false, 0, PrivacyChoices::Granted()},
                                           ChoicesCase{"Consented", ConsentStatus::Required, true, false, 0,
                                                       PrivacyChoices::Granted()},
                                           ChoicesCase{"Refused", ConsentStatus::Required, false, false, 0,
                                                       PrivacyChoices::Refused()},
                                           ChoicesCase{"FormClosedWithoutAnswer", ConsentStatus::Required,
                                                       std::nullopt, true, 0, PrivacyChoices{}},
                                           ChoicesCase{"ServiceGivenUpOn", ConsentStatus::NotRequired,
                                                       std::nullopt, false, 99, PrivacyChoices{}}),
                         [](const ::testing::TestParamInfo<ChoicesCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- The desktop consent form: a popup of the factory, required by region or setting ----

class DesktopConsentTest : public ConsentTest {
protected:
    // The templates have to be registered before the factory can be instantiated from one of them.
    // The terms are stored here for every desktop test, so a manager starts its checks as soon as
    // it runs.
    void SetUp() override {
        ConsentTest::SetUp();
        scenes::RegisterUiTemplates();
        factory = engine::Templates::Instantiate(scenes::kPopupFactoryTemplate)->GetComponent<PopupFactory>();
        engine::Preferences::SetInt(ConsentManager::TosKey, 1);
    }
    // The factory is not made through Make, so it is destroyed here by hand, before the base
    // fixture goes. It is null when a test has already destroyed it.
    void TearDown() override {
        if (factory) engine::DestroyImmediate(factory->gameObject());
        ConsentTest::TearDown();
    }
    // Has to be called before the manager is made. The settings are taken by value, so clearing
    // the conversion file path does not alter the caller's copy.
    void UseDesktopKit(KitSettings settings) {
        settings.conversionDataFile.clear();
        Kits::InstallDesktop(settings);
    }
    std::vector<GenericPopupBehavior*> Forms() const {
        return test_support::OpenPopups<GenericPopupBehavior>();
    }
    // Reads the whole log as one string. If the file does not exist the stream yields nothing and
    // the result is empty, so a search in it simply fails.
    std::string EventLog() const {
        std::ifstream in(folder / "kit-events.jsonl");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    PopupFactory* factory = nullptr;
};

struct FormCase {
    const char* name;
    std::string region;
    KitSettings::ConsentRequirement requirement;
    // An answer given by the settings, which stands in for the player: no form opens and the
    // answer is recorded as if it had been tapped.
    std::optional<bool> scripted;
    std::optional<bool> tapped;  // the player's tap on the form; none: no form expected
    ConsentStatus status;
    std::optional<bool> answer;
};

class DesktopConsentForm : public DesktopConsentTest, public ::testing::WithParamInterface<FormCase> {};

// After two frames the form must be the one open popup. Sixty more frames make one second, enough
// for its buttons to take a tap, and the last thirty let it close and the checks finish.
TEST_P(DesktopConsentForm, OpensTheGateWhateverThePlayerAnswers) {
    const FormCase& c = GetParam();
    engine::Device::SetRegion(c.region);
    KitSettings settings;
    settings.consentRequired = c.requirement;
    settings.consentAnswer = c.scripted;
    UseDesktopKit(settings);
    ConsentManager* consent = MakeConsent();
    Frames(2);
    if (c.tapped) {
        ASSERT_EQ(Forms().size(), 1u);
        EXPECT_TRUE(consent->IsWaitingForPlayer());
        Frames(60);  // the answers are held back for a moment after the form shows
        GenericPopupBehavior* form = Forms().front();
        (*c.tapped ? form->yesAction : form->noAction)->onClick.Invoke();
    } else {
        EXPECT_TRUE(Forms().empty());
    }
    Frames(30);
    EXPECT_TRUE(consent->HasCompletedPrivacyChecks());
    EXPECT_TRUE(Forms().empty());
    EXPECT_EQ(consent->GetConsentStatus(), c.status);
    EXPECT_EQ(consent->GetConsentAnswer(), c.answer);
    // Where an answer is expected, the kit must also have written it to the event log; the log is
    // printed on failure.
    if (c.answer) {
        EXPECT_NE(EventLog().find(*c.answer ? R"("answer":"consent")" : R"("answer":"refusal")"),
                  std::string::npos)
            << EventLog();
    }
}

// Auto asks in DE and FR but not in US, while Yes and No override the region both ways.
// ScriptedRefusal requires a form in US yet expects none on screen, because the settings already
// hold the answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopConsentForm,
    ::testing::Values(FormCase{"ListedRegionAccepts", "DE", KitSettings::ConsentRequirement::Auto,
                               std::nullopt, true, ConsentStatus::Obtained, true},
                      FormCase{"ListedRegionRefuses", "FR", KitSettings::ConsentRequirement::Auto,
                               std::nullopt, false, ConsentStatus::Obtained, false},
                      FormCase{"OtherRegionIsNotAsked", "US", KitSettings::ConsentRequirement::Auto,
                               std::nullopt, std::nullopt, ConsentStatus::NotRequired, std::nullopt},
                      FormCase{"ForcedOnAnyRegion", "US", KitSettings::ConsentRequirement::Yes, std::nullopt,
                               true, ConsentStatus::Obtained, true},
                      FormCase{"ForcedOffInAListedRegion", "DE", KitSettings::ConsentRequirement::No,
                               std::nullopt, std::nullopt, ConsentStatus::NotRequired, std::nullopt},
                      FormCase{"ScriptedRefusal", "US", KitSettings::ConsentRequirement::Yes, false,
                               std::nullopt, ConsentStatus::Obtained, false}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

TEST_F(DesktopConsentTest, AFormAskedBeforeTheTextsAreLoadedWaitsForThemAndAsksInWords) {
    // The terms were accepted in an earlier run: the checks start on the very first frame.
    Make<LocalizationManager>("LocalizationManager");
    KitSettings settings;
    settings.consentRequired = KitSettings::ConsentRequirement::Yes;
    UseDesktopKit(settings);
    ConsentManager* consent = MakeConsent();
    EXPECT_TRUE(Forms().empty()) << "not before the texts";
    // The manager already counts as waiting for the player although no form is open yet.
    EXPECT_TRUE(consent->IsWaitingForPlayer());
    Frames(3);
    ASSERT_EQ(Forms().size(), 1u);
    GenericPopupBehavior* form = Forms().front();
    EXPECT_EQ(form->titleRef->text(), LocalizationManager::Text("STRING_CONSENT_TITLE"));
    EXPECT_EQ(form->noTextRef->text(), LocalizationManager::Text("STRING_CONSENT_REFUSE"));
    // Equality with Text() would hold for whatever Text() returns, so the labels are also checked
    // to contain no bracket.
    for (const engine::Label* label : {form->titleRef.Get(), form->description.Get(), form->yesTextRef.Get()})
        EXPECT_EQ(label->text().find('['), std::string::npos) << label->text();
}

// A stored answer, given on the first form or later on the privacy-options form, by region and setting.
struct StoredAnswerCase {
    const char* name;
    std::string region;
    KitSettings::ConsentRequirement requirement;
    bool consent;
};

class DesktopStoredAnswer : public DesktopConsentTest,
                            public ::testing::WithParamInterface<StoredAnswerCase> {};

// The stored answer outranks both region and setting: no form opens, and the status stays Obtained
// even where the checks would otherwise end as NotRequired.
TEST_P(DesktopStoredAnswer, HoldsAtEveryLaunchAndNoFormAsksAgain) {
    const StoredAnswerCase& c = GetParam();
    engine::Device::SetRegion(c.region);
    KitSettings settings;
    settings.consentRequired = c.requirement;
    UseDesktopKit(settings);
    // Answer and status are stored as a pair before the manager is made, as an earlier run would
    // have left them.
    engine::Preferences::SetInt(DesktopConsentFormKit::AnswerKey, c.consent ? 1 : 0);
    engine::Preferences::SetInt(DesktopConsentFormKit::StatusKey, static_cast<int>(ConsentStatus::Obtained));
    // The second launch reads what the first one left behind, so a first launch that overwrote the
    // stored status or answer would be caught.
    for (int launch = 0; launch < 2; ++launch) {
        ConsentManager* consent = MakeConsent();
        Frames(5);
        EXPECT_TRUE(Forms().empty());
        ASSERT_TRUE(consent->HasCompletedPrivacyChecks());
        EXPECT_EQ(consent->GetConsentStatus(), ConsentStatus::Obtained) << "launch " << launch;
        EXPECT_EQ(consent->GetConsentAnswer(), std::optional<bool>(c.consent)) << "launch " << launch;
        EXPECT_EQ(consent->Choices(), c.consent ? PrivacyChoices::Granted() : PrivacyChoices::Refused());
        EXPECT_EQ(engine::Preferences::GetInt(DesktopConsentFormKit::StatusKey),
                  static_cast<int>(ConsentStatus::Obtained));
        // Ends the launch by destroying the manager; the preferences stay, as they would between
        // two runs.
        made.DestroyAll();
    }
}

// RefusedWithTheFormForcedOff keeps its refusal, whereas the same region and setting without a
// stored answer give NotRequired in the form cases above.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopStoredAnswer,
    ::testing::Values(
        StoredAnswerCase{"RefusedInAListedRegion", "DE", KitSettings::ConsentRequirement::Auto, false},
        StoredAnswerCase{"RefusedElsewhere", "US", KitSettings::ConsentRequirement::Auto, false},
        StoredAnswerCase{"RefusedWithTheFormForcedOff", "DE", KitSettings::ConsentRequirement::No, false},
        StoredAnswerCase{"ConsentedElsewhere", "US", KitSettings::ConsentRequirement::Auto, true}),
    [](const ::testing::TestParamInfo<StoredAnswerCase>& info) { return std::string(info.param.name); });

TEST_F(DesktopConsentTest, WithoutAPopupFactoryTheFormFailsAndTheGateStillOpens) {
    engine::DestroyImmediate(factory->gameObject());
    // Cleared so that the tear-down does not destroy the factory a second time.
    factory = nullptr;
    KitSettings settings;
    settings.consentRequired = KitSettings::ConsentRequirement::Yes;
    UseDesktopKit(settings);
    ConsentManager* consent = MakeConsent();
    // With no factory to open the popup the form fails, and 12 seconds carry the manager past its
    // bound. The gate then opens with the status Unknown.
    Frames(12, 1.0f);
    EXPECT_TRUE(consent->HasCompletedPrivacyChecks());
    EXPECT_EQ(consent->GetConsentStatus(), ConsentStatus::Unknown);
}

}  // namespace
