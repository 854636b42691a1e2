/*
 * Checks how PlayerPreferencesManager fills the preferences store at start-up and how its flags
 * behave afterwards. The fixture listens to the sound and music events before a manager exists,
 * and each event also records whether a later key was already stored, which exposes the order of
 * the writes. Tests prepare the store, call Create() to run the start-up, then read the keys back,
 * in some cases after Relaunch() has reloaded them from the file. An install counts as fresh when
 * "first_run" is absent.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PrefsTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "frame/spine/GlobalCallbacks.h"

using engine::GameObject;
using engine::Preferences;
using prefs_test::PrefsFolder;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The order matters: the fresh-install test pairs these keys by index with its list of expected
// values.
const char* const kFirstRunKeys[] = {"first_run",  "ppKey_soundOn", "ppKey_musicOn", "first_freebag",
                                     "notif_bags", "notif_tours",   "metric_system"};

class PlayerPreferencesManagerTest : public ::testing::Test {
protected:
    // Registering here, before a test calls Create(), is what lets the start-up events be caught.
    // The callbacks are keyed by this and write to a member, so they must not be raised once the
    // fixture is gone; PrefsFolder unregisters them when it is destroyed.
    void SetUp() override {
        GlobalCallbacks::SoundSettingChanged.Register(
            GenericVoidDelegate<bool>::Callback::Keyed(this, [this](bool on) {
                // What the store held when the event came tells the order of the writes.
                events.push_back(std::string("sound:") + (on ? "1" : "0") +
                                 " music-key:" + (Preferences::HasKey("ppKey_musicOn") ? "yes" : "no"));
            }));
        GlobalCallbacks::MusicSettingChanged.Register(
            GenericVoidDelegate<bool>::Callback::Keyed(this, [this](bool on) {
                // "first_freebag" is the key written after the music key at start-up, so "no"
                // means the event came before that write.
                events.push_back(std::string("music:") + (on ? "1" : "0") +
                                 " freebag-key:" + (Preferences::HasKey("first_freebag") ? "yes" : "no"));
            }));
    }

    PlayerPreferencesManager* Create() {
        return GameObject::Create("prefs")->AddComponent<PlayerPreferencesManager>();
    }

    // Members are destroyed in reverse order, so the preferences file and folder are still there
    // while the harness shuts down.
    PrefsFolder folder;  // declared first: the harness goes first at teardown
    engine::testing::Harness harness;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(PlayerPreferencesManagerTest, AFreshInstallWritesTheSevenDefaultsOnceAndSavesThem) {
    PlayerPreferencesManager* prefs = Create();
    ASSERT_EQ(PlayerPreferencesManager::instance(), prefs);

    // Each event is raised right after its own write: sound before the music key exists, music
    // before the free bag key does.
    EXPECT_EQ(events, (std::vector<std::string>{"sound:1 music-key:no", "music:1 freebag-key:no"}));
    const int expected[] = {1, 1, 1, 0, 0, 0, 1};
    // Read back from the file: the defaults must survive a crash before any later save.
    PrefsFolder::Relaunch();
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(kFirstRunKeys[i]);
        ASSERT_TRUE(Preferences::HasKey(kFirstRunKeys[i]));
        // The fallback of -1 is no valid flag, so a value that cannot be read is not mistaken for
        // a stored 0.
        EXPECT_EQ(Preferences::GetInt(kFirstRunKeys[i], -1), expected[i]);
    }
    // This key is not one of the defaults and stays absent until its setter is called.
    EXPECT_FALSE(Preferences::HasKey("pn_first_run"));
    EXPECT_TRUE(prefs->FirstRun());
    EXPECT_TRUE(prefs->SoundOn());
    EXPECT_TRUE(prefs->MusicOn());
    EXPECT_FALSE(prefs->FirstFreebagClaimed());
    EXPECT_FALSE(prefs->BagNotificationsOn());
    EXPECT_FALSE(prefs->TournamentsNotificationsOn());
    EXPECT_TRUE(prefs->MetricSystemOn());
}

TEST_F(PlayerPreferencesManagerTest, AnOlderInstallWithoutTheUnitsKeyGetsOnlyThatKey) {
    // With "first_run" present the install is not fresh, so only the missing units key is added
    // and the sound setting of 0 survives.
    Preferences::SetInt("first_run", 1);
    Preferences::SetInt("ppKey_soundOn", 0);
    Create();
    EXPECT_TRUE(events.empty());
    PrefsFolder::Relaunch();
    EXPECT_EQ(Preferences::GetInt("metric_system", -1), 1);
    EXPECT_EQ(Preferences::GetInt("ppKey_soundOn", -1), 0);
    for (const char* key : {"ppKey_musicOn", "first_freebag", "notif_bags", "notif_tours", "pn_first_run"})
        EXPECT_FALSE(Preferences::HasKey(key)) << key;
}

TEST_F(PlayerPreferencesManagerTest, ASettledInstallIsLeftAlone) {
    Preferences::SetInt("first_run", 1);
    // The stored 0 differs from the default of 1, so an overwrite at start-up would show.
    Preferences::SetInt("metric_system", 0);
    PlayerPreferencesManager* prefs = Create();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(prefs->MetricSystemOn());
    EXPECT_FALSE(Preferences::HasKey("ppKey_soundOn"));
}

TEST_F(PlayerPreferencesManagerTest, AFlagIsTrueOnlyForAStoredOne) {
    PlayerPreferencesManager* prefs = Create();
    // A flag is on only when the stored integer is exactly 1. Other values such as 2 or -1 read as
    // off, and so does a key that was never written.
    Preferences::SetInt("ppKey_soundOn", 2);
    EXPECT_FALSE(prefs->SoundOn());
    Preferences::SetInt("ppKey_soundOn", -1);
    EXPECT_FALSE(prefs->SoundOn());
    Preferences::SetString("notif_bags", "1");  // a string under a flag's key is not the integer 1
    EXPECT_FALSE(prefs->BagNotificationsOn());
    EXPECT_FALSE(PlayerPreferencesManager::GetBoolKey("ftue_gameplay_finished"));

    PlayerPreferencesManager::SetBoolKey("ftue_gameplay_finished", true);
    EXPECT_EQ(Preferences::GetInt("ftue_gameplay_finished", -1), 1);
    PlayerPreferencesManager::SetBoolKey("ftue_gameplay_finished", false);
    EXPECT_EQ(Preferences::GetInt("ftue_gameplay_finished", -1), 0);
}

TEST_F(PlayerPreferencesManagerTest, OnlySoundAndMusicWritesRaiseEvents) {
    PlayerPreferencesManager* prefs = Create();
    // Drops the two events raised by the start-up, so that only those from the setters are
    // counted.
    events.clear();
    prefs->SetSoundOn(false);
    prefs->SetMusicOn(false);
    prefs->SetMetricSystemOn(false);
    prefs->SetBagNotificationsOn(true);
    prefs->SetTournamentsNotificationsOn(true);
    prefs->SetFirstFreebagClaimed(true);
    prefs->SetFirstRunPnPermissionRequested(true);
    // Both keys say "yes" this time because the start-up has already stored all the defaults.
    EXPECT_EQ(events, (std::vector<std::string>{"sound:0 music-key:yes", "music:0 freebag-key:yes"}));
    EXPECT_FALSE(prefs->SoundOn());
    EXPECT_FALSE(prefs->MusicOn());
    EXPECT_FALSE(prefs->MetricSystemOn());
    EXPECT_TRUE(prefs->BagNotificationsOn());
    EXPECT_TRUE(prefs->TournamentsNotificationsOn());
    EXPECT_TRUE(prefs->FirstFreebagClaimed());
    EXPECT_EQ(Preferences::GetInt("pn_first_run", -1), 1);
}

TEST_F(PlayerPreferencesManagerTest, TheDrawnLineCannotBeSwitchedOff) {
    PlayerPreferencesManager* prefs = Create();
    // Saving first brings the file up to date, so a later difference can only come from the
    // setter.
    ASSERT_TRUE(Preferences::Save());
    const std::string before = ReadFile(folder.File());
    prefs->SetDrawInputLine(false);
    EXPECT_TRUE(prefs->DrawInputLine());
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(ReadFile(folder.File()), before) << "the option stored something";
}

TEST_F(PlayerPreferencesManagerTest, ADuplicateManagerWritesNothing) {
    Create();
    Preferences::SetInt("ppKey_soundOn", 0);
    // Without this key the store looks like a fresh install. If the second manager ran the
    // start-up, it would write the key again, turn sound back on and raise events.
    Preferences::DeleteKey("first_run");
    events.clear();
    Create();
    // One frame gives work that the duplicate might put off until later a chance to show itself.
    harness.Step();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(Preferences::HasKey("first_run"));
}
