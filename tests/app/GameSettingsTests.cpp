/*
 * Runs command lines and environment variables through GameSettings::Parse and checks what comes
 * back: an optional settings object, an error text and a help flag. Two tables cover acceptance
 * and refusal row by row, while the other tests read the fields of accepted settings. A value may
 * come from an argument, a FREEKICK_ variable or a default; the window and ads tests show the
 * argument beating the variable. The environment belongs to the whole process, so a variable set
 * in one test has to be removed before that test ends, or later tests would see it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/GameSettings.h"

namespace {

// One row of a table: the arguments without a program name, whether Parse must accept them, and a
// piece of the expected error. Both table tests share it.
struct Case {
    std::vector<std::string> args;
    bool ok;
    // Looked for only when ok is false, so accepted rows leave it empty. A fragment is enough,
    // which lets the rest of the message be reworded without touching the table.
    std::string errorPart;
};

}  // namespace

TEST(GameSettingsTest, ArgumentTable) {
    // Many rows test options against each other, not one by one: a screenshot needs --window and
    // exactly one trigger, a frame number or the menu, and the two API addresses come as a pair.
    // "10x10" has the right shape and is still refused, so the size has a lower bound as well as a
    // format.
    const std::vector<Case> cases = {
        {{}, true, ""},
        {{"--frames", "120", "--exit-on-menu", "--accept-terms"}, true, ""},
        {{"--api-url", "https://a.example/api/v1", "--content-url", "https://a.example/static-client"},
         true,
         ""},
        {{"--api-url", "https://a.example/api/v1"}, false, "go together"},
        {{"--api-url", "http://a.example/api/v1", "--content-url", "http://a.example/static-client"},
         false,
         "https://"},
        {{"--frames"}, false, "whole number"},
        {{"--frames", "-3"}, false, "whole number"},
        {{"--frames", "12x"}, false, "whole number"},
        {{"--log-file"}, false, "needs a value"},
        {{"--menu-scene", ""}, false, "needs a name"},
        {{"--bogus"}, false, "unknown argument"},
        {{"--window", "--window-size", "720x1280", "--fullscreen", "--gles"}, true, ""},
        {{"--window", "--screenshot", "m.png", "--screenshot-on-menu", "--exit-on-menu"}, true, ""},
        {{"--window-size", "720"}, false, "WIDTHxHEIGHT"},
        {{"--window-size", "10x10"}, false, "WIDTHxHEIGHT"},
        {{"--window-size", "720x"}, false, "WIDTHxHEIGHT"},
        {{"--window", "--screenshot", "m.png"}, false, "needs --screenshot-on-menu"},
        {{"--window", "--screenshot-on-menu"}, false, "need --screenshot FILE"},
        {{"--screenshot", "m.png", "--screenshot-frame", "5"}, false, "needs --window"},
        {{"--window", "--screenshot", "m.png", "--screenshot-frame", "0"}, false, "frame number"},
        {{"--window", "--screenshot", "m.png", "--screenshot-frame", "5", "--screenshot-on-menu"},
         false,
         "not both"},
        {{"--ads", "sometimes"}, false, "dummy, none or fail"},
        {{"--ads"}, false, "needs a value"},
        {{"--autoplay", "--autoplay-seed", "42"}, true, ""},
        {{"--autoplay-seed", "-1"}, false, "whole number from 0"},
        {{"--autoplay-seed", "7x"}, false, "whole number from 0"},
        {{"--autoplay-seed"}, false, "needs a value"},
        {{"--autoplay", "--window"}, false, "headless runs only"},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so a message left by an earlier refusal cannot satisfy a later row's
        // check.
        std::string error;
        bool help = false;
        auto settings = GameSettings::Parse(c.args, &error, &help);
        // EXPECT lets the loop go on to the remaining rows after a failure. The first argument
        // labels the row; the empty command line has none, and indexing it would be undefined.
        EXPECT_EQ(settings.has_value(), c.ok) << (c.args.empty() ? "(no args)" : c.args[0]);
        if (!c.ok) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }
}

TEST(GameSettingsTest, ValuesAndHelp) {
    std::string error;
    bool help = false;
    auto s = GameSettings::Parse({"--frames", "90", "--exit-on-menu", "--data-dir", "/tmp/d", "--fps", "0"},
                                 &error, &help);
    ASSERT_TRUE(s.has_value()) << error;
    EXPECT_EQ(s->frameLimit, 90);
    EXPECT_TRUE(s->exitOnMenu);
    EXPECT_EQ(s->dataDir, "/tmp/d");
    // Zero is a valid frame rate and is stored as it stands, neither refused nor replaced by a
    // default.
    EXPECT_EQ(s->targetFps, 0.0);
    EXPECT_FALSE(help);
    // A help request is a successful parse, not an error: settings come back and only the flag
    // tells the two apart, so a caller has to look at the flag before starting the game.
    ASSERT_TRUE(GameSettings::Parse({"--help"}, &error, &help).has_value());
    EXPECT_TRUE(help);
    EXPECT_NE(GameSettings::HelpText().find("--exit-on-menu"), std::string::npos);
}

TEST(GameSettingsTest, WindowValues) {
    std::string error;
    // The help pointer may be null when the caller does not want the flag; most of the tests from
    // here on pass none.
    auto s = GameSettings::Parse(
        {"--window", "--window-size", "720x1280", "--screenshot", "/tmp/m.png", "--screenshot-frame", "12"},
        &error, nullptr);
    ASSERT_TRUE(s.has_value()) << error;
    EXPECT_FALSE(s->headless);
    EXPECT_EQ(s->windowWidth, 720);
    EXPECT_EQ(s->windowHeight, 1280);
    EXPECT_EQ(s->screenshotFile, "/tmp/m.png");
    EXPECT_EQ(s->screenshotFrame, 12);
    EXPECT_TRUE(GameSettings::Parse({}, &error, nullptr)->headless) << "headless stays the default";
    // The last argument makes setenv overwrite a value that is already there, so the result does
    // not depend on the shell that started the tests.
    setenv("FREEKICK_WINDOW", "1", 1);
    EXPECT_FALSE(GameSettings::Parse({}, &error, nullptr)->headless);
    // The variable still asks for a window here, so headless can only come from the argument.
    EXPECT_TRUE(GameSettings::Parse({"--headless"}, &error, nullptr)->headless) << "the command line wins";
    unsetenv("FREEKICK_WINDOW");
}

TEST(GameSettings, AutoplayComesFromTheFlagOrTheEnvironmentWithItsSeed) {
    std::string error;
    EXPECT_FALSE(GameSettings::Parse({}, &error, nullptr)->autoplay);
    auto s = GameSettings::Parse({"--autoplay", "--autoplay-seed", "42"}, &error, nullptr);
    ASSERT_TRUE(s.has_value()) << error;
    EXPECT_TRUE(s->autoplay);
    EXPECT_EQ(s->autoplaySeed, 42u);
    // The flag and its seed have a variable each. The seed 9 differs from the 42 parsed above, so
    // a value carried over from the first parse would show.
    setenv("FREEKICK_AUTOPLAY", "1", 1);
    setenv("FREEKICK_AUTOPLAY_SEED", "9", 1);
    s = GameSettings::Parse({}, &error, nullptr);
    // Removed before the ASSERT below, which leaves the test at once when it fails and would
    // otherwise keep both variables set for the tests that follow.
    unsetenv("FREEKICK_AUTOPLAY");
    unsetenv("FREEKICK_AUTOPLAY_SEED");
    ASSERT_TRUE(s.has_value()) << error;
    EXPECT_TRUE(s->autoplay);
    EXPECT_EQ(s->autoplaySeed, 9u);
}

// The screen audit, from its flag, its allow-list (which turns it on) or the environment; listed in the help.
TEST(GameSettingsTest, TheScreenAudit) {
    std::string error;
    EXPECT_FALSE(GameSettings::Parse({}, &error, nullptr)->screenAudit);
    EXPECT_TRUE(GameSettings::Parse({"--screen-audit"}, &error, nullptr)->screenAudit);
    auto s = GameSettings::Parse({"--screen-audit-allow", "tests/eye/allow-list.txt"}, &error, nullptr);
    ASSERT_TRUE(s.has_value()) << error;
    EXPECT_TRUE(s->screenAudit);
    EXPECT_EQ(s->screenAuditAllowList, "tests/eye/allow-list.txt");
    // The allow-list option needs its file name; without one the whole parse is refused, and the
    // audit is not just switched on without a list.
    EXPECT_FALSE(GameSettings::Parse({"--screen-audit-allow"}, &error, nullptr).has_value());
    setenv("FREEKICK_SCREEN_AUDIT", "1", 1);
    EXPECT_TRUE(GameSettings::Parse({}, &error, nullptr)->screenAudit);
    unsetenv("FREEKICK_SCREEN_AUDIT");
    // The blank after "--screen-audit" matters: without it the search would also be satisfied by
    // the longer "--screen-audit-allow", and a missing help entry for the plain flag would go
    // unnoticed.
    for (const char* option : {"--screen-audit ", "--screen-audit-allow FILE"})
        EXPECT_NE(GameSettings::HelpText().find(option), std::string::npos) << option;
}

TEST(GameSettingsTest, TheRewardedAdsAndThePushAndAdsIds) {
    std::string error;
    auto s = GameSettings::Parse({"--ads", "fail", "--ads-app-key", "k1b2c3d4e", "--push-app-id", "p-id"},
                                 &error, nullptr);
    ASSERT_TRUE(s.has_value()) << error;
    // The words on the command line map to modes with other names: "fail" gives FailShow, "none"
    // gives NoFill, and "dummy" or no option at all gives Dummy.
    EXPECT_EQ(s->kits.ads, KitSettings::AdsMode::FailShow);
    EXPECT_EQ(s->kits.adsAppKey, "k1b2c3d4e");
    EXPECT_EQ(s->kits.pushAppId, "p-id");
    EXPECT_EQ(GameSettings::Parse({"--ads", "none"}, &error, nullptr)->kits.ads,
              KitSettings::AdsMode::NoFill);
    EXPECT_EQ(GameSettings::Parse({}, &error, nullptr)->kits.ads, KitSettings::AdsMode::Dummy);
    EXPECT_TRUE(GameSettings::Parse({}, &error, nullptr)->kits.pushAppId.empty())
        << "no push service by default";
    setenv("FREEKICK_ADS", "none", 1);
    EXPECT_EQ(GameSettings::Parse({}, &error, nullptr)->kits.ads, KitSettings::AdsMode::NoFill);
    // Dummy is also the default, but the variable still says "none", so this passes only if the
    // argument is applied over the variable.
    EXPECT_EQ(GameSettings::Parse({"--ads", "dummy"}, &error, nullptr)->kits.ads,
              KitSettings::AdsMode::Dummy);
    unsetenv("FREEKICK_ADS");
}

TEST(GameSettingsTest, TheAnalyticsServicesIdsKeysAndAddresses) {
    const std::string appId = "3b2c1d0e-9f8a-4b7c-8d6e-5f4a3b2c1d0e";
    // A complete set of the three options that belong together. The host carries a port, which is
    // allowed, and the key ends in Base64 padding. It serves as the first table row and is parsed
    // again below to read the fields.
    const std::vector<std::string> api = {"--analytics-api-host",   "events.example.test:8443",
                                          "--analytics-api-app-id", appId,
                                          "--analytics-api-key",    "a2V5Lw=="};
    // The host option takes a bare host with an optional port, so a scheme or a path is refused.
    // The key with a line break must fail the Base64 check. A malformed app id or key given alone
    // is reported for its format, not for the missing host.
    const std::vector<Case> cases = {
        {api, true, ""},
        {{"--analytics-api-host", "events.example.test"}, false, "needs --analytics-api-app-id"},
        {{"--analytics-api-host", "https://events.example.test", "--analytics-api-app-id", appId,
          "--analytics-api-key", "a2V5"},
         false,
         "host name"},
        {{"--analytics-api-host", "events.example.test/path", "--analytics-api-app-id", appId,
          "--analytics-api-key", "a2V5"},
         false,
         "host name"},
        {{"--analytics-api-app-id", "not-a-guid"}, false, "GUID"},
        {{"--analytics-api-key", "key\r\nX-Injected: 1"}, false, "Base64"},
        {{"--event-stream-write-key", "2hGkT0pQmW8vXz3bN5cY7dLsA1e"}, true, ""},
        {{"--event-stream-write-key", "key with blanks"}, false, "letters and digits"},
        {{"--event-stream-data-plane-url", "http://data.example.test"}, false, "https://"},
        {{"--analytics-collector-url", "https://collect.example.test/batch", "--analytics-app-id", "1:app"},
         true,
         ""},
        {{"--analytics-collector-url", "ftp://collect.example.test"}, false, "https://"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto settings = GameSettings::Parse(c.args, &error, nullptr);
        // The label reads two arguments, so every row in this table needs at least two.
        EXPECT_EQ(settings.has_value(), c.ok) << c.args[0] << " " << c.args[1];
        if (!c.ok) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }

    std::string error;
    auto s = GameSettings::Parse(api, &error, nullptr);
    ASSERT_TRUE(s.has_value()) << error;
    // The port stays part of the host text; it is not split off into a field of its own.
    EXPECT_EQ(s->kits.analyticsApiHost, "events.example.test:8443");
    EXPECT_EQ(s->kits.analyticsApiAppId, appId);
    EXPECT_EQ(s->kits.analyticsApiKey, "a2V5Lw==");
    // The value keeps to letters and digits, the form the table above demands of the same key on
    // the command line.
    setenv("FREEKICK_EVENT_STREAM_WRITE_KEY", "FromTheEnvironment1", 1);
    EXPECT_EQ(GameSettings::Parse({}, &error, nullptr)->kits.eventStreamWriteKey, "FromTheEnvironment1");
    unsetenv("FREEKICK_EVENT_STREAM_WRITE_KEY");
}
