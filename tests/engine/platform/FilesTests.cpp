/*
 * Exercises Files against real folders: atomic writes, reads, deletes, listings and text decoding.
 * A write must either replace the target whole or leave the old content, with no temporary file
 * behind, which several tests check by listing the folder afterwards. Failures are provoked
 * through the operating system, with a file size limit, a read-only folder or a file in place of a
 * folder, and LogCapture tells logged errors from plain absence.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "support/TempFolder.h"

using engine::Files;
using test_support::ReadFile;
using test_support::TempFolder;
using test_support::WriteRaw;

namespace {

// Fills byte i with seed + 7i modulo 256, so seed 3 gives 3, 10, 17 and so on. Equal sizes with
// different seeds differ at every position, so a mix of two versions matches neither.
std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    return bytes;
}

// Caps the size of any file this process writes, so that the write of a temporary file fails part-way.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Ignoring the signal must come before the limit, because its default action ends the
        // process.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // write() then fails with EFBIG instead
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        // Only the soft limit is lowered; the hard one stays, so the destructor may raise the soft
        // limit again without privileges.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the handler returns, so no write can meet the limit while the
        // signal is deadly again.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

}  // namespace

TEST(Files, WritesReadsAndReplaces) {
    TempFolder dir;
    const std::string path = dir / "save.dat";
    const auto content = Pattern(100000, 3);
    ASSERT_TRUE(Files::WriteAllBytesAtomic(path, content));
    EXPECT_TRUE(Files::Exists(path));
    EXPECT_EQ(Files::ReadAllBytes(path), content);

    // Each replacement is shorter than the last, 100000 bytes, then 7, then 0, so leftovers of the
    // old content would show. An empty file reads as an empty vector, not as a missing value.
    ASSERT_TRUE(Files::WriteAllTextAtomic(path, "shorter"));
    EXPECT_EQ(Files::ReadAllText(path), "shorter");
    ASSERT_TRUE(Files::WriteAllTextAtomic(path, ""));
    EXPECT_EQ(Files::ReadAllBytes(path), std::vector<std::uint8_t>{});
    // Only the target is left: no temporary files.
    EXPECT_EQ(Files::ListFiles(dir.Path()), std::vector<std::string>{path});
}

TEST(Files, MissingFilesAreAnAnswerNotAnError) {
    TempFolder dir;
    engine::LogCapture log;
    EXPECT_FALSE(Files::Exists(dir / "never"));
    EXPECT_FALSE(Files::ReadAllBytes(dir / "never").has_value());
    EXPECT_FALSE(Files::ReadAllText(dir / "never").has_value());
    // Deleting what is not there succeeds, since the wanted state already holds.
    EXPECT_TRUE(Files::Delete(dir / "never"));
    EXPECT_TRUE(Files::ListFiles(dir / "no-such-folder").empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_FALSE(Files::Exists(dir / "never"));  // nothing was created on the way
}

TEST(Files, DeleteRemovesAFile) {
    TempFolder dir;
    WriteRaw(dir / "x", "data");
    EXPECT_TRUE(Files::Delete(dir / "x"));
    EXPECT_FALSE(Files::Exists(dir / "x"));
}

TEST(Files, FailedWriteKeepsTheOldContent) {
    TempFolder dir;
    const std::string path = dir / "config.dat";
    ASSERT_TRUE(Files::WriteAllTextAtomic(path, "old content"));
    engine::LogCapture log;
    bool written = true;
    {
        // The 65536 bytes of new content break off at 4096, before the target is replaced. The
        // limit covers the whole process, so the block ends before the checks run.
        FileSizeLimit limit(4096);
        written = Files::WriteAllBytesAtomic(path, Pattern(64 * 1024, 1));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFile(path), "old content");
    EXPECT_EQ(Files::ListFiles(dir.Path()), std::vector<std::string>{path})
        << "the temporary file was left behind";
    EXPECT_TRUE(log.Contains(path));
}

TEST(Files, WriteFailsWhenTheParentIsAFile) {
    TempFolder dir;
    WriteRaw(dir / "blocker", "I am a file");
    engine::LogCapture log;
    EXPECT_FALSE(Files::WriteAllTextAtomic(dir / "blocker/inner.dat", "text"));
    EXPECT_FALSE(Files::CreateDirectories(dir / "blocker/sub"));
    EXPECT_EQ(ReadFile(dir / "blocker"), "I am a file");
    EXPECT_GE(log.Count(engine::LogLevel::Error), 2);
}

TEST(Files, WriteFailsInAReadOnlyFolderAndKeepsTheOldContent) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders; the file-size test covers this path";
    TempFolder dir;
    const std::string folder = dir / "locked";
    ASSERT_TRUE(Files::CreateDirectories(folder));
    ASSERT_TRUE(Files::WriteAllTextAtomic(folder + "/a.dat", "old"));
    // Read and search rights remain but not write, so no entry in the folder can be created or
    // replaced.
    std::filesystem::permissions(folder,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(Files::WriteAllTextAtomic(folder + "/a.dat", "new"));
    EXPECT_EQ(ReadFile(folder + "/a.dat"), "old");
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
}

TEST(Files, RefusesPathsWithNul) {
    TempFolder dir;
    // The explicit length keeps the NUL in the string. System calls would stop at it and work on a
    // file named a instead.
    const std::string sneaky = dir / std::string("a\0b", 3);
    engine::LogCapture log;
    EXPECT_FALSE(Files::WriteAllTextAtomic(sneaky, "x"));
    EXPECT_FALSE(Files::ReadAllBytes(sneaky).has_value());
    EXPECT_FALSE(Files::Exists(sneaky));
    EXPECT_FALSE(Files::Exists(dir / "a"));  // the cut-short name was not written either
}

TEST(Files, CreatesNestedFoldersAndListsOnlyFiles) {
    TempFolder dir;
    ASSERT_TRUE(Files::CreateDirectories(dir / "config/cohort/123"));
    EXPECT_TRUE(Files::CreateDirectories(dir / "config/cohort/123"));  // already there is fine
    // The files are made in reverse order, yet the listing is sorted, leaves out the cohort
    // folder, and does not double the slash when the given path ends in one.
    WriteRaw(dir / "config/b.dat", "b");
    WriteRaw(dir / "config/a.dat", "a");
    EXPECT_EQ(Files::ListFiles(dir / "config"),
              (std::vector<std::string>{dir / "config/a.dat", dir / "config/b.dat"}));
    EXPECT_EQ(Files::ListFiles(dir / "config/"),
              (std::vector<std::string>{dir / "config/a.dat", dir / "config/b.dat"}));
}

TEST(Files, ReadAllTextHonoursByteOrderMarks) {
    struct Case {
        const char* name;
        std::string raw;
        std::string text;
    };
    // A mark picks the decoding and is dropped from the text. The UTF-32 LE mark starts with the
    // two bytes of the UTF-16 LE one, so the longer must be recognised first. The pair D83D DE00
    // joins to U+1F600, four bytes in UTF-8. A surrogate without its partner and a last odd byte
    // each become U+FFFD instead of failing the read.
    const Case cases[] = {
        {"no mark", "caf\xc3\xa9", "caf\xc3\xa9"},
        {"UTF-8 mark",
         "\xef\xbb\xbf"
         "caf\xc3\xa9",
         "caf\xc3\xa9"},
        {"UTF-16 LE",
         std::string("\xff\xfe"
                     "c\0a\0f\0\xe9\0",
                     10),
         "caf\xc3\xa9"},
        {"UTF-16 BE", std::string("\xfe\xff\0c\0a\0f\0\xe9", 10), "caf\xc3\xa9"},
        {"UTF-16 LE pair", std::string("\xff\xfe\x3d\xd8\x00\xde", 6), "\xf0\x9f\x98\x80"},
        {"UTF-16 lone surrogate",
         std::string("\xff\xfe\x3d\xd8"
                     "a\0",
                     6),
         "\xef\xbf\xbd"
         "a"},
        {"UTF-16 odd length",
         std::string("\xff\xfe"
                     "a\0b",
                     5),
         "a\xef\xbf\xbd"},
        {"UTF-32 LE",
         std::string("\xff\xfe\0\0"
                     "a\0\0\0\x00\xf6\x01\0",
                     12),
         "a\xf0\x9f\x98\x80"},
        {"UTF-32 BE", std::string("\0\0\xfe\xff\0\0\0a", 8), "a"},
        {"only a mark", "\xef\xbb\xbf", ""},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw(dir / "t.txt", c.raw);
        EXPECT_EQ(Files::ReadAllText(dir / "t.txt"), c.text);
    }
}

// Workers save the same file while others read it: every read sees one whole version, never a mix.
TEST(Files, ConcurrentWritersNeverLeaveATornFile) {
    TempFolder dir;
    const std::string path = dir / "shared.dat";
    constexpr int kWriters = 4;
    std::vector<std::vector<std::uint8_t>> versions;
    for (int i = 0; i < kWriters; ++i)
        versions.push_back(Pattern(32 * 1024, static_cast<std::uint8_t>(i * 50)));
    // A first version is in place before the threads start, because the reader counts a missing
    // file as a torn read.
    ASSERT_TRUE(Files::WriteAllBytesAtomic(path, versions[0]));

    std::atomic<bool> allWritten{true};
    std::atomic<int> tornReads{0};
    std::atomic<int> writersLeft{kWriters};
    std::vector<std::thread> threads;
    for (int i = 0; i < kWriters; ++i) {
        // The index is captured by value because the loop changes it; the rest may be captured by
        // reference since the threads are joined before those variables go.
        threads.emplace_back([&, i] {
            for (int round = 0; round < 25; ++round)
                if (!Files::WriteAllBytesAtomic(path, versions[static_cast<std::size_t>(i)]))
                    allWritten = false;
            --writersLeft;
        });
    }
    threads.emplace_back([&] {
        while (writersLeft > 0) {
            const auto read = Files::ReadAllBytes(path);
            if (!read || std::find(versions.begin(), versions.end(), *read) == versions.end()) ++tornReads;
        }
    });
    for (auto& t : threads) t.join();

    EXPECT_TRUE(allWritten);
    EXPECT_EQ(tornReads, 0);
    const auto last = Files::ReadAllBytes(path);
    ASSERT_TRUE(last.has_value());
    EXPECT_NE(std::find(versions.begin(), versions.end(), *last), versions.end());
    EXPECT_EQ(Files::ListFiles(dir.Path()), std::vector<std::string>{path});
}
