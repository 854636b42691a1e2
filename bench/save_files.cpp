/*
 * Times LocalFilePathAssistant writing and reading back a 200 KB text under a password, in a
 * throwaway folder. Saving finishes on a callback, so both benchmarks wait on a condition
 * variable: the save benchmark in each iteration, the load benchmark once, before its timed loop.
 * Both build the same text and keep a TempFolders alive for as long as files are in use.
 */
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>

#include "engine/crypto/Guid.h"
#include "engine/platform/Folders.h"
#include "frame/save/LocalFilePathAssistant.h"

namespace {

namespace fs = std::filesystem;
using FilePath = LocalFilePathAssistant::FilePath;

constexpr std::size_t kTextSize = 200 * 1024;
const std::string kPass = "b3nc";

// A configuration-like JSON text of about 200 KB: repeated keys with varied values, so it compresses as the
// real cache does rather than as a run of one byte.
std::string ConfigLikeText() {
    // The fixed seed gives both benchmarks the same text, so their figures can be compared.
    std::mt19937 rng(7);
    std::string text = "{\"items\":[";
    for (int i = 0; text.size() < kTextSize; ++i) {
        if (i) text += ',';
        text += "{\"id\":\"gear_" + std::to_string(i) + "\",\"price\":" + std::to_string(rng() % 100000) +
                ",\"currency\":\"Currency_Gold\",\"weight\":" + std::to_string(rng() % 1000 / 10.0) +
                ",\"tag\":\"" + std::to_string(rng()) + "\"}";
    }
    // The loop ends at or above kTextSize, so this only shortens; with the two closing characters
    // the result is exactly 204,800 bytes. The cut may fall inside an item, as size and
    // compressibility are what count here.
    text.resize(kTextSize - 2);
    return text + "]}";
}

// Points the persistent and cache paths at a fresh folder for its lifetime. The GUID in the name
// keeps runs at the same time apart.
class TempFolders {
public:
    TempFolders()
        : root_(fs::temp_directory_path() / ("freekick-bench-" + engine::Guid::NewGuid().ToStringN())) {
        fs::create_directories(root_);
        engine::Platform::SetPersistentDataPath(root_.string());
        engine::Platform::SetTemporaryCachePath(root_.string());
    }
    ~TempFolders() {
        engine::Platform::SetPersistentDataPath("");
        engine::Platform::SetTemporaryCachePath("");
        std::error_code ignored;
        // The error_code overload reports a failure instead of throwing, which a destructor must
        // not do.
        fs::remove_all(root_, ignored);
    }

private:
    fs::path root_;
};

// Until the worker's completion callback has run: cipher, compression and the atomic write together.
void BM_SaveFileEnciphered200KB(benchmark::State& state) {
    TempFolders folders;
    const std::string text = ConfigLikeText();
    std::mutex mutex;
    std::condition_variable cv;
    for (auto _ : state) {
        bool done = false;
        LocalFilePathAssistant::SaveFile("config/cohort/1", text, FilePath::CacheFolder, kPass, [&] {
            // Notifying under the lock keeps the waiter from returning, and from ending the life
            // of done, until notify_one is finished.
            std::lock_guard lock(mutex);
            done = true;
            cv.notify_one();
        });
        std::unique_lock lock(mutex);
        // The predicate covers a callback that ran before the wait began, as well as spurious
        // wake-ups.
        cv.wait(lock, [&] { return done; });
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
// The calling thread sleeps while the worker writes, so its CPU time would leave out most of the
// cost.
BENCHMARK(BM_SaveFileEnciphered200KB)->Unit(benchmark::kMillisecond)->UseRealTime();

// LoadFile on the calling thread: read, key derivation, decipher, decompress.
void BM_LoadFileEnciphered200KB(benchmark::State& state) {
    TempFolders folders;
    const std::string text = ConfigLikeText();
    std::mutex mutex;
    std::condition_variable cv;
    bool saved = false;
    LocalFilePathAssistant::SaveFile("config/cohort/1", text, FilePath::CacheFolder, kPass, [&] {
        std::lock_guard lock(mutex);
        saved = true;
        cv.notify_one();
    });
    {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return saved; });
    }
    for (auto _ : state) {
        auto loaded = LocalFilePathAssistant::LoadFile("config/cohort/1", FilePath::CacheFolder, kPass);
        // Compares sizes, not contents. After SkipWithError the loop has to be left by hand.
        if (!loaded || loaded->size() != text.size()) {
            state.SkipWithError("the save did not read back");
            break;
        }
        benchmark::DoNotOptimize(loaded->data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LoadFileEnciphered200KB)->Unit(benchmark::kMillisecond);

}  // namespace
