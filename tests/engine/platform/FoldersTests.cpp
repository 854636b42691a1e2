/*
 * Checks how the data and cache folders are chosen: a path set by the program first, then the XDG
 * variable, then a folder under HOME. Paths derived from the environment get freekick appended,
 * while set paths are used as given apart from a trailing slash. SetUp saves the variables but
 * does not clear them, so each test sets or unsets the ones it depends on.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/Folders.h"

namespace {

// Saves the variables the folders read and puts them back afterwards.
class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
        // Set paths are process-wide and would otherwise carry over into the next test.
        engine::Platform::SetPersistentDataPath("");
        engine::Platform::SetTemporaryCachePath("");
    }

    static constexpr const char* kNames[] = {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace

TEST_F(FoldersTest, FollowTheXdgVariables) {
    setenv("XDG_DATA_HOME", "/data/home", 1);
    // The trailing slash must not produce a double one before freekick.
    setenv("XDG_CACHE_HOME", "/cache/home/", 1);
    EXPECT_EQ(engine::Platform::PersistentDataPath(), "/data/home/freekick");
    EXPECT_EQ(engine::Platform::TemporaryCachePath(), "/cache/home/freekick");
}

TEST_F(FoldersTest, FallBackToTheHomeFolder) {
    setenv("HOME", "/home/player", 1);
    unsetenv("XDG_DATA_HOME");
    // XDG paths must be absolute, so this value is skipped and .cache under HOME is used.
    setenv("XDG_CACHE_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(engine::Platform::PersistentDataPath(), "/home/player/.local/share/freekick");
    EXPECT_EQ(engine::Platform::TemporaryCachePath(), "/home/player/.cache/freekick");
}

TEST_F(FoldersTest, SettingsWinAndAnEmptySettingRestoresTheDefault) {
    setenv("XDG_DATA_HOME", "/data/home", 1);
    engine::Platform::SetPersistentDataPath("/srv/game/data/");
    engine::Platform::SetTemporaryCachePath("/srv/game/cache");
    EXPECT_EQ(engine::Platform::PersistentDataPath(), "/srv/game/data");
    EXPECT_EQ(engine::Platform::TemporaryCachePath(), "/srv/game/cache");
    engine::Platform::SetPersistentDataPath("");
    EXPECT_EQ(engine::Platform::PersistentDataPath(), "/data/home/freekick");
}
