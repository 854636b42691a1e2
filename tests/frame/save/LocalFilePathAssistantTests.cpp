/*
 * Checks that save files survive a round trip, that unreadable ones are dropped, and that no save
 * name can reach outside its folder. Each scenario works in its own SaveFolders, so file names can
 * be reused freely. Saves and threaded loads run on the shared thread pool, so the tests wait for
 * the pool to go idle, through SaveAndWait or WaitIdle, before they look at files or at results.
 * Damaged files are produced by writing raw bytes, or by enciphering a payload assembled by hand,
 * and are then read through the normal load call.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SaveTestSupport.h"
#include "engine/core/Log.h"
#include "engine/crypto/Gzip.h"
#include "engine/testing/Harness.h"
#include "frame/save/LocalFilePathAssistant.h"
#include "frame/save/StringCipher.h"
#include "frame/save/ThreadedJob.h"

using FilePath = LocalFilePathAssistant::FilePath;
using save_test::EncipheredWithSalt;
using save_test::GzipLookingSalt;
using save_test::ReadRaw;
using save_test::SaveAndWait;
using save_test::SaveFolders;
using save_test::WriteRaw;
namespace fs = std::filesystem;

namespace {

const std::string kText = R"({"cohort":"A","timeStamp":1700000000,"label":"Caf\u00e9 ✓","items":[1,2,3]})";
const std::string kPass = "k3y!";

// Copies byte for byte with no conversion, so zero bytes and invalid UTF-8 pass through unchanged;
// Text is the exact inverse.
std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}
std::string Text(const std::vector<std::uint8_t>& b) {
    return {b.begin(), b.end()};
}

// An enciphered file around a payload built by hand: int32 little-endian prefix, then the given bytes.
std::string EncipheredWithPrefix(std::int32_t prefix, const std::vector<std::uint8_t>& rest) {
    // Converted to unsigned first so that the shifts are well defined for negative values. A
    // prefix of 300 gives the bytes 2C 01 00 00, and -1 gives four FF bytes.
    const auto n = static_cast<std::uint32_t>(prefix);
    std::vector<std::uint8_t> payload = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                                         static_cast<std::uint8_t>(n >> 16),
                                         static_cast<std::uint8_t>(n >> 24)};
    payload.insert(payload.end(), rest.begin(), rest.end());
    // The pass phrase is fixed, so files made here must be loaded with kPass for the payload
    // itself to be reached.
    return Text(StringCipher::Encrypt(payload, kPass));
}

std::vector<std::uint8_t> GzipOf(const std::string& text) {
    return engine::Gzip::Compress(Bytes(text));
}

// Counted in bytes, not characters, as the prefix requires. It must stay below kText, because
// globals in one source file are initialized from top to bottom.
const std::int32_t kTextSize = static_cast<std::int32_t>(kText.size());

// Holds a reference only, so the SaveFolders must outlive it. CacheFile adds the ".dat" ending
// that saves get, which lets cases read and damage the stored file directly.
struct Env {
    SaveFolders& folders;
    fs::path CacheFile(const std::string& name) const { return folders.Cache() / (name + ".dat"); }
};

// One scenario: arrange prepares files, then the named file is loaded and compared. For the pass
// phrase, nullopt means none was given, which is kept apart from an empty one. For the expected
// text, nullopt means the load reports the file as absent, which differs from an empty text.
struct LoadCase {
    const char* name;
    std::function<void(Env&)> arrange;  // leaves the file(s) in place; may check what it wrote
    std::string loadName;
    FilePath loadFolder;
    std::optional<std::string> loadPass;
    std::optional<std::string> expected;
    bool fileKept;  // whether the loaded path still holds a file afterwards
};

}  // namespace

// The behaviour of one save name across the plain and enciphered forms and every way a file can be bad.
TEST(LocalFilePathAssistant, LoadsWhatWasSavedAndDropsWhatCannotBeRead) {
    // Rows are filled by position in the field order of LoadCase. In each failing row fileKept is
    // false, since a file that can't be read is deleted.
    const std::vector<LoadCase> cases = {
        {"plain text is stored as the bare UTF-8 bytes",
         [](Env& e) {
             ASSERT_TRUE(SaveAndWait("slot", kText, FilePath::CacheFolder, std::nullopt));
             EXPECT_EQ(ReadRaw(e.CacheFile("slot")), kText);
         },
         "slot", FilePath::CacheFolder, std::nullopt, kText, true},
        {"enciphered text",
         [](Env& e) {
             ASSERT_TRUE(SaveAndWait("slot", kText, FilePath::CacheFolder, kPass));
             const std::string raw = ReadRaw(e.CacheFile("slot"));
             // The smallest enciphered file is a 32-byte salt, a 32-byte IV and one 32-byte cipher
             // block, 96 bytes together. Everything after the header comes in whole blocks, so the
             // total is a multiple of 32 as well.
             EXPECT_GE(raw.size(), 96u);
             EXPECT_EQ(raw.size() % 32, 0u);
             EXPECT_EQ(raw.find("cohort"), std::string::npos);
         },
         "slot", FilePath::CacheFolder, kPass, kText, true},
        {"enciphered empty text reads back as empty, not absent",
         [](Env&) { ASSERT_TRUE(SaveAndWait("slot", "", FilePath::CacheFolder, kPass)); }, "slot",
         FilePath::CacheFolder, kPass, std::string(), true},
        {"plain empty file is absent and deleted",
         [](Env& e) {
             // The save itself succeeds and leaves a file of zero bytes; it is the load that
             // treats it as absent and removes it. Enciphered empty text, in the row above, still
             // has a header and a block, so it can be told apart.
             ASSERT_TRUE(SaveAndWait("slot", "", FilePath::CacheFolder, std::nullopt));
             EXPECT_TRUE(fs::exists(e.CacheFile("slot")));
         },
         "slot", FilePath::CacheFolder, std::nullopt, std::nullopt, false},
        {"never written", [](Env&) {}, "slot", FilePath::CacheFolder, kPass, std::nullopt, false},
        {"wrong pass phrase",
         [](Env&) { ASSERT_TRUE(SaveAndWait("slot", kText, FilePath::CacheFolder, kPass)); }, "slot",
         FilePath::CacheFolder, std::string("another"), std::nullopt, false},
        {"bare gzip signature", [](Env& e) { WriteRaw(e.CacheFile("slot"), Text(GzipOf(kText))); }, "slot",
         FilePath::CacheFolder, kPass, std::nullopt, false},
        // The format is decided by deciphering: a save whose random salt starts like a gzip stream is ours.
        {"salt that begins with the gzip signature",
         [](Env& e) { WriteRaw(e.CacheFile("slot"), EncipheredWithSalt(GzipLookingSalt(), kText, kPass)); },
         "slot", FilePath::CacheFolder, kPass, kText, true},
        {"the same file read with another pass phrase",
         [](Env& e) { WriteRaw(e.CacheFile("slot"), EncipheredWithSalt(GzipLookingSalt(), kText, kPass)); },
         "slot", FilePath::CacheFolder, std::string("another"), std::nullopt, false},
        {"shorter than the 64-byte header",
         [](Env& e) { WriteRaw(e.CacheFile("slot"), Text(StringCipher::Generate256BitsOfRandomEntropy())); },
         "slot", FilePath::CacheFolder, kPass, std::nullopt, false},
        {"header without ciphertext",
         [](Env& e) {
             // Starts from a payload that would load correctly and keeps just the 64 bytes of salt
             // and IV, so the missing ciphertext is the sole reason for the failure.
             const std::string full = EncipheredWithPrefix(kTextSize, GzipOf(kText));
             WriteRaw(e.CacheFile("slot"), full.substr(0, 64));
         },
         "slot", FilePath::CacheFolder, kPass, std::nullopt, false},
        {"ciphertext not whole blocks",
         [](Env& e) {
             ASSERT_TRUE(SaveAndWait("slot", kText, FilePath::CacheFolder, kPass));
             const std::string raw = ReadRaw(e.CacheFile("slot"));
             // Dropping one byte leaves a size with remainder 31 when divided by 32, so the last
             // block is incomplete.
             WriteRaw(e.CacheFile("slot"), raw.substr(0, raw.size() - 1));
         },
         "slot", FilePath::CacheFolder, kPass, std::nullopt, false},
        {"sub-folders are created on save",
         [](Env& e) {
             // Slashes in a save name are folders: this one creates config/cohortA and stores
             // 638400000.dat inside it.
             ASSERT_TRUE(SaveAndWait("config/cohortA/638400000", kText, FilePath::CacheFolder, kPass));
             EXPECT_TRUE(fs::is_directory(e.folders.Cache() / "config" / "cohortA"));
         },
         "config/cohortA/638400000", FilePath::CacheFolder, kPass, kText, true},
        {"two saves of one text differ and both read back",
         [](Env& e) {
             ASSERT_TRUE(SaveAndWait("other", kText, FilePath::CacheFolder, kPass));
             ASSERT_TRUE(SaveAndWait("slot", kText, FilePath::CacheFolder, kPass));
             const std::string a = ReadRaw(e.CacheFile("other"));
             const std::string b = ReadRaw(e.CacheFile("slot"));
             // Bytes 0 to 31 are the salt and bytes 32 to 63 the IV. If both were repeated, equal
             // texts under one pass phrase would give equal files.
             EXPECT_NE(a.substr(0, 32), b.substr(0, 32)) << "salt reused";
             EXPECT_NE(a.substr(32, 32), b.substr(32, 32)) << "IV reused";
             // Checked here because the row itself can load only one name, and that is "slot".
             EXPECT_EQ(LocalFilePathAssistant::LoadFile("other", FilePath::CacheFolder, kPass), kText);
         },
         "slot", FilePath::CacheFolder, kPass, kText, true},
        {"saved without pass phrase, read with an empty one",
         [](Env&) { ASSERT_TRUE(SaveAndWait("slot", kText, FilePath::CacheFolder, std::nullopt)); }, "slot",
         FilePath::CacheFolder, std::string(), kText, true},
        {"saved with an empty pass phrase, read without one",
         [](Env& e) {
             // An empty pass phrase counts as none: the stored bytes are the plain text. Together
             // with the row above, this shows that the two forms can be mixed between saving and
             // loading.
             ASSERT_TRUE(SaveAndWait("slot", kText, FilePath::CacheFolder, std::string_view()));
             EXPECT_EQ(ReadRaw(e.CacheFile("slot")), kText);
         },
         "slot", FilePath::CacheFolder, std::nullopt, kText, true},
        {"save and content folders are the same folder",
         [](Env&) { ASSERT_TRUE(SaveAndWait("shared", kText, FilePath::SaveFolder, kPass)); }, "shared",
         FilePath::ContentFolder, kPass, kText, true},
        // The hand-built payload reads back when its prefix is right, so the cases after it fail for the
        // reason they name.
        {"hand-built payload with the right prefix",
         [](Env& e) { WriteRaw(e.CacheFile("slot"), EncipheredWithPrefix(kTextSize, GzipOf(kText))); },
         "slot", FilePath::CacheFolder, kPass, kText, true},
        {"prefix larger than the text",
         [](Env& e) { WriteRaw(e.CacheFile("slot"), EncipheredWithPrefix(kTextSize + 1, GzipOf(kText))); },
         "slot", FilePath::CacheFolder, kPass, std::nullopt, false},
        {"text longer than the prefix",
         [](Env& e) { WriteRaw(e.CacheFile("slot"), EncipheredWithPrefix(kTextSize - 1, GzipOf(kText))); },
         "slot", FilePath::CacheFolder, kPass, std::nullopt, false},
        {"negative prefix",
         [](Env& e) { WriteRaw(e.CacheFile("slot"), EncipheredWithPrefix(-1, GzipOf(kText))); }, "slot",
         FilePath::CacheFolder, kPass, std::nullopt, false},
        {"damaged gzip checksum under a good cipher",
         [](Env& e) {
             std::vector<std::uint8_t> gz = GzipOf(kText);
             // Flipping one bit of the checksum leaves the compressed data and its length intact,
             // so the prefix still agrees with the text and the checksum alone can reveal the
             // damage.
             gz[gz.size() - 8] ^= 0x01;  // first CRC-32 byte of the trailer
             WriteRaw(e.CacheFile("slot"), EncipheredWithPrefix(kTextSize, gz));
         },
         "slot", FilePath::CacheFolder, kPass, std::nullopt, false},
        {"payload shorter than its prefix",
         [](Env& e) {
             // Two bytes decipher properly but can't hold the four-byte prefix, so the length must
             // be tested before the prefix is read.
             WriteRaw(e.CacheFile("slot"),
                      Text(StringCipher::Encrypt(std::vector<std::uint8_t>{1, 0}, kPass)));
         },
         "slot", FilePath::CacheFolder, kPass, std::nullopt, false},
    };

    // Every case gets fresh folders, which is why so many can use the name "slot". The trace adds
    // the case name to any failure message.
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        SaveFolders folders;
        Env env{folders};
        c.arrange(env);
        // A fatal assertion inside arrange leaves only that lambda, so the failure has to be
        // picked up here; otherwise the load would run on files that were never prepared.
        if (::testing::Test::HasFatalFailure()) return;

        // Assigned only when the case supplies a phrase, which keeps "none" and "empty" distinct
        // all the way into LoadFile.
        LocalFilePathAssistant::PassPhrase pass;
        if (c.loadPass) pass = *c.loadPass;
        EXPECT_EQ(LocalFilePathAssistant::LoadFile(c.loadName, c.loadFolder, pass), c.expected);
        // The path is asked from the assistant and not taken from the cache folder, because one
        // case loads from the content folder.
        const fs::path loaded =
            fs::path(LocalFilePathAssistant::GetFilePath(c.loadFolder)) / (c.loadName + ".dat");
        EXPECT_EQ(fs::exists(loaded), c.fileKept);
        if (!c.expected && !c.fileKept) {
            // Nothing is left behind or created by a failed load.
            for (const std::string& f : folders.AllFiles())
                EXPECT_NE(f, fs::relative(loaded, folders.Root()));
        }
    }
}

// Covers loading both with and without a pass phrase. The folder must remain completely empty, so
// even the config/a directories may not be created by a load, although a save would create them.
TEST(LocalFilePathAssistant, LoadingANameNeverWrittenCreatesNothing) {
    SaveFolders folders;
    EXPECT_EQ(LocalFilePathAssistant::LoadFile("config/a/b", FilePath::CacheFolder, kPass), std::nullopt);
    EXPECT_EQ(LocalFilePathAssistant::LoadFile("config/a/b", FilePath::CacheFolder), std::nullopt);
    EXPECT_TRUE(fs::is_empty(folders.Cache()));
}

// Names can come from server data: none of these may reach a path. The victim files lie where the
// unchecked names would land.
TEST(LocalFilePathAssistant, RefusesSaveNamesThatCouldLeaveTheFolder) {
    // Covers the empty name, dot names, steps upward, absolute paths, empty path parts,
    // backslashes and control bytes. "sub/../sub/x" would end up inside the folder and is refused
    // all the same. The name with a zero byte is given its length, 7, because a string built from
    // the bare literal would stop at "vic".
    const std::vector<std::string> names = {
        "",        ".",      "..",   "../victim",  "./../victim", "sub/../../victim",         "sub/../sub/x",
        "/victim", "sub//x", "sub/", "..\\victim", "sub\\x",      std::string("vic\0tim", 7), "line\nbreak",
    };
    for (const std::string& name : names) {
        // Printed in escaped form, so the newline and the zero byte are visible in a failure
        // message.
        SCOPED_TRACE(::testing::PrintToString(name));
        SaveFolders folders;
        // The folder has to exist, or "sub/../../victim" could fail merely because sub is missing
        // and not because the name was refused.
        fs::create_directories(folders.Persistent() / "sub");
        WriteRaw(folders.Root() / "victim.dat", "untouched");
        const std::vector<std::string> before = folders.AllFiles();
        engine::LogCapture log;

        // The callback runs on another thread, hence the atomics. It sets onWorker before called,
        // and it refers to locals of this loop, so the pool must be idle before the iteration
        // ends.
        std::atomic<bool> called{false};
        std::atomic<bool> onWorker{false};
        const std::thread::id mainThread = std::this_thread::get_id();
        LocalFilePathAssistant::SaveFile(name, "x", FilePath::SaveFolder, std::nullopt, [&] {
            onWorker = std::this_thread::get_id() != mainThread;
            called = true;
        });
        // The enciphered save is refused too, and an empty callback is accepted.
        LocalFilePathAssistant::SaveFile(name, "x", FilePath::SaveFolder, kPass, {});
        engine::ThreadPool::Shared().WaitIdle();
        EXPECT_TRUE(called) << "the completion callback still runs";
        EXPECT_TRUE(onWorker);

        EXPECT_EQ(LocalFilePathAssistant::LoadFile(name, FilePath::SaveFolder), std::nullopt);
        EXPECT_EQ(LocalFilePathAssistant::LoadFile(name, FilePath::SaveFolder, kPass), std::nullopt);
        engine::Task<std::optional<std::string>> threaded =
            LocalFilePathAssistant::LoadFileThreaded(name, FilePath::SaveFolder);
        engine::ThreadPool::Shared().WaitIdle();
        // Fatal on purpose: the result may be read only once the task is complete.
        ASSERT_TRUE(threaded.IsCompleted());
        EXPECT_EQ(threaded.Result(), std::nullopt);
        LocalFilePathAssistant::DeleteFile(name, FilePath::SaveFolder);

        // Compares the full file list with the snapshot taken after the victim was written, so it
        // catches stray new files as well as deletions by any of the calls above.
        EXPECT_EQ(folders.AllFiles(), before) << "a refused name wrote or deleted a file";
        EXPECT_EQ(ReadRaw(folders.Root() / "victim.dat"), "untouched");
        EXPECT_TRUE(log.Contains("refused save name"));
        // Matters for the name with a newline: written raw, it could split one log entry into two
        // lines.
        EXPECT_EQ(log.Text().find("line\nbreak"), std::string::npos) << "control bytes reached the log";
    }
}

// A save replaces the file by rename: the old file (reached here through a hard link) stays whole, and no
// temporary file is left next to the save.
TEST(LocalFilePathAssistant, SavesReplaceTheFileWithoutTouchingTheOldOne) {
    // Runs once for the plain form and once for the enciphered one, since both must be replaced in
    // the same way.
    for (const std::optional<std::string>& pass :
         {std::optional<std::string>(), std::optional<std::string>(kPass)}) {
        SCOPED_TRACE(pass ? "enciphered" : "plain");
        SaveFolders folders;
        LocalFilePathAssistant::PassPhrase phrase;
        if (pass) phrase = *pass;
        ASSERT_TRUE(SaveAndWait("slot", "first version", FilePath::SaveFolder, phrase));
        const fs::path file = folders.Persistent() / "slot.dat";
        const std::string old = ReadRaw(file);
        // A hard link is a second name for the same stored file. Writing in place would change
        // what the link shows, while a rename only moves the name slot.dat to a new file.
        fs::create_hard_link(file, folders.Root() / "old-link");

        ASSERT_TRUE(SaveAndWait("slot", kText, FilePath::SaveFolder, phrase));
        EXPECT_EQ(ReadRaw(folders.Root() / "old-link"), old) << "the old file was rewritten in place";
        EXPECT_EQ(LocalFilePathAssistant::LoadFile("slot", FilePath::SaveFolder, phrase), kText);
        // Lists the folder itself, so a leftover temporary file would appear as a second entry
        // whatever its name is.
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folders.Persistent()))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"slot.dat"});
    }
}

// The second delete finds nothing and must pass quietly, leaving the folder empty.
TEST(LocalFilePathAssistant, DeleteRemovesTheFileAndIgnoresAnAbsentOne) {
    SaveFolders folders;
    ASSERT_TRUE(SaveAndWait("fsoc", kText, FilePath::CacheFolder, std::nullopt));
    LocalFilePathAssistant::DeleteFile("fsoc", FilePath::CacheFolder);
    EXPECT_FALSE(fs::exists(folders.Cache() / "fsoc.dat"));
    LocalFilePathAssistant::DeleteFile("fsoc", FilePath::CacheFolder);
    EXPECT_TRUE(fs::is_empty(folders.Cache()));
}

// The load must run on a worker and hand its result back through the main-thread queue. Every worker is
// held first, so the load cannot have run inline when the call returns.
TEST(LocalFilePathAssistant, LoadFileThreadedRunsOnAWorkerAndResumesOnTheMainThread) {
    engine::testing::Harness harness;
    SaveFolders folders;
    ASSERT_TRUE(SaveAndWait("config/c/1", kText, FilePath::CacheFolder, kPass));
    ASSERT_TRUE(SaveAndWait("damaged", kText, FilePath::CacheFolder, kPass));
    // Cutting to 100 bytes keeps the whole 64-byte header but leaves 36 bytes of ciphertext, which
    // is not a multiple of 32, so the load must fail.
    WriteRaw(folders.Cache() / "damaged.dat", ReadRaw(folders.Cache() / "damaged.dat").substr(0, 100));

    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    // One waiting task per worker occupies the entire pool. Each lambda keeps its own copy of the
    // shared future, so all of them are released together by a single set_value.
    for (unsigned i = 0; i < engine::ThreadPool::Shared().WorkerCount(); ++i)
        engine::ThreadPool::Shared().Submit([open] { open.wait(); });

    engine::Task<std::optional<std::string>> good =
        LocalFilePathAssistant::LoadFileThreaded("config/c/1", FilePath::CacheFolder, kPass);
    engine::Task<std::optional<std::string>> bad =
        LocalFilePathAssistant::LoadFileThreaded("damaged", FilePath::CacheFolder, kPass);
    EXPECT_FALSE(good.IsCompleted());
    bool resumed = false;
    bool resumedOnMain = false;
    // Attached while the gate is still closed, so the task can't have completed before the
    // continuation is in place.
    good.OnCompleted([&] {
        resumed = true;
        resumedOnMain = engine::MainThread::IsMainThread();
    });

    // The gate must open before WaitIdle, which would otherwise wait forever for the held workers.
    gate.set_value();
    engine::ThreadPool::Shared().WaitIdle();
    EXPECT_TRUE(good.IsCompleted());
    // The work is done and the result is available, yet the continuation stays queued until the
    // main thread runs a frame, which Step does next.
    EXPECT_FALSE(resumed) << "the continuation must wait for the main thread";
    harness.Step();
    EXPECT_TRUE(resumed);
    EXPECT_TRUE(resumedOnMain);
    EXPECT_EQ(good.Result(), kText);
    ASSERT_TRUE(bad.IsCompleted());
    EXPECT_EQ(bad.Result(), std::nullopt);
    EXPECT_FALSE(fs::exists(folders.Cache() / "damaged.dat"));
}

namespace {

// A job whose work always throws, used to show that an exception neither escapes the worker nor
// suppresses the callback.
class ThrowingJob : public ThreadedJob {
protected:
    void ThreadFunction() override { throw std::runtime_error("disk on fire"); }
};

}  // namespace

// The completion callback runs on the worker that ran the job, whatever the job did.
TEST(ThreadedJob, CallbackRunsOnTheJobsWorkerEvenWhenTheWorkFails) {
    SaveFolders folders;
    engine::LogCapture log;
    const std::int32_t mainId = ThreadedJob::CurrentThreadId();

    // The job is given a full path directly, and its parent folder does not exist, so the write
    // fails. This covers a failure without an exception reaching the test, next to the job that
    // throws.
    auto missingFolder =
        std::make_shared<EncryptSaveJob>((folders.Root() / "gone" / "x.dat").string(), kText, kPass);
    auto throwing = std::make_shared<ThrowingJob>();
    // The value -1 means no thread has run the job yet, which lets the later check show that it
    // was set by running.
    EXPECT_EQ(missingFolder->trackedTid, -1);
    std::atomic<std::int32_t> callbackThread{-1};
    std::atomic<int> calls{0};
    missingFolder->Start([&] {
        callbackThread = ThreadedJob::CurrentThreadId();
        ++calls;
    });
    throwing->Start([&] { ++calls; });
    engine::ThreadPool::Shared().WaitIdle();

    // Both callbacks ran, one after a failed write and one after an exception.
    EXPECT_EQ(calls, 2);
    EXPECT_NE(missingFolder->trackedTid, -1);
    EXPECT_NE(missingFolder->trackedTid, mainId);
    // Being off the main thread is not enough: the callback has to run on the very thread recorded
    // for the job.
    EXPECT_EQ(callbackThread, missingFolder->trackedTid);
    // The job itself does not create missing folders, and the exception's message ends up in the
    // log.
    EXPECT_FALSE(fs::exists(folders.Root() / "gone"));
    EXPECT_TRUE(log.Contains("disk on fire"));
}
