/*
 * Checks the static Device interface: locale parsing, settable identity values, the clipboard,
 * launching outside programs, and pause and low-memory listeners. Device keeps its state
 * process-wide, so the fixture clears the locale variables and resets Device around each test.
 * Launch tests install a shell script that writes its arguments to a file, wait for openers to
 * finish, then read that file or check that it is absent.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "support/TempFolder.h"

using engine::Device;
using test_support::ReadFile;
using test_support::TempFolder;
using test_support::WriteRaw;

namespace {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An optional keeps a variable that was unset apart from one set to an empty string, so
        // TearDown can restore either state exactly.
        for (const char* name : kLocaleVariables) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        Device::ResetForTesting();
    }
    void TearDown() override {
        // Waiting comes before the reset so that no launched program is still running when the
        // state is cleared.
        Device::WaitForURLOpeners();
        Device::ResetForTesting();
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }

    static constexpr const char* kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace

TEST_F(DeviceTest, LanguageAndRegionComeFromTheLocale) {
    struct Case {
        const char* lang;
        const char* language;
        const char* region;
    };
    // The language is the part before the underscore, lower-cased, and must have two letters; the
    // region follows it, upper-cased. Each falls back alone: fil_PH gives en but keeps PH, while
    // es_419 keeps es but gets US. Text after the dot is encoding, so the _GB in x.UTF-8_GB is not
    // a region.
    const Case cases[] = {
        {"en_US.UTF-8", "en", "US"},
        {"de_DE@euro", "de", "DE"},
        {"pt_BR", "pt", "BR"},
        {"fr", "fr", "US"},
        {"FR_ca.utf8", "fr", "CA"},
        {"C.UTF-8", "en", "US"},
        {"POSIX", "en", "US"},
        {"C", "en", "US"},
        {"es_419.UTF-8", "es", "US"},
        {"fil_PH", "en", "PH"},
        {"ja_JP.eucJP", "ja", "JP"},
        {"x.UTF-8_GB", "en", "US"},
        {"", "en", "US"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(Device::SystemLanguage(), c.language);
        EXPECT_EQ(Device::Region(), c.region);
    }
}

// LC_ALL beats LC_MESSAGES, which beats LANG. Emptying LC_ALL therefore drops back to fr from
// LC_MESSAGES, not to de from LANG.
TEST_F(DeviceTest, LocaleVariablesTakeThePosixOrder) {
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Device::SystemLanguage(), "fr");
    setenv("LC_ALL", "it_IT.UTF-8", 1);
    EXPECT_EQ(Device::SystemLanguage(), "it");
    EXPECT_EQ(Device::Region(), "IT");
    setenv("LC_ALL", "", 1);  // empty counts as unset
    EXPECT_EQ(Device::SystemLanguage(), "fr");
}

TEST_F(DeviceTest, SettingsOverrideTheEnvironment) {
    setenv("LANG", "de_DE.UTF-8", 1);
    Device::SetSystemLanguage("es");
    Device::SetRegion("MX");
    EXPECT_EQ(Device::SystemLanguage(), "es");
    EXPECT_EQ(Device::Region(), "MX");
    Device::SetSystemLanguage("");
    EXPECT_EQ(Device::SystemLanguage(), "de");
}

TEST_F(DeviceTest, HeadlessDefaults) {
    EXPECT_EQ(Device::DeviceModel(), "Linux PC");
    EXPECT_EQ(Device::GraphicsDeviceName(), "Null Device");
    EXPECT_EQ(Device::AppVersion(), "1.0.0");
    EXPECT_EQ(Device::PlatformName(), "Linux");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the rest of the string may vary by machine.
    EXPECT_EQ(Device::OperatingSystem().rfind("Linux", 0), 0u);
    EXPECT_FALSE(Device::PlatformDeviceId().has_value());
    EXPECT_GT(Device::ScreenWidth(), 0);
    EXPECT_GT(Device::ScreenHeight(), 0);

    Device::SetGraphicsDeviceName("OpenGL 4.6");
    Device::SetAppVersion("2.3.1");
    Device::SetScreenSize(800, 600);
    Device::SetDeviceModel("Test Rig");
    EXPECT_EQ(Device::GraphicsDeviceName(), "OpenGL 4.6");
    EXPECT_EQ(Device::AppVersion(), "2.3.1");
    EXPECT_EQ(Device::ScreenWidth(), 800);
    EXPECT_EQ(Device::ScreenHeight(), 600);
    EXPECT_EQ(Device::DeviceModel(), "Test Rig");
}

TEST_F(DeviceTest, ClipboardHoldsText) {
    EXPECT_EQ(Device::ClipboardText(), "");
    Device::SetClipboardText("PLAYER-1234");
    EXPECT_EQ(Device::ClipboardText(), "PLAYER-1234");
}

namespace {

// An opener stand-in that records its arguments, one per line, after their count.
std::string MakeRecorder(const TempFolder& dir) {
    const std::string script = dir / "opener.sh";
    // The script creates args.txt as soon as it runs, so the file's absence shows that nothing was
    // launched. The leading count exposes an argument that was split at a space: "b c" must count
    // as 1, not 2.
    WriteRaw(script, "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"" +
                         (dir / "args.txt") + "\"\n");
    chmod(script.c_str(), 0755);
    return script;
}

}  // namespace

TEST_F(DeviceTest, OpenURLOnlyRecordsByDefault) {
    TempFolder dir;
    Device::SetURLOpenerProgram(MakeRecorder(dir));
    Device::OpenURL("https://example.test/store/apps/details?id=game");
    Device::WaitForURLOpeners();
    EXPECT_EQ(Device::LastOpenedURL(), "https://example.test/store/apps/details?id=game");
    EXPECT_FALSE(std::filesystem::exists(dir / "args.txt"));
}

TEST_F(DeviceTest, OpenURLPassesTheAddressAsOneArgumentWithoutAShell) {
    TempFolder dir;
    Device::SetURLOpenerProgram(MakeRecorder(dir));
    Device::SetOpenURLLaunchAllowed(true);
    // A shell would split this at the space and run touch and id. The count of 1 and the unchanged
    // text show that the address went through whole.
    const std::string url = "https://example.test/a b?x=1;touch " + (dir / "pwned") + "&y=$(id)`id`'\"|>";
    Device::OpenURL(url);
    Device::WaitForURLOpeners();
    EXPECT_EQ(ReadFile(dir / "args.txt"), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST_F(DeviceTest, OpenURLRefusesAddressesThatAreNotWebPages) {
    TempFolder dir;
    Device::SetURLOpenerProgram(MakeRecorder(dir));
    Device::SetOpenURLLaunchAllowed(true);
    engine::LogCapture log;
    // In turn: a local file, text that would read as an option, a script scheme, a line break
    // inside the address, and a web scheme without a host. Refused addresses are still stored as
    // the last opened one.
    for (const char* url :
         {"file:///etc/passwd", "--help", "javascript:alert(1)", "https://x.test/\nline", "https://"}) {
        SCOPED_TRACE(url);
        Device::OpenURL(url);
        Device::WaitForURLOpeners();
        EXPECT_EQ(Device::LastOpenedURL(), url);
        EXPECT_FALSE(std::filesystem::exists(dir / "args.txt"));
    }
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 5);
    // Schemes are matched without regard to case, and mail addresses are allowed beside web pages.
    Device::OpenURL("MAILTO:support@example.test");
    Device::WaitForURLOpeners();
    EXPECT_EQ(ReadFile(dir / "args.txt"), "1\nMAILTO:support@example.test\n");
}

TEST_F(DeviceTest, LaunchProgramFollowsTheOpenersRuleAndPassesArgumentsAsTheyAre) {
    TempFolder dir;
    const std::string program = MakeRecorder(dir);
    EXPECT_FALSE(Device::LaunchProgram(program, {"a"})) << "not allowed by default";
    Device::WaitForURLOpeners();
    EXPECT_FALSE(std::filesystem::exists(dir / "args.txt"));
    Device::SetOpenURLLaunchAllowed(true);
    EXPECT_TRUE(Device::LaunchProgram(program, {"--", "two words", "$(id) `id` ;|&"}));
    Device::WaitForURLOpeners();
    EXPECT_EQ(ReadFile(dir / "args.txt"), "3\n--\ntwo words\n$(id) `id` ;|&\n");
    // An empty program name is refused even though launching is now allowed.
    EXPECT_FALSE(Device::LaunchProgram("", {}));
}

TEST_F(DeviceTest, AMissingOpenerIsLoggedNotFatal) {
    Device::SetURLOpenerProgram("/nonexistent/opener");
    Device::SetOpenURLLaunchAllowed(true);
    engine::LogCapture log;
    Device::OpenURL("https://example.test/");
    Device::WaitForURLOpeners();
    EXPECT_EQ(Device::LastOpenedURL(), "https://example.test/");
    EXPECT_TRUE(log.Contains("cannot start"));
}

TEST_F(DeviceTest, PauseListenersHearPauseAndResumeUntilTheirTokenGoes) {
    std::vector<std::string> heard;
    {
        // Tokens own the registrations: leaving this block destroys them, so the two raises below
        // reach no listener.
        auto token =
            Device::AddPauseListener([&](bool paused) { heard.push_back(paused ? "pause" : "resume"); });
        auto memory = Device::AddLowMemoryListener([&] { heard.push_back("memory"); });
        Device::RaisePause(true);
        Device::RaisePause(false);
        Device::RaiseLowMemory();
    }
    Device::RaisePause(true);
    Device::RaiseLowMemory();
    EXPECT_EQ(heard, (std::vector<std::string>{"pause", "resume", "memory"}));
}

TEST_F(DeviceTest, TokensCanBeRemovedEarlyAndMoved) {
    int calls = 0;
    auto token = Device::AddLowMemoryListener([&] { ++calls; });
    // The move hands over the registration, leaving the old token inactive. The first raise is
    // counted through moved, the second comes after Remove, so calls stays at 1.
    Device::ListenerToken moved = std::move(token);
    EXPECT_FALSE(token.Active());
    Device::RaiseLowMemory();
    moved.Remove();
    EXPECT_FALSE(moved.Active());
    Device::RaiseLowMemory();
    EXPECT_EQ(calls, 1);
}

TEST_F(DeviceTest, ListenersChangedDuringARaise) {
    std::vector<int> order;
    Device::ListenerToken second;
    Device::ListenerToken added;
    auto first = Device::AddPauseListener([&](bool) {
        order.push_back(1);
        second.Remove();  // removed before its turn: not called
        // The Active check keeps the second raise from registering another listener. That raise
        // calls 1 and then 3, which appended to the earlier 1 gives 1, 1, 3.
        if (!added.Active()) added = Device::AddPauseListener([&](bool) { order.push_back(3); });
    });
    second = Device::AddPauseListener([&](bool) { order.push_back(2); });
    Device::RaisePause(true);
    EXPECT_EQ(order, (std::vector<int>{1}));  // the one added during the raise waits for the next
    Device::RaisePause(false);
    EXPECT_EQ(order, (std::vector<int>{1, 1, 3}));
}

TEST_F(DeviceTest, AThrowingListenerDoesNotStopTheOthers) {
    engine::LogCapture log;
    int calls = 0;
    // The throwing listener is registered first, so the count of 1 shows that the raise went on
    // past the exception, whose text must reach the log.
    auto bad = Device::AddLowMemoryListener([] { throw std::runtime_error("listener bug"); });
    auto good = Device::AddLowMemoryListener([&] { ++calls; });
    Device::RaiseLowMemory();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("listener bug"));
}
