#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameSettings.h"

namespace {

struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string errorPart;
};

}  // namespace

TEST(GameSettingsTest, ArgumentTable) {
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
    };
    for (const Case& c : cases) {
        std::string error;
        bool help = false;
        auto settings = GameSettings::Parse(c.args, &error, &help);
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
    EXPECT_EQ(s->targetFps, 0.0);
    EXPECT_FALSE(help);
    ASSERT_TRUE(GameSettings::Parse({"--help"}, &error, &help).has_value());
    EXPECT_TRUE(help);
    EXPECT_NE(GameSettings::HelpText().find("--exit-on-menu"), std::string::npos);
}
