/*
 * Checks the desktop ad, attribution, push and social kits, the JSON-lines log that records their
 * calls, and the loading of their settings. Most tests call a kit or KitEventLog directly and then
 * read the log back: parsed line by line when they check a record, as raw text when they check
 * that something is absent. The log path and the hashing salt live outside the fixture, so SetUp
 * sets both before a test body creates a kit. The conversion-data cases judge the callbacks
 * instead of the log, and the last test loads KitContent from small files it writes itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "frame/prefs/DeviceIdHelper.h"
#include "frame/prefs/PrefsTestSupport.h"
#include "services/kits/DesktopAdMediationKit.h"
#include "services/kits/DesktopAttributionKit.h"
#include "services/kits/DesktopPushKit.h"
#include "services/kits/DesktopSocialKit.h"
#include "services/kits/KitContent.h"
#include "services/kits/KitEventLog.h"
#include "support/TempFolder.h"

namespace {

class KitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        KitEventLog::SetFileForTesting(LogPath());
        // A fixed salt keeps hashes comparable within a test; the hashing test replaces it to show
        // that the result depends on it.
        engine::Preferences::SetString(KitEventLog::SaltKey, "salt-of-this-install");
    }
    // The path is static state that outlives the fixture, so it is replaced while the temp folder
    // still exists.
    void TearDown() override { KitEventLog::SetFileForTesting(""); }

    std::string LogPath() const { return folder / "kit-events.jsonl"; }
    // A file that cannot be opened reads as an empty string, so a check that some text is absent
    // proves little without another check that something was logged.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The parser throws on a damaged or blank line, so reading the log this way also proves that
    // each line is complete JSON.
    std::vector<nlohmann::json> Lines(const std::string& path) const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    std::string Write(const std::string& name, const std::string& text) const {
        const std::string path = folder / name;
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    prefs_test::PrefsFolder prefs;
    test_support::TempFolder folder;
};

TEST_F(KitsTest, EveryCallIsOneJsonLineWithKitCallAndDetails) {
    KitEventLog::Record("social", "LogAppEvent", {{"name", "first_launch_android"}});
    // The newline would split the record if written raw, and the byte 0xff is not valid UTF-8,
    // which the JSON library refuses to dump by default. The log must cope with both and still
    // produce one parsable line.
    KitEventLog::Record("consent", "FormAnswered", {{"answer", "refusal"}, {"text", "line\nbreak \xff"}});
    const std::vector<nlohmann::json> lines = Lines(LogPath());
    ASSERT_EQ(lines.size(), 2u);
    // Parsing into nlohmann::json sorts the keys, so this is alphabetical order, not the order in
    // the file. Comparing the whole dump also shows that no extra field is added.
    EXPECT_EQ(lines[0].dump(), R"({"call":"LogAppEvent","kit":"social","name":"first_launch_android"})");
    EXPECT_EQ(lines[1]["answer"], "refusal");
}

TEST_F(KitsTest, TheLogIsCappedAndRotatedOnce) {
    KitEventLog::SetFileForTesting(LogPath(), 200);
    // One such line takes 48 bytes with its newline, or 49 with a two-digit index, so four fit
    // into 200 bytes and twenty calls force several rotations.
    for (int i = 0; i < 20; ++i) KitEventLog::Record("social", "LogAppEvent", {{"index", i}});
    EXPECT_LE(std::filesystem::file_size(LogPath()), 200u);
    EXPECT_LE(std::filesystem::file_size(LogPath() + ".1"), 200u);
    EXPECT_FALSE(std::filesystem::exists(LogPath() + ".2"));
    const std::vector<nlohmann::json> older = Lines(LogPath() + ".1");
    const std::vector<nlohmann::json> newer = Lines(LogPath());
    ASSERT_FALSE(older.empty());
    ASSERT_FALSE(newer.empty());
    EXPECT_EQ(newer.back()["index"], 19);
    // With four lines to a file, the older file ends at index 15 and the current one starts at 16.
    // A gap would mean that rotating swallowed the line that caused it.
    EXPECT_EQ(older.back()["index"].get<int>() + 1, newer.front()["index"].get<int>())
        << "no line lost between";
}

TEST_F(KitsTest, KeysAndIdsNeverReachTheLog) {
    DesktopAttributionKit attribution("", 1024);
    attribution.Initialize("SecretDevKey123456789", "com.example.secretapp", {});
    DesktopSocialKit social;
    social.Init("999999999999999", nullptr);
    const engine::testing::Harness engine;  // the ad kit keeps time on the engine's clock
    DesktopAdMediationKit ads(KitSettings::AdsMode::Dummy, 1.0f, 5.0f);
    ads.SetUserId("account-secret-7");
    ads.Init("AdsKeyX9Z");
    DesktopPushKit push;
    push.Initialize("7d9c1e2f-0000-4000-8000-secretpushid");
    push.Login("account-secret-7");
    // Searching the raw text finds a leaked value in whatever field or nested object it lands.
    const std::string text = Read(LogPath());
    EXPECT_EQ(text.find("AdsKeyX9Z"), std::string::npos);
    EXPECT_EQ(text.find("secretpushid"), std::string::npos);
    EXPECT_EQ(text.find("account-secret-7"), std::string::npos);
    EXPECT_EQ(text.find("SecretDevKey"), std::string::npos);
    EXPECT_EQ(text.find("secretapp"), std::string::npos);
    EXPECT_EQ(text.find("999999999999999"), std::string::npos);
    // The absence checks above would also pass on an empty log; this one shows that the
    // attribution call was recorded, with a flag in place of the key.
    EXPECT_NE(text.find(R"("devKeySet":true)"), std::string::npos) << text;
}

TEST_F(KitsTest, IdsAreHashedWithTheInstallsSaltInIdFieldsAndWhereverAKnownIdTurnsUp) {
    // This id is never passed to Conceal. The log has to pick it up from the preferences and
    // replace it inside the note below.
    engine::Preferences::SetString(DeviceIdHelper::DeviceIdKey, "3f2c9a10-device-guid");
    KitEventLog::Conceal("Account-7F31C");
    KitEventLog::Conceal("abc");  // too short to hunt for in texts
    KitEventLog::Record("analytics", "LogEvent",
                        {{"name", "session_start"},
                         {"parameters", {{"user_id", "account-7f31c"}, {"session_id", "S9"}, {"score", 4}}}});
    KitEventLog::Record(
        "event-stream", "Identify",
        {{"userId", "Account-7F31C"},
         {"traits", {{"note", "owner ACCOUNT-7F31C of 3F2C9A10-device-guid"}, {"short", "abc"}}},
         {"tokens", {{"pushToken", "tok-1"}}}});
    const std::vector<nlohmann::json> lines = Lines(LogPath());
    ASSERT_EQ(lines.size(), 2u);
    const std::string hashed = KitEventLog::Hashed("account-7f31c");
    EXPECT_EQ(hashed.rfind("hash:", 0), 0u);
    // Five characters for the prefix "hash:" and sixteen for the digest, 21 in all.
    EXPECT_EQ(hashed.size(), 5u + 16u);
    EXPECT_EQ(lines[0]["parameters"]["user_id"], hashed);
    EXPECT_EQ(lines[0]["parameters"]["session_id"], KitEventLog::Hashed("S9"))
        << "an id field, whatever its length";
    EXPECT_EQ(lines[0]["parameters"]["score"], 4);
    EXPECT_EQ(lines[1]["userId"], hashed) << "the same id in any case gives the same hash";
    // Both ids are spelled in another case here than where they were made known, so the search
    // ignores case and the hash is the same for each spelling.
    EXPECT_EQ(lines[1]["traits"]["note"],
              "owner " + hashed + " of " + KitEventLog::Hashed("3f2c9a10-device-guid"));
    EXPECT_EQ(lines[1]["traits"]["short"], "abc");
    // Nobody concealed this token; it is hashed because of its field name, even one object deeper.
    EXPECT_EQ(lines[1]["tokens"]["pushToken"], KitEventLog::Hashed("tok-1"));
    const std::string text = Read(LogPath());
    for (const char* id : {"7f31c", "7F31C", "device-guid", "tok-1"})
        EXPECT_EQ(text.find(id), std::string::npos) << id;

    // Another installation, another salt: its hashes cannot be matched with these.
    engine::Preferences::SetString(KitEventLog::SaltKey, "another-install");
    EXPECT_NE(KitEventLog::Hashed("account-7f31c"), hashed);
}

TEST_F(KitsTest, WithoutConsentForDataUsageTheAttributionKitSendsNothing) {
    DesktopAttributionKit kit("", 1024);
    IAttributionKit::ConsentData refused;
    refused.isUserSubjectToGDPR = true;
    refused.hasConsentForDataUsage = false;
    refused.hasConsentForAdsPersonalization = false;
    refused.hasConsentForAdStorage = false;
    kit.SetConsentData(refused);
    kit.SendEvent("first_launch_android", {{"af_content_type", "unique"}});
    kit.LogAdRevenue({"network", "mediation", "USD", 0.02}, {{"country", "DE"}});
    EXPECT_FALSE(kit.Attributes());
    const std::vector<nlohmann::json> lines = Lines(LogPath());
    // SetConsentData leaves the first line and the two dropped calls one each. Attributes() adds
    // none.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]["dropped"], "no consent for data usage");
    EXPECT_EQ(lines[2]["dropped"], "no consent for data usage");
    // The dropped event keeps its line, but its parameters must not appear there.
    EXPECT_EQ(Read(LogPath()).find("af_content_type"), std::string::npos);
}

// What the desktop attribution kit answers when it starts, by the conversion-data setting and the consent
// data it was given.
struct ConversionCase {
    const char* name;
    std::optional<std::string> file;  // its content; none: no setting
    // Puts 200 spaces before the content. It stays valid JSON, so only its size can make the kit
    // reject it.
    bool large = false;
    bool success;
    // none: no consent data at all; else whether the player consented (in a listed region).
    std::optional<bool> consent = true;
};

class DesktopConversionData : public KitsTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(DesktopConversionData, AnswersAtOnceWithTheFileOrAFailure) {
    const ConversionCase& c = GetParam();
    std::string path;
    if (c.file) path = Write("conversion.json", c.large ? std::string(200, ' ') + *c.file : *c.file);
    // NoSetting and MissingFile have the same fields, so the name alone selects a path that is set
    // but leads nowhere. Renaming the case in the table means changing it here too.
    if (std::string(c.name) == "MissingFile") path = folder / "missing.json";
    // The limit is 100 bytes: the 21 bytes of the campaign object fit, while the padded version
    // has 221.
    DesktopAttributionKit kit(path, 100);
    // Consent goes in before Initialize, since the answer may depend on it. Without a value the
    // call is left out altogether, which is a different case from a refusal.
    if (c.consent) {
        IAttributionKit::ConsentData consent;
        consent.isUserSubjectToGDPR = true;
        consent.hasConsentForDataUsage = *c.consent;
        kit.SetConsentData(consent);
    }
    std::vector<std::string> answers;
    IAttributionKit::ConversionCallbacks callbacks;
    callbacks.onConversionDataSuccess = [&](const std::string& data) { answers.push_back("data " + data); };
    callbacks.onConversionDataFail = [&](const std::string& error) { answers.push_back("failed " + error); };
    kit.Initialize("", "", callbacks);
    kit.StartSDK();
    // No frame is stepped before this check, so the answer has to arrive within the two calls
    // above.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].rfind(c.success ? "data " : "failed ", 0), 0u) << answers[0];
    if (c.success) {
        // The callback gets the file's text unchanged, not a reformatted copy.
        EXPECT_EQ(answers[0], "data " + *c.file);
    }
    kit.StartSDK();
    EXPECT_EQ(answers.size(), 1u) << "one answer per process";
}

// Values follow the field order: name, file, large, success, consent. Leaving out the last means
// consent was given, so NoConsentData must pass nullopt explicitly. Refused and NoConsentData
// reuse the content that succeeds in AnObject, which leaves consent as the only cause of failure.
// The names become part of the test names and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopConversionData,
    ::testing::Values(ConversionCase{"NoSetting", std::nullopt, false, false},
                      ConversionCase{"MissingFile", std::nullopt, false, false},
                      ConversionCase{"AnObject", R"({"campaign":"spring"})", false, true},
                      ConversionCase{"NotAnObject", R"(["campaign"])", false, false},
                      ConversionCase{"Damaged", R"({"campaign":)", false, false},
                      ConversionCase{"TooLarge", R"({"campaign":"spring"})", true, false},
                      ConversionCase{"Refused", R"({"campaign":"spring"})", false, false, false},
                      ConversionCase{"NoConsentData", R"({"campaign":"spring"})", false, false,
                                     std::nullopt}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

TEST_F(KitsTest, TheDesktopSocialKitStartsAtOnceAndHasNoLogin) {
    DesktopSocialKit kit;
    bool started = false;
    kit.Init("", [&] { started = true; });
    EXPECT_TRUE(started);
    EXPECT_TRUE(kit.IsInitialized());
    // The outer optional tells whether the callback ran, the inner one whether it brought a
    // result. Assigning an empty result would still fill the outer one.
    std::optional<std::optional<ISocialKit::LoginResult>> answer;
    kit.LogInWithReadPermissions({"public_profile"},
                                 [&](std::optional<ISocialKit::LoginResult> r) { answer = r; });
    ASSERT_TRUE(answer && *answer);
    EXPECT_TRUE((*answer)->error);
    EXPECT_FALSE(kit.IsLoggedIn());
    kit.LogAppEvent("first_launch_android");
    // This matches the raw text, where the call is directly followed by its details; a parsed and
    // dumped line would have "kit" between them.
    EXPECT_NE(Read(LogPath()).find(R"("call":"LogAppEvent","name":"first_launch_android")"),
              std::string::npos);
}

TEST_F(KitsTest, TheShippedValuesLoadAndAMissingFileGivesTheDefaults) {
    const KitContent& shipped = KitContent::Shipped();
    EXPECT_FALSE(shipped.consentRegions.empty());
    EXPECT_GT(shipped.consentGiveUpSeconds, 0.0f);
    const KitContent missing = KitContent::Load(folder / "none.json");
    EXPECT_TRUE(missing.consentRegions.empty());
    EXPECT_EQ(missing.eventLogMaxBytes, KitContent{}.eventLogMaxBytes);
    // A wrong type costs only the value concerned: the text "big" falls back to the default, and
    // the number 7 is skipped while "DE" stays in the list.
    const KitContent odd =
        KitContent::Load(Write("odd.json", R"({"eventLogMaxBytes":"big","consent":{"regions":["DE",7]}})"));
    EXPECT_EQ(odd.eventLogMaxBytes, KitContent{}.eventLogMaxBytes);
    EXPECT_EQ(odd.consentRegions, std::vector<std::string>{"DE"});
    // Three outcomes in one file: 1.5 is taken, "long" gives the default, and -4 is raised to 0.
    const KitContent waits = KitContent::Load(
        Write("waits.json",
              R"({"ads":{"loadSeconds":1.5,"countdownSeconds":"long"},"push":{"tokenWaitSeconds":-4}})"));
    EXPECT_FLOAT_EQ(waits.adLoadSeconds, 1.5f);
    EXPECT_FLOAT_EQ(waits.adCountdownSeconds, KitContent{}.adCountdownSeconds) << "not a number";
    EXPECT_FLOAT_EQ(waits.pushTokenWaitSeconds, 0.0f) << "never below 0";
    // Pins the shipped countdown, so changing it in the content means changing it here.
    EXPECT_FLOAT_EQ(shipped.adCountdownSeconds, 5.0f);
}

}  // namespace
