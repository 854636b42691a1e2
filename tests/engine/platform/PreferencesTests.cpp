/*
 * Checks a key-value store that keeps int, float and string values in one JSON file. Setters
 * change memory, Save writes the file, and Relaunch discards memory so that later getters read
 * from disk; round-trip tests therefore follow the order set, Save, Relaunch, get. The file is
 * loaded at first access, and a damaged one is moved to a .bad name and treated as empty. The
 * store is process-wide, so the fixture points it at a temporary folder for each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "support/TempFolder.h"

using engine::Preferences;
using test_support::ReadFile;
using test_support::TempFolder;
using test_support::WriteRaw;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { Preferences::SetFilePathForTesting(File()); }
    void TearDown() override { Preferences::SetFilePathForTesting(""); }

    std::string File() const { return dir_ / "prefs.json"; }

    // What a new launch would see: everything read back from the file.
    static void Relaunch() { Preferences::ReloadForTesting(); }

    TempFolder dir_;
};

// Lets floats be compared by their bits, because == treats -0.0f and 0.0f as equal and would miss
// a lost sign.
std::uint32_t Bits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

}  // namespace

TEST_F(PreferencesTest, ValuesSurviveARelaunch) {
    Preferences::SetInt("first_run", 1);
    Preferences::SetInt("performance_option", 30);
    Preferences::SetInt("min", std::numeric_limits<std::int32_t>::min());
    Preferences::SetInt("max", std::numeric_limits<std::int32_t>::max());
    Preferences::SetString("preferredLocale", "pt");
    Preferences::SetString("notificationDotsPPKey", "[\"shop\",\"bags\"]");
    ASSERT_TRUE(Preferences::Save());
    EXPECT_TRUE(engine::Files::Exists(File()));

    Relaunch();
    EXPECT_EQ(Preferences::GetInt("first_run"), 1);
    EXPECT_EQ(Preferences::GetInt("performance_option"), 30);
    EXPECT_EQ(Preferences::GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Preferences::GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Preferences::GetString("preferredLocale"), "pt");
    EXPECT_EQ(Preferences::GetString("notificationDotsPPKey"), "[\"shop\",\"bags\"]");
}

TEST_F(PreferencesTest, FloatsComeBackBitForBit) {
    // Covers values without a short decimal form, the smallest subnormal, and both infinities,
    // which JSON numbers cannot express, so the store needs its own form for them.
    const float values[] = {0.1f,
                            -0.0f,
                            1.0f / 3.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            -123456.789f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (std::size_t i = 0; i < std::size(values); ++i)
        Preferences::SetFloat("f" + std::to_string(i), values[i]);
    // NaN is checked by kind, not by bits. The default of 1.0f in the later read makes a lost key
    // fail the test.
    Preferences::SetFloat("nan", std::nanf(""));
    ASSERT_TRUE(Preferences::Save());
    Relaunch();
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(Bits(Preferences::GetFloat("f" + std::to_string(i))), Bits(values[i])) << i;
    EXPECT_TRUE(std::isnan(Preferences::GetFloat("nan", 1.0f)));
}

TEST_F(PreferencesTest, KeysAndValuesAreArbitraryText) {
    const std::string awkward[] = {"",
                                   "quote \" and backslash \\",
                                   "line\nbreak\ttab\rreturn",
                                   std::string("nul\0inside", 10),
                                   "\x01\x1f\x7f",
                                   "caf\xc3\xa9 \xe2\x9a\xbd \xf0\x9f\x98\x80",
                                   "{\"ints\": {}}",
                                   "/../../etc"};
    for (std::size_t i = 0; i < std::size(awkward); ++i) {
        // Each text is the key for the next one, and the last wraps round to the first: the empty
        // key holds the quote text, and /../../etc holds the empty string. So every text is tried
        // both as key and as value.
        Preferences::SetString(awkward[i], awkward[(i + 1) % std::size(awkward)]);
    }
    ASSERT_TRUE(Preferences::Save());
    Relaunch();
    for (std::size_t i = 0; i < std::size(awkward); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Preferences::HasKey(awkward[i]));
        // The default "missing" tells a stored empty string from a lost key.
        EXPECT_EQ(Preferences::GetString(awkward[i], "missing"), awkward[(i + 1) % std::size(awkward)]);
    }
}

TEST_F(PreferencesTest, AKeyHoldsOneTypeAndTheWrongTypeReadsAsTheDefault) {
    Preferences::SetInt("k", 5);
    EXPECT_EQ(Preferences::GetString("k", "default"), "default");
    EXPECT_EQ(Preferences::GetFloat("k", 2.5f), 2.5f);
    // Setting a key under another type removes the earlier value, so the int 5 is gone and the
    // default -1 comes back.
    Preferences::SetString("k", "text");
    EXPECT_EQ(Preferences::GetInt("k", -1), -1);
    EXPECT_EQ(Preferences::GetString("k"), "text");
    Preferences::SetFloat("k", 0.75f);
    ASSERT_TRUE(Preferences::Save());
    Relaunch();
    EXPECT_EQ(Preferences::GetFloat("k"), 0.75f);
    EXPECT_EQ(Preferences::GetInt("k", 9), 9);
    EXPECT_EQ(Preferences::GetString("k", "d"), "d");
    EXPECT_EQ(ReadFile(File()).find("text"), std::string::npos);  // the replaced value is gone from the file
}

TEST_F(PreferencesTest, MissingKeysGiveTheDefault) {
    EXPECT_FALSE(Preferences::HasKey("TOS"));
    EXPECT_EQ(Preferences::GetInt("TOS"), 0);
    EXPECT_EQ(Preferences::GetInt("TOS", 7), 7);
    EXPECT_EQ(Preferences::GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(Preferences::GetString("preferredLocale"), "");
}

TEST_F(PreferencesTest, DeletionsAreSavedToo) {
    Preferences::SetInt("a", 1);
    Preferences::SetInt("b", 2);
    ASSERT_TRUE(Preferences::Save());
    Preferences::DeleteKey("a");
    Preferences::DeleteKey("never-there");
    ASSERT_TRUE(Preferences::Save());
    Relaunch();
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_EQ(Preferences::GetInt("b"), 2);
    Preferences::DeleteAll();
    ASSERT_TRUE(Preferences::Save());
    Relaunch();
    EXPECT_FALSE(Preferences::HasKey("b"));
}

TEST_F(PreferencesTest, UnsavedChangesAreNotOnDisk) {
    Preferences::SetInt("a", 1);
    ASSERT_TRUE(Preferences::Save());
    Preferences::SetInt("a", 2);
    Relaunch();  // as after a crash
    EXPECT_EQ(Preferences::GetInt("a"), 1);
}

TEST_F(PreferencesTest, MissingFileIsAnEmptyStoreWithoutComplaint) {
    engine::LogCapture log;
    EXPECT_FALSE(Preferences::HasKey("first_run"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_FALSE(engine::Files::Exists(File()));
}

TEST_F(PreferencesTest, ReadsHandWrittenJson) {
    // SetUp has already set the path, so this works because the file is read at the first getter.
    // Sections may come in any order with free spacing. The escapes d83d and de00 join to one
    // four-byte character, 1.5e2 reads as 150, and the stored 0 of b must win over the default 3.
    WriteRaw(File(),
             " {\"strings\" : {\"s\": \"\\u00e9\\ud83d\\ude00\\/\\\"\"} ,\n\"ints\":{\"a\":-5, \"b\": 0},"
             "\"floats\":{\"f\":1.5e2, \"g\": -0.25}}\n");
    EXPECT_EQ(Preferences::GetString("s"), "\xc3\xa9\xf0\x9f\x98\x80/\"");
    EXPECT_EQ(Preferences::GetInt("a"), -5);
    EXPECT_EQ(Preferences::GetInt("b", 3), 0);
    EXPECT_EQ(Preferences::GetFloat("f"), 150.0f);
    EXPECT_EQ(Preferences::GetFloat("g"), -0.25f);
}

TEST_F(PreferencesTest, DamagedFilesAreSetAsideAndReadAsEmpty) {
    // These break strict JSON or the store's own rules. 2147483648 is one above the int32 maximum,
    // 1e999 overflows a float, and ud800 is half a surrogate pair. A key may appear once across
    // all sections, a section once, and unknown sections are refused. The last entry is 16 valid
    // characters plus a NUL, kept by the length 17.
    const std::string damaged[] = {
        "",
        "{",
        "not json at all",
        "{\"ints\":{\"a\":1}",
        "{\"ints\":{\"a\":1.5}}",
        "{\"ints\":{\"a\":2147483648}}",
        "{\"ints\":{\"a\":01}}",
        "{\"ints\":{\"a\":\"1\"}}",
        "{\"floats\":{\"a\":1e999}}",
        "{\"floats\":{\"a\":.5}}",
        "{\"strings\":{\"a\":5}}",
        "{\"strings\":{\"a\":\"\\ud800\"}}",
        "{\"strings\":{\"a\":\"raw\nnewline\"}}",
        "{\"strings\":{\"a\":\"\\x41\"}}",
        "{\"ints\":{\"a\":1},\"strings\":{\"a\":\"twice\"}}",
        "{\"ints\":{\"a\":1,\"a\":2}}",
        "{\"ints\":{},\"ints\":{}}",
        "{\"bools\":{}}",
        "{\"ints\":{\"a\":1}} trailing",
        std::string("{\"ints\":{\"a\":1}}\0", 17),
    };
    for (const std::string& content : damaged) {
        SCOPED_TRACE(content);
        // The previous round's .bad file is removed, so the one compared below comes from this
        // round.
        std::filesystem::remove(File() + ".bad");
        WriteRaw(File(), content);
        Relaunch();
        // Capturing can start after Relaunch because the load, and with it the damage report,
        // waits for the HasKey call.
        engine::LogCapture log;
        EXPECT_FALSE(Preferences::HasKey("a"));
        EXPECT_EQ(Preferences::GetInt("a", -1), -1);
        EXPECT_TRUE(log.Contains("damaged"));
        EXPECT_FALSE(engine::Files::Exists(File()));
        EXPECT_EQ(ReadFile(File() + ".bad"), content);  // kept for a look, never overwritten by a save
    }
    // The store carries on: a save writes a good file that loads again.
    Preferences::SetInt("fresh", 1);
    ASSERT_TRUE(Preferences::Save());
    Relaunch();
    EXPECT_EQ(Preferences::GetInt("fresh"), 1);
}

TEST_F(PreferencesTest, ADamagedFileIsReplacedEvenWithoutChanges) {
    WriteRaw(File(), "garbage");
    EXPECT_FALSE(Preferences::HasKey("x"));
    // No value was set, yet this save must write, because setting the damaged file aside left no
    // file in place.
    ASSERT_TRUE(Preferences::Save());
    EXPECT_TRUE(engine::Files::Exists(File()));
    Relaunch();
    engine::LogCapture log;
    EXPECT_FALSE(Preferences::HasKey("x"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(PreferencesTest, AFailedSaveKeepsTheChangesPending) {
    const std::string blocked = dir_ / "blocker";
    WriteRaw(blocked, "a file where the folder should be");
    // A regular file sits where the parent folder should be, so the folder cannot be created and
    // Save fails.
    Preferences::SetFilePathForTesting(blocked + "/prefs.json");
    Preferences::SetInt("a", 42);
    {
        engine::LogCapture log;
        EXPECT_FALSE(Preferences::Save());
        EXPECT_TRUE(log.Contains("Preferences"));
    }
    std::filesystem::remove(blocked);
    // The value 42 is not set again; it is written because the failed save left it pending.
    ASSERT_TRUE(Preferences::Save());
    Relaunch();
    EXPECT_EQ(Preferences::GetInt("a"), 42);
}

TEST_F(PreferencesTest, SaveCreatesTheFolder) {
    Preferences::SetFilePathForTesting(dir_ / "new/folder/prefs.json");
    Preferences::SetString("k", "v");
    ASSERT_TRUE(Preferences::Save());
    Relaunch();
    EXPECT_EQ(Preferences::GetString("k"), "v");
}

TEST_F(PreferencesTest, SaveFromAWorkerWhileTheMainThreadWrites) {
    std::thread worker([] {
        for (int i = 0; i < 50; ++i) Preferences::Save();
    });
    for (int i = 0; i < 500; ++i) Preferences::SetInt("counter", i);
    worker.join();
    // The worker may have finished before 499 was set, so a last save is needed. It writes 499
    // only if no earlier save marked a newer value as already written.
    ASSERT_TRUE(Preferences::Save());
    Relaunch();
    EXPECT_EQ(Preferences::GetInt("counter"), 499);
}
