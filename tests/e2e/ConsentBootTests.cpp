/*
 * Boots the first scene with consent required and refuses it in two ways: by an answer scripted in
 * the kit settings, and by the form's own button after a long wait. Require must run before
 * Launch, because it replaces the kits that the base fixture installed with no consent needed. The
 * outcome is read back from the kit event log and the stored preferences.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/BootE2ESupport.h"
#include "frame/ui/GenericPopupBehavior.h"
#include "services/ConsentManager.h"
#include "services/kits/DesktopConsentFormKit.h"

namespace boot_e2e {
namespace {

// The first scene against the stand-in with the consent form required, on the desktop kits.
class ConsentBootTest : public BootE2E {
protected:
    // An empty optional scripts no answer, which leaves the form up for the player; false scripts
    // a refusal.
    void Require(std::optional<bool> scriptedAnswer) {
        KitSettings settings;
        settings.consentRequired = KitSettings::ConsentRequirement::Yes;
        settings.consentAnswer = scriptedAnswer;
        Kits::InstallDesktop(settings);
    }
    // The kit calls of this run, one JSON object a line.
    std::vector<nlohmann::json> KitEvents() const {
        // The file is read again on every call, so polling sees new lines; a file that can't be
        // opened gives an empty list.
        std::vector<nlohmann::json> lines;
        std::ifstream in(KitEventLog::FilePath());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // Returns the first match, or null. The pointer refers to a static list that the next call
    // replaces, so use or copy the result before calling again.
    const nlohmann::json* Find(const std::string& kit, const std::string& call) const {
        static std::vector<nlohmann::json> lines;
        lines = KitEvents();
        for (const nlohmann::json& line : lines)
            if (line["kit"] == kit && line["call"] == call) return &line;
        return nullptr;
    }
};

TEST_F(ConsentBootTest, AScriptedRefusalReachesTheMenuAndTheKitsAreToldNoConsent) {
    Require(false);
    Launch();
    ASSERT_TRUE(RunUntil([&] { return AtMenu(); }));
    const nlohmann::json* answered = Find("consent", "FormAnswered");
    ASSERT_NE(answered, nullptr) << KitEventLog::FilePath();
    EXPECT_EQ((*answered)["answer"], "refusal");
    // Reaching the menu doesn't guarantee this call is logged yet, so it gets up to 120 more
    // frames, two seconds at the default step.
    ASSERT_TRUE(RunUntil([&] { return Find("attribution", "SetConsentData") != nullptr; }, 120));
    // Copied rather than kept as a pointer, since the search for the social kit below replaces the
    // list.
    const nlohmann::json consent = *Find("attribution", "SetConsentData");
    EXPECT_EQ(consent["isUserSubjectToGDPR"], true);
    EXPECT_EQ(consent["hasConsentForDataUsage"], false);
    EXPECT_EQ(consent["hasConsentForAdsPersonalization"], false);
    EXPECT_EQ(consent["hasConsentForAdStorage"], false);
    EXPECT_NE(Find("social", "Init"), nullptr) << "the social kit starts once the gate is open";
    // The default of -1 tells a stored refusal, 0, from no stored answer.
    EXPECT_EQ(engine::Preferences::GetInt(DesktopConsentFormKit::AnswerKey, -1), 0);
}

TEST_F(ConsentBootTest, TheFormWaitsOnTheSplashUntilThePlayerAnswersAndNothingLogsInBefore) {
    Require(std::nullopt);
    Launch();
    ASSERT_TRUE(RunUntil([] { return !test_support::OpenPopups<GenericPopupBehavior>().empty(); }, 60));
    for (int i = 0; i < 300; ++i) Run(1.0f);  // five minutes with the form up
    EXPECT_EQ(Hits("/core/login"), 0u);
    EXPECT_TRUE(SimplePopups("").empty()) << "no connection popup while the player reads";
    GenericPopupBehavior* form = test_support::OpenPopups<GenericPopupBehavior>().front();
    // Fires the button's click event directly, without a tap through the hit test.
    form->noAction->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return AtMenu(); }));
    EXPECT_EQ((*Find("consent", "FormAnswered"))["answer"], "refusal");
}

}  // namespace
}  // namespace boot_e2e
