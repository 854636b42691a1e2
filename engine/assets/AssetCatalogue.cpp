/*
 * Resolves addresses to assets and delivers them through handles that complete later. An address
 * is sought first among the entries registered in code, then in the active remote catalogue, whose
 * bundles are downloaded, verified and cached on disk; sizes, downloads, text and data fall back
 * to the content folders. A load call creates a shared state, starts a coroutine that fills it and
 * returns a handle on that same state. File, parsing and download work runs in worker jobs on
 * copied values, while the coroutines change the shared Impl between awaits. After an await they
 * therefore look again at the shutdown flag and at whatever another routine may have changed.
 * Scene loads are completed by a per-frame hook instead of by their coroutine.
 */
#include "engine/assets/AssetCatalogue.h"

#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "engine/assets/BundleDownloader.h"
#include "engine/assets/ContentBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Files.h"
#include "engine/platform/Folders.h"
#include "engine/platform/SafePath.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/text/Ascii.h"

namespace engine {

using detail::AssetOperationState;
using detail::AssetResultState;
using nlohmann::json;

namespace {

// One shared text for routines that wake up after the catalogue was destroyed.
constexpr const char* kStopped = "the engine stopped";

// Addresses and names come from outside (the catalogue, bundles); they are quoted in messages only with
// control characters masked and at a bounded length.
std::string Shown(std::string_view text) {
    return Ascii::Printable(text, 120);
}

// Accepts non-empty text without control characters, the condition for an address registered in
// code.
bool IsPlainText(std::string_view text) {
    return !text.empty() && !Ascii::HasControl(text);
}

// The first outcome wins: a handle that was released or failed earlier keeps that outcome. The
// status is written before the completion is set, because setting it may run listeners that read
// the status.
void Succeed(AssetOperationState& state) {
    if (state.IsDone()) return;
    state.status = AssetOperationStatus::Succeeded;
    state.completion.TrySetResult(true);
}

// A second failure is dropped without being logged. As in Succeed, status and error are in place
// before waiters are told.
void Fail(AssetOperationState& state, const std::string& error) {
    if (state.IsDone()) return;
    state.status = AssetOperationStatus::Failed;
    state.error = error;
    Log::Error("AssetCatalogue: " + error);
    state.completion.TrySetResult(false);
}

// A routine that faults or is cancelled still ends its handle, so nobody waits on it for ever. (A scene
// load's routine ends before its handle does: the frame hook completes that one.) One that is abandoned
// (its engine went while it waited) abandons the handle in turn: whoever awaits the handle holds it, and
// would otherwise keep itself alive for ever.
void Watch(const Task<>& routine, std::shared_ptr<AssetOperationState> state) {
    // Lives as long as the completion callback that holds it. If that callback is destroyed
    // without having run, the destructor marks the handle failed and abandons its completion; if
    // it did run, the destructor does nothing.
    struct Watcher {
        std::shared_ptr<AssetOperationState> state;
        bool ran = false;
        ~Watcher() {
            if (ran || !state || state->IsDone()) return;
            state->status = AssetOperationStatus::Failed;
            state->error = kStopped;
            state->completion.Abandon();
        }
    };
    auto watcher = std::make_shared<Watcher>();
    watcher->state = std::move(state);
    routine.OnCompleted([routine, watcher] {
        watcher->ran = true;
        // If the routine already ended the handle before it faulted, Fail changes nothing.
        if (!routine.IsCompletedSuccessfully())
            Fail(*watcher->state, "the operation failed: " + routine.ErrorMessage());
    });
}

// No catalogue together with an empty error means that there was nothing to read, as when no
// catalogue has been kept yet.
struct FetchResult {
    std::optional<RemoteCatalogue> catalogue;
    std::string error;
};

struct BundleLoad {
    std::shared_ptr<const ContentBundle> bundle;
    std::string error;
};

// What FindBuilder learned about an address. For an entry registered in code the data stays null
// and hold stays empty, since no bundle is involved.
struct BuilderLookup {
    std::string builder;
    json data;
    std::shared_ptr<const ContentBundle> hold;
    std::string error;
};

template <class T>
struct FileValue {
    std::optional<T> value;
    std::string error;
};

}  // namespace

// The state behind the catalogue. Routines hold it by shared pointer, so it outlives the
// AssetCatalogue object while one of them is suspended; shutDown then tells them to stop. Jobs
// passed to RunOnWorker capture copies of what they need and not this struct.
struct AssetCatalogue::Impl {
    struct LocalEntry {
        AssetKind kind = AssetKind::Template;
        std::string builder;
    };
    // A download that several operations may await. The byte counter is atomic because the worker
    // receives it while operations hold it for progress.
    struct Transfer {
        Task<BundleDownloadResult> task;
        std::shared_ptr<std::atomic<std::int64_t>> downloaded;
    };
    struct PendingScene {
        std::shared_ptr<AssetResultState<LoadedScene>> state;
        bool activateOnLoad = true;
    };

    Runtime* runtime = nullptr;
    std::uint64_t hookId = 0;
    bool shutDown = false;
    std::uint64_t nextId = 1;
    CancellationTokenSource cancellation;

    std::string baseUrl;
    std::string caFile;
    int timeoutSeconds = 30;

    std::vector<std::string> contentFolders;
    std::map<std::string, LocalEntry, std::less<>> local;

    // The catalogue that addresses are resolved against. It changes when the kept one is read and
    // when an update is applied.
    std::optional<RemoteCatalogue> active;
    // The result of the last successful fetch, held apart from active so that a check alone does
    // not change what addresses mean.
    std::optional<RemoteCatalogue> fetched;
    // Set by the first remote operation and kept from then on, so the kept catalogue is read a
    // single time.
    std::optional<Task<>> keptLoad;

    std::map<std::string, std::string> verified;  // file -> SHA-256 checked during this run
    std::map<std::string, Transfer> transfers;    // file + hash -> the download in flight
    // Weak on purpose: a bundle stays in memory while some handle holds it and is freed with the
    // last one.
    std::map<std::string, std::weak_ptr<const ContentBundle>> bundles;  // file + hash -> bundle in memory
    std::map<int, json> sceneData;                                      // scene handle -> its scene data
    // Scene loads that have started but whose handles are still open; PollScenes completes them.
    std::vector<PendingScene> pendingScenes;

    template <class T>
    std::shared_ptr<AssetResultState<T>> NewState() {
        auto state = std::make_shared<AssetResultState<T>>();
        state->id = nextId++;
        return state;
    }
    std::shared_ptr<AssetOperationState> NewPlainState() {
        auto state = std::make_shared<AssetOperationState>();
        state->id = nextId++;
        return state;
    }

    // The hash is compared as well as the name, so a bundle republished under the same file name
    // has to be verified again.
    bool IsVerified(const CatalogueBundle& bundle) const {
        auto it = verified.find(bundle.file);
        return it != verified.end() && it->second == bundle.sha256;
    }
    // The pointer leads into active and dies when an update replaces it, so callers must copy the
    // bundle before they await.
    const CatalogueBundle* RemoteBundle(std::string_view address) const {
        return active ? active->FindByAddress(address) : nullptr;
    }
    const LocalEntry* Local(std::string_view address) const {
        auto it = local.find(address);
        return it == local.end() ? nullptr : &it->second;
    }
    // A template or scene entry made in code; registering the address again replaces it.
    bool RegisterLocal(const std::string& address, AssetKind kind, const std::string& builder) {
        // A refused registration leaves an earlier entry for the address in place.
        if (!IsPlainText(address) || builder.empty()) {
            const std::string what = AssetKindName(kind);
            Log::Error("AssetCatalogue: a " + what + " entry needs an address and a " + what + " name");
            return false;
        }
        local[address] = LocalEntry{kind, builder};
        return true;
    }
};

namespace {

using Impl = AssetCatalogue::Impl;

std::string BundlePath(const CatalogueBundle& bundle) {
    return AssetCatalogue::BundleCacheFolder() + "/" + bundle.file;
}

// Ends an open handle as failed, then drops the bundle and runs the undo step. The undo is moved
// out before it is called, so releasing twice, or releasing again from inside it, does not run it
// twice. A handle that had completed keeps its status and only gives up what it held.
void ReleaseState(AssetOperationState& state) {
    state.released = true;
    if (!state.IsDone()) {
        state.status = AssetOperationStatus::Failed;
        state.error = "the handle was released before the operation completed";
        state.completion.TrySetResult(false);
    }
    state.hold.reset();
    if (auto undo = std::exchange(state.onRelease, {})) undo();
}

// Reads the catalogue kept by the last update, once per run; every remote operation waits for it.
Task<> LoadKeptCatalogue(std::shared_ptr<Impl> self) {
    const std::string path = AssetCatalogue::CatalogueCacheFile();
    auto job = RunOnWorker([path]() -> FetchResult {
        FetchResult result;
        std::optional<std::string> text = Files::ReadAllText(path);
        // A missing file leaves the error empty, which keeps a first run from logging a warning;
        // only text that fails to parse gives one.
        if (!text) return result;
        result.catalogue = RemoteCatalogue::Parse(*text, result.error);
        return result;
    });
    FetchResult kept = co_await job;
    // The read must not overwrite a catalogue that became active while it ran.
    if (self->shutDown || self->active) co_return;
    if (!kept.catalogue) {
        if (!kept.error.empty()) Log::Warning("AssetCatalogue: ignoring the kept catalogue: " + kept.error);
        co_return;
    }
    self->active = std::move(kept.catalogue);
}

Task<> EnsureActiveLoaded(std::shared_ptr<Impl> self) {
    // The task is stored before anyone awaits it, so callers that arrive together share one read.
    // A later caller awaits a task that has already finished.
    if (!self->keptLoad) self->keptLoad = LoadKeptCatalogue(self);
    Task<> load = *self->keptLoad;
    co_await load;
}

// Fetches and parses the remote catalogue without storing or logging anything; the caller decides
// what to do with the result or the error.
Task<FetchResult> FetchCatalogue(std::shared_ptr<Impl> self) {
    FetchResult result;
    if (self->baseUrl.empty()) {
        result.error = "no static-content base URL is set";
        co_return result;
    }
    HttpRequest request;
    request.method = "GET";
    request.url = self->baseUrl + AssetCatalogue::CataloguePath;
    request.timeoutSeconds = self->timeoutSeconds;
    const HttpClient client(self->caFile);
    const CancellationToken token = self->cancellation.Token();
    Task<HttpResponse> sending = client.Send(std::move(request), token);
    HttpResponse response = co_await sending;
    // The catalogue may have been destroyed while the request was out, so this is checked before
    // the response is used.
    if (self->shutDown) {
        result.error = kStopped;
        co_return result;
    }
    // Anything but status 200 is a failure, even when the transfer itself had no error; the
    // message then falls back to the status number.
    if (response.error != HttpErrorKind::None || response.status != 200) {
        result.error = "cannot fetch the content catalogue: " +
                       Shown(response.errorText.empty() ? "HTTP status " + std::to_string(response.status)
                                                        : response.errorText);
        co_return result;
    }
    std::string body = std::move(response.body);
    // Parsing happens in a worker job on its own copy of the body, so a large catalogue does not
    // hold up a frame.
    auto job = RunOnWorker([body]() -> FetchResult {
        FetchResult parsed;
        parsed.catalogue = RemoteCatalogue::Parse(body, parsed.error);
        if (!parsed.catalogue) parsed.error = "the content catalogue was rejected: " + parsed.error;
        return parsed;
    });
    result = co_await job;
    // Shutdown replaces even a successfully parsed catalogue, so callers see one consistent error.
    if (self->shutDown) result = FetchResult{std::nullopt, kStopped};
    co_return result;
}

Task<CatalogueCheckResult> CheckRoutine(std::shared_ptr<Impl> self) {
    CatalogueCheckResult result;
    // The kept catalogue has to be in place before the comparison below; otherwise an unchanged
    // remote one would be reported as new.
    Task<> loadingKept = EnsureActiveLoaded(self);
    co_await loadingKept;
    if (self->shutDown) {
        result.error = kStopped;
        co_return result;
    }
    Task<FetchResult> fetching = FetchCatalogue(self);
    FetchResult fetched = co_await fetching;
    if (!fetched.catalogue) {
        result.error = fetched.error;
        if (!self->shutDown) Log::Error("AssetCatalogue: " + fetched.error);
        co_return result;
    }
    // Kept for UpdateRoutine, which then applies exactly the catalogue that was checked without
    // fetching again.
    self->fetched = std::move(fetched.catalogue);
    result.succeeded = true;
    // With no active catalogue, the fetched one counts as an update. When both are equal the check
    // succeeds with an empty list.
    if (!self->active || !(*self->active == *self->fetched))
        result.catalogues.push_back(AssetCatalogue::RemoteCatalogueName);
    co_return result;
}

Task<bool> UpdateRoutine(std::shared_ptr<Impl> self, std::vector<std::string> names) {
    // An empty list means the remote catalogue. Unknown names are only warned about, so a list
    // made up of nothing else returns true without doing any work.
    bool ours = names.empty();
    for (const std::string& name : names) {
        if (name == AssetCatalogue::RemoteCatalogueName)
            ours = true;
        else
            Log::Warning("AssetCatalogue: no catalogue is named \"" + Shown(name) + "\"");
    }
    if (!ours) co_return true;
    Task<> loadingKept = EnsureActiveLoaded(self);
    co_await loadingKept;
    if (self->shutDown) co_return false;
    // A catalogue fetched earlier is applied as it is; the network is used only when there is
    // none.
    if (!self->fetched) {
        Task<FetchResult> fetching = FetchCatalogue(self);
        FetchResult fetched = co_await fetching;
        if (self->shutDown) co_return false;
        if (!fetched.catalogue) {
            Log::Error("AssetCatalogue: " + fetched.error);
            co_return false;
        }
        self->fetched = std::move(fetched.catalogue);
    }
    // A copy, because another check may replace fetched while the worker job below is awaited.
    const RemoteCatalogue next = *self->fetched;
    std::map<std::string, std::int64_t> listed;
    for (const CatalogueBundle& bundle : next.bundles) listed[bundle.file] = bundle.size;
    const std::string folder = AssetCatalogue::BundleCacheFolder();
    const std::string keptFile = AssetCatalogue::CatalogueCacheFile();
    const std::string text = next.ToJson();
    auto job = RunOnWorker([folder, keptFile, text, listed]() -> bool {
        // Clears out cached files that the new catalogue has no use for. A listed file stays if
        // its size matches. Its hash is not tested here, so a file of the right size with other
        // content is left for the later verification to find.
        for (const std::string& path : Files::ListFiles(folder)) {
            const std::string name = std::filesystem::path(path).filename().string();
            bool keep = false;
            if (auto it = listed.find(name); it != listed.end()) {
                std::error_code error;
                const auto size = std::filesystem::file_size(path, error);
                // Matches the temporary name of a partial download, a '~' before the file name and
                // ".part" after it. For "~a.bin.part", 11 characters, the substring starts at 1
                // and takes 5, giving "a.bin". The length test makes sure at least one character
                // is left for the name.
                keep = !error && static_cast<std::int64_t>(size) == it->second;
            } else if (name.size() > 6 && name.front() == '~' && name.ends_with(".part")) {
                // A download of a listed bundle may be writing it right now.
                keep = listed.contains(name.substr(1, name.size() - 6));
            }
            if (!keep) Files::Delete(path);
        }
        const std::string parent = std::filesystem::path(keptFile).parent_path().string();
        // The folder must exist before the file can be written, and a failure of either step is
        // returned as not kept.
        return Files::CreateDirectories(parent) && Files::WriteAllTextAtomic(keptFile, text);
    });
    const bool kept = co_await job;
    if (self->shutDown) co_return false;
    // The new catalogue takes effect even if it could not be written to disk; only the return
    // value and the log tell of that.
    self->active = next;
    // Forgets files that are no longer listed or now have another hash. Entries whose hash is
    // unchanged stay, which spares those bundles another check.
    std::erase_if(self->verified, [&](const auto& entry) {
        const CatalogueBundle* bundle = nullptr;
        for (const CatalogueBundle& b : next.bundles)
            if (b.file == entry.first) bundle = &b;
        return !bundle || bundle->sha256 != entry.second;
    });
    if (!kept) {
        Log::Error("AssetCatalogue: the new catalogue is in use but could not be kept at " + keptFile);
        co_return false;
    }
    co_return true;
}

// Empty on success, else why the bundle is not available locally. Downloads of one bundle are shared.
Task<std::string> EnsureDownloaded(std::shared_ptr<Impl> self, CatalogueBundle bundle,
                                   std::shared_ptr<AssetOperationState> op) {
    // The cheap way out: a file already checked in this run with this hash is not read again.
    if (self->IsVerified(bundle)) co_return std::string();
    const std::string key = bundle.file + "#" + bundle.sha256;
    const std::string path = BundlePath(bundle);
    // While a transfer is running, the file on disk is not worth checking, so the routine goes
    // straight on to wait for that transfer.
    if (!self->transfers.contains(key)) {
        const std::int64_t size = bundle.size;
        const std::string sha = bundle.sha256;
        auto job = RunOnWorker([path, size, sha] { return BundleDownloader::VerifyCached(path, size, sha); });
        const CachedBundleState cached = co_await job;
        if (self->shutDown) co_return std::string(kStopped);
        if (cached == CachedBundleState::Valid) self->verified[bundle.file] = bundle.sha256;
        // Asked again because another routine may have finished downloading the bundle while this
        // one waited for the check.
        if (self->IsVerified(bundle)) co_return std::string();
    }
    // Looked up only now, since a transfer may have been started during the await above. There is
    // no await between this lookup and the emplace, so two routines cannot both start a download
    // of the same bundle.
    auto it = self->transfers.find(key);
    if (it == self->transfers.end()) {
        if (self->baseUrl.empty()) co_return std::string("no static-content base URL is set");
        BundleDownloadRequest request;
        request.url = self->baseUrl + AssetCatalogue::BundlesPath + bundle.file;
        request.caFile = self->caFile;
        request.targetPath = path;
        request.expectedSize = bundle.size;
        request.expectedSha256 = bundle.sha256;
        request.timeoutSeconds = self->timeoutSeconds;
        auto counter = std::make_shared<std::atomic<std::int64_t>>(0);
        const CancellationToken token = self->cancellation.Token();
        const std::string folder = AssetCatalogue::BundleCacheFolder();
        Task<BundleDownloadResult> task =
            RunOnWorker([request, counter, token, folder]() -> BundleDownloadResult {
                if (!Files::CreateDirectories(folder)) {
                    BundleDownloadResult failed;
                    failed.errorText = "cannot create the bundle cache folder " + folder;
                    return failed;
                }
                return BundleDownloader::Download(request, *counter, token);
            });
        // The key holds file and hash, so two versions of one file name count as different
        // transfers.
        it = self->transfers.emplace(key, Impl::Transfer{task, counter}).first;
    }
    // A copy, because another waiter may erase the map entry while this routine is suspended.
    const Impl::Transfer transfer = it->second;
    // Sets up progress only when there is a transfer to wait for. An operation that joins late
    // shares the same counter and so starts from the bytes already received.
    if (op) {
        op->totalBytes = bundle.size;
        op->downloadedBytes = transfer.downloaded;
    }
    const BundleDownloadResult result = co_await transfer.task;
    if (self->shutDown) co_return std::string(kStopped);
    // The first waiter to resume removes the transfer. A later one may find a newer transfer under
    // the same key, started after a failure, and comparing the task states keeps it from erasing
    // that one.
    if (auto again = self->transfers.find(key);
        again != self->transfers.end() && again->second.task.state() == transfer.task.state())
        self->transfers.erase(again);
    // The failed transfer has left the map by now, so the next request can start a new download.
    if (!result.ok) co_return Shown(result.errorText);
    self->verified[bundle.file] = bundle.sha256;
    co_return std::string();
}

// The bundle in memory, downloaded and verified first when needed; its bytes are checked again on read.
Task<BundleLoad> AcquireBundle(std::shared_ptr<Impl> self, CatalogueBundle bundle,
                               std::shared_ptr<AssetOperationState> op) {
    Task<std::string> downloading = EnsureDownloaded(self, bundle, op);
    const std::string error = co_await downloading;
    if (!error.empty()) co_return BundleLoad{nullptr, error};
    const std::string key = bundle.file + "#" + bundle.sha256;
    // A bundle that some handle still holds is reused without touching the disk. If lock gives
    // null, the last holder has let go and the file is read again.
    if (auto it = self->bundles.find(key); it != self->bundles.end())
        if (auto live = it->second.lock()) co_return BundleLoad{live, {}};
    const std::string path = BundlePath(bundle);
    const std::int64_t size = bundle.size;
    const std::string sha = bundle.sha256;
    const std::string file = bundle.file;
    // Reads, verifies and parses in one job, and each failing step returns its own reason with a
    // null bundle.
    auto job = RunOnWorker([path, size, sha, file]() -> BundleLoad {
        std::string why;
        std::optional<std::string> bytes = BundleDownloader::ReadVerified(path, size, sha, why);
        if (!bytes) return BundleLoad{nullptr, why};
        std::optional<ContentBundle> parsed = ContentBundle::Parse(*bytes, why);
        if (!parsed) return BundleLoad{nullptr, "bundle " + file + " is not a content bundle: " + why};
        return BundleLoad{std::make_shared<const ContentBundle>(std::move(*parsed)), {}};
    });
    BundleLoad load = co_await job;
    if (self->shutDown) co_return BundleLoad{nullptr, kStopped};
    if (!load.bundle) {
        // The file turned out to be unusable, so its verified mark is removed. The next request
        // then checks the file again and downloads it if that check fails.
        self->verified.erase(bundle.file);
        load.error = Shown(load.error);
        co_return load;
    }
    // Removes entries whose bundles have been freed, so the map does not grow with every bundle
    // ever loaded.
    std::erase_if(self->bundles, [](const auto& entry) { return entry.second.expired(); });
    // Two loads that both missed the map each parse a copy; the one stored last is shared with
    // later callers, and the other lives on through its own handles.
    self->bundles[key] = load.bundle;
    co_return load;
}

// Where a content-folder address is; nullopt when no folder has it.
std::optional<std::string> FindContentFile(const std::vector<std::string>& folders,
                                           const std::string& address) {
    // The address is about to be joined to a folder path, so one that does not pass as a path is
    // treated as not found before the disk is touched.
    if (!SafePath::IsValid(address)) return std::nullopt;
    // Folders are tried in the order they were added, and the first one with the file wins.
    for (const std::string& folder : folders) {
        const std::string path = folder + "/" + address;
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) return path;
    }
    return std::nullopt;
}

// Reports the bytes still to be fetched: 0 for entries made in code, content-folder files and
// verified bundles, otherwise the whole size of the bundle. An address found nowhere is a failure,
// not 0.
Task<> SizeRoutine(std::shared_ptr<Impl> self, std::string address,
                   std::shared_ptr<AssetResultState<std::int64_t>> state) {
    if (self->Local(address)) {
        state->result = 0;
        Succeed(*state);
        co_return;
    }
    Task<> loadingKept = EnsureActiveLoaded(self);
    co_await loadingKept;
    if (self->shutDown) co_return Fail(*state, kStopped);
    if (const CatalogueBundle* listed = self->RemoteBundle(address)) {
        const CatalogueBundle bundle = *listed;
        const std::string key = bundle.file + "#" + bundle.sha256;
        // During a transfer the check is skipped and the full size reported: a 1000-byte bundle
        // that is half downloaded still counts as 1000.
        if (!self->IsVerified(bundle) && !self->transfers.contains(key)) {
            const std::string path = BundlePath(bundle);
            const std::int64_t size = bundle.size;
            const std::string sha = bundle.sha256;
            auto job =
                RunOnWorker([path, size, sha] { return BundleDownloader::VerifyCached(path, size, sha); });
            const CachedBundleState cached = co_await job;
            if (self->shutDown) co_return Fail(*state, kStopped);
            if (cached == CachedBundleState::Valid) self->verified[bundle.file] = bundle.sha256;
        }
        state->result = self->IsVerified(bundle) ? 0 : bundle.size;
        Succeed(*state);
        co_return;
    }
    // Copied for the worker job, since folders may be added while it runs.
    const std::vector<std::string> folders = self->contentFolders;
    auto job = RunOnWorker([folders, address] { return FindContentFile(folders, address); });
    const std::optional<std::string> file = co_await job;
    if (self->shutDown) co_return Fail(*state, kStopped);
    if (!file) co_return Fail(*state, "no asset has the address \"" + Shown(address) + "\"");
    state->result = 0;
    Succeed(*state);
}

Task<> DownloadRoutine(std::shared_ptr<Impl> self, std::string address,
                       std::shared_ptr<AssetOperationState> state) {
    // An entry made in code has nothing to download, so it succeeds without waiting for the kept
    // catalogue.
    if (self->Local(address)) co_return Succeed(*state);
    Task<> loadingKept = EnsureActiveLoaded(self);
    co_await loadingKept;
    if (self->shutDown) co_return Fail(*state, kStopped);
    // The remote catalogue is asked before the folders, so a listed address hides a content file
    // of the same name, and a failed download does not fall back to that file.
    if (const CatalogueBundle* listed = self->RemoteBundle(address)) {
        Task<std::string> downloading = EnsureDownloaded(self, *listed, state);
        const std::string error = co_await downloading;
        if (!error.empty()) co_return Fail(*state, "cannot download \"" + Shown(address) + "\": " + error);
        co_return Succeed(*state);
    }
    const std::vector<std::string> folders = self->contentFolders;
    auto job = RunOnWorker([folders, address] { return FindContentFile(folders, address); });
    const std::optional<std::string> file = co_await job;
    if (self->shutDown) co_return Fail(*state, kStopped);
    // Content files need no download, but the address must still exist for the operation to
    // succeed.
    if (!file) co_return Fail(*state, "no asset has the address \"" + Shown(address) + "\"");
    Succeed(*state);
}

template <class T>
Task<> LoadValueRoutine(std::shared_ptr<Impl> self, std::string address,
                        std::shared_ptr<AssetResultState<T>> state) {
    // One routine serves both value types; the flag picks the wanted asset kind, the field that is
    // read and whether the file text is parsed.
    constexpr bool kData = std::is_same_v<T, json>;
    constexpr const char* kWanted = kData ? "data" : "text";
    // Entries made in code are templates or scenes, so finding one here means the caller asked for
    // the wrong kind.
    if (const Impl::LocalEntry* entry = self->Local(address))
        co_return Fail(*state,
                       "\"" + Shown(address) + "\" is a " + AssetKindName(entry->kind) + ", not " + kWanted);
    Task<> loadingKept = EnsureActiveLoaded(self);
    co_await loadingKept;
    if (self->shutDown) co_return Fail(*state, kStopped);
    if (const CatalogueBundle* listed = self->RemoteBundle(address)) {
        Task<BundleLoad> acquiring = AcquireBundle(self, *listed, state);
        const BundleLoad load = co_await acquiring;
        if (!load.bundle) co_return Fail(*state, "cannot load \"" + Shown(address) + "\": " + load.error);
        const BundleEntry* entry = load.bundle->Find(address);
        if (!entry) co_return Fail(*state, "its bundle has no entry \"" + Shown(address) + "\"");
        const AssetKind wanted = kData ? AssetKind::Data : AssetKind::Text;
        if (entry->kind != wanted)
            co_return Fail(
                *state, "\"" + Shown(address) + "\" is " + AssetKindName(entry->kind) + ", not " + kWanted);
        // Releasing has already ended the handle. Storing the result and the hold now would keep
        // the bundle in memory with no release left to drop it.
        if (state->released) co_return;
        if constexpr (kData)
            state->result = entry->data;
        else
            state->result = entry->text;
        // Holding the bundle lets other loads of it find it in memory until this handle lets go.
        state->hold = load.bundle;
        co_return Succeed(*state);
    }
    const std::vector<std::string> folders = self->contentFolders;
    // Finding, reading and parsing are done in one job, which returns either a value or an error
    // ready for the handle.
    auto job = RunOnWorker([folders, address]() -> FileValue<T> {
        FileValue<T> out;
        const std::optional<std::string> path = FindContentFile(folders, address);
        if (!path) {
            out.error = "no asset has the address \"" + Shown(address) + "\"";
            return out;
        }
        std::optional<std::string> text = Files::ReadAllText(*path);
        if (!text) {
            out.error = "cannot read \"" + Shown(address) + "\"";
            return out;
        }
        if constexpr (kData) {
            // Called with exceptions off, so malformed text comes back as a discarded value and
            // can be reported through the error.
            json parsed = json::parse(*text, nullptr, false);
            if (parsed.is_discarded()) {
                out.error = "\"" + Shown(address) + "\" is not JSON";
                return out;
            }
            out.value = std::move(parsed);
        } else {
            out.value = std::move(*text);
        }
        return out;
    });
    FileValue<T> loaded = co_await job;
    if (self->shutDown) co_return Fail(*state, kStopped);
    if (!loaded.value) co_return Fail(*state, loaded.error);
    // As on the bundle path, a released handle does not receive a value.
    if (state->released) co_return;
    state->result = std::move(loaded.value);
    Succeed(*state);
}

// The builder a template or scene address names, with the bundle it came from.
Task<BuilderLookup> FindBuilder(std::shared_ptr<Impl> self, std::string address, AssetKind kind,
                                std::shared_ptr<AssetOperationState> state) {
    BuilderLookup lookup;
    if (const Impl::LocalEntry* entry = self->Local(address)) {
        // The address exists but names the other kind; a remote entry of the same address is not
        // tried in its place.
        if (entry->kind != kind)
            lookup.error = "\"" + Shown(address) + "\" is a " + AssetKindName(entry->kind) + ", not a " +
                           AssetKindName(kind);
        else
            lookup.builder = entry->builder;
        co_return lookup;
    }
    Task<> loadingKept = EnsureActiveLoaded(self);
    co_await loadingKept;
    if (self->shutDown) {
        lookup.error = kStopped;
        co_return lookup;
    }
    const CatalogueBundle* listed = self->RemoteBundle(address);
    // Content folders are not searched here, since they supply only text and data.
    if (!listed) {
        lookup.error =
            "no " + std::string(AssetKindName(kind)) + " has the address \"" + Shown(address) + "\"";
        co_return lookup;
    }
    Task<BundleLoad> acquiring = AcquireBundle(self, *listed, state);
    const BundleLoad load = co_await acquiring;
    if (!load.bundle) {
        lookup.error = "cannot load \"" + Shown(address) + "\": " + load.error;
        co_return lookup;
    }
    const BundleEntry* entry = load.bundle->Find(address);
    if (!entry) {
        lookup.error = "its bundle has no entry \"" + Shown(address) + "\"";
    } else if (entry->kind != kind) {
        lookup.error =
            "\"" + Shown(address) + "\" is " + AssetKindName(entry->kind) + ", not a " + AssetKindName(kind);
    } else {
        // The builder name comes from the bundle, but its code must be registered in the program;
        // the callers check that before they use it.
        lookup.builder = entry->builder;
        lookup.data = entry->data;
        lookup.hold = load.bundle;
    }
    co_return lookup;
}

// Builds an instance of a template and ties it to the handle: releasing the handle destroys the
// object. hasParent is passed separately because a parent reference that has become empty looks
// the same as none at all.
Task<> InstantiateRoutine(std::shared_ptr<Impl> self, std::string address, Ref<Transform> parent,
                          bool hasParent, std::shared_ptr<AssetResultState<Ref<GameObject>>> state) {
    Task<BuilderLookup> finding = FindBuilder(self, address, AssetKind::Template, state);
    const BuilderLookup lookup = co_await finding;
    if (self->shutDown) co_return Fail(*state, kStopped);
    if (!lookup.error.empty()) co_return Fail(*state, lookup.error);
    // Checked before building, so that a release during the load does not leave an object that no
    // handle would destroy.
    if (state->released) co_return;
    if (!Templates::IsRegistered(lookup.builder))
        co_return Fail(*state, "template builder \"" + Shown(lookup.builder) + "\" is not registered");
    // The parent may have been destroyed during the load. Without this test the object would be
    // built with no parent instead of the load failing.
    if (hasParent && !parent)
        co_return Fail(*state, "the parent of \"" + Shown(address) + "\" was destroyed");
    GameObject* made = Templates::Instantiate(lookup.builder, hasParent ? parent.Get() : nullptr);
    if (!made) co_return Fail(*state, "template \"" + Shown(lookup.builder) + "\" was not built");
    const Ref<GameObject> instance(made);
    state->result = instance;
    state->hold = lookup.hold;
    // Captures a reference and not a raw pointer, so an object that the game has destroyed in the
    // meantime is not destroyed again.
    state->onRelease = [instance] {
        if (GameObject* object = instance.Get()) Destroy(object);
    };
    Succeed(*state);
}

// Resumes on the next drain of the main-thread queue.
Task<bool> NextDrain() {
    // The posted callback gets its own copy of the source and completes the same task, so it stays
    // valid after this function returns.
    TaskCompletionSource<bool> hop;
    MainThread::Post([hop] { hop.TrySetResult(true); });
    return hop.GetTask();
}

// Checks that the template can be built and returns its address and builder name without building
// anything. The handle keeps the bundle in memory until it is released.
Task<> LoadTemplateRoutine(std::shared_ptr<Impl> self, std::string address,
                           std::shared_ptr<AssetResultState<LoadedTemplate>> state) {
    Task<BuilderLookup> finding = FindBuilder(self, address, AssetKind::Template, state);
    const BuilderLookup lookup = co_await finding;
    // A local entry is found at once; its load still ends on a later frame, so callers see one timing.
    Task<bool> hop = NextDrain();
    co_await hop;
    // Tested after the extra wait, since both shutdown and a release may happen during it.
    if (self->shutDown) co_return Fail(*state, kStopped);
    if (!lookup.error.empty()) co_return Fail(*state, lookup.error);
    if (state->released) co_return;
    if (!Templates::IsRegistered(lookup.builder))
        co_return Fail(*state, "template builder \"" + Shown(lookup.builder) + "\" is not registered");
    state->result = LoadedTemplate{address, lookup.builder};
    state->hold = lookup.hold;
    Succeed(*state);
}

// The record SceneManager has just made for a load of this name: the newest one.
Scene NewestScene(const std::string& name) {
    // Relies on newer scenes having higher handles. With two records of one name, handles 3 and 7,
    // the result is 7; with no match it is 0.
    int newest = 0;
    for (const auto& record : Runtime::Require().scenes())
        if (record->name == name && record->handle > newest) newest = record->handle;
    return Scene(newest);
}

// Starts the scene load but leaves the handle open on success; PollScenes completes it in a later
// frame. Failures before that point end the handle here.
Task<> SceneRoutine(std::shared_ptr<Impl> self, std::string address, LoadSceneMode mode, bool activateOnLoad,
                    int priority, std::shared_ptr<AssetResultState<LoadedScene>> state) {
    Task<BuilderLookup> finding = FindBuilder(self, address, AssetKind::Scene, state);
    const BuilderLookup lookup = co_await finding;
    if (self->shutDown) co_return Fail(*state, kStopped);
    if (!lookup.error.empty()) co_return Fail(*state, lookup.error);
    // Past this point the engine is loading the scene, so a handle that has already been released
    // must stop here.
    if (state->released) co_return;
    if (!SceneManager::IsRegistered(lookup.builder))
        co_return Fail(*state, "scene builder \"" + Shown(lookup.builder) + "\" is not registered");
    AsyncOperationPtr operation = SceneManager::LoadSceneAsync(lookup.builder, mode);
    if (!operation) co_return Fail(*state, "scene \"" + Shown(lookup.builder) + "\" did not start loading");
    operation->SetAllowSceneActivation(activateOnLoad);
    operation->SetPriority(priority);
    // Must follow the load call with no await in between, or another load of the same scene name
    // could create a newer record and be picked instead.
    const Scene scene = NewestScene(lookup.builder);
    // The builder runs on a later frame and reads its data from here.
    if (!lookup.data.is_null()) self->sceneData[scene.handle()] = lookup.data;
    // The result is stored early because PollScenes reads the scene from it; the handle itself is
    // not done yet.
    state->result = LoadedScene{scene, operation};
    state->sceneOperation = operation;
    state->hold = lookup.hold;
    self->pendingScenes.push_back({state, activateOnLoad});
}

// Once per frame, right after the engine's scene operations. Handles are completed after the list is
// settled: a completion runs its listeners at once, and they may start new loads.
void PollScenes(Impl& impl) {
    std::vector<Impl::PendingScene> pending;
    // Takes the whole list, so that entries still waiting can be pushed back into the member while
    // this copy is walked.
    pending.swap(impl.pendingScenes);
    std::vector<std::pair<std::shared_ptr<AssetResultState<LoadedScene>>, bool>> finished;
    for (Impl::PendingScene& entry : pending) {
        AssetResultState<LoadedScene>& state = *entry.state;
        // Drops loads whose handle was released or failed while they waited.
        if (state.IsDone()) continue;
        const AsyncOperationPtr& operation = state.sceneOperation;
        // A finished operation counts as success only if its scene is still loaded, because
        // another load may have removed it in the meantime.
        if (operation->isDone())
            finished.emplace_back(entry.state, state.result && state.result->scene.isLoaded());
        else if (!entry.activateOnLoad && operation->progress() >= 0.9f)
            finished.emplace_back(entry.state, true);
        else
            impl.pendingScenes.push_back(std::move(entry));
    }
    // Scene data lasts as long as its scene: once the handle number is no longer valid, the entry
    // is removed.
    if (!impl.sceneData.empty())
        std::erase_if(impl.sceneData, [](const auto& entry) { return !Scene(entry.first).IsValid(); });
    for (auto& [state, loaded] : finished) {
        if (loaded)
            Succeed(*state);
        else
            Fail(*state, "the scene was unloaded before it activated");
    }
}

}  // namespace

// The hook holds only a weak pointer, so it does not keep the state alive and does nothing once
// the state is gone. Without a current runtime no hook is added, and scene loads would not be
// polled.
AssetCatalogue::AssetCatalogue() : impl_(std::make_shared<Impl>()) {
    impl_->runtime = Runtime::Current();
    if (impl_->runtime) {
        std::weak_ptr<Impl> weak = impl_;
        impl_->hookId = impl_->runtime->AddPhaseHook(FramePhase::Timers, [weak] {
            if (auto impl = weak.lock()) PollScenes(*impl);
        });
    }
}

AssetCatalogue::~AssetCatalogue() {
    // Set before cancelling, so a routine that wakes up because of the cancellation already sees
    // it and leaves the state alone.
    impl_->shutDown = true;
    impl_->cancellation.Cancel();
    // The stored pointer is followed only if that runtime is still the current one; otherwise it
    // may have been destroyed.
    if (impl_->runtime && Runtime::Current() == impl_->runtime)
        impl_->runtime->RemovePhaseHook(impl_->hookId);
}

AssetCatalogue& AssetCatalogue::Current() {
    return Runtime::Require().Service<AssetCatalogue>();
}

// Trailing slashes are removed because the catalogue and bundle paths are appended directly:
// "content//" becomes "content".
void AssetCatalogue::SetStaticContentBaseUrl(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    impl_->baseUrl = std::move(url);
}

const std::string& AssetCatalogue::StaticContentBaseUrl() const {
    return impl_->baseUrl;
}

void AssetCatalogue::SetCaFile(std::string path) {
    impl_->caFile = std::move(path);
}

void AssetCatalogue::SetRequestTimeoutSeconds(int seconds) {
    impl_->timeoutSeconds = seconds;
}

// Belongs to the catalogue alone: an update deletes files in it that the new catalogue does not
// list, so nothing else should be stored here.
std::string AssetCatalogue::BundleCacheFolder() {
    return Platform::TemporaryCachePath() + "/bundles";
}

std::string AssetCatalogue::CatalogueCacheFile() {
    return Platform::TemporaryCachePath() + "/content-catalogue.json";
}

// Strips trailing slashes but keeps a lone "/", so the root folder does not turn into an empty
// path.
bool AssetCatalogue::AddContentFolder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder.empty()) {
        Log::Error("AssetCatalogue: a content folder needs a path");
        return false;
    }
    impl_->contentFolders.push_back(std::move(folder));
    return true;
}

bool AssetCatalogue::RegisterTemplate(const std::string& address, const std::string& templateName) {
    return impl_->RegisterLocal(address, AssetKind::Template, templateName);
}

bool AssetCatalogue::RegisterScene(const std::string& address, const std::string& sceneName) {
    return impl_->RegisterLocal(address, AssetKind::Scene, sceneName);
}

Task<CatalogueCheckResult> AssetCatalogue::CheckForCatalogUpdates() {
    return CheckRoutine(impl_);
}

Task<bool> AssetCatalogue::UpdateCatalogs(std::vector<std::string> catalogues) {
    return UpdateRoutine(impl_, std::move(catalogues));
}

// Returns a copy that later updates do not affect. It is empty until a remote operation has read
// the kept catalogue or an update has been applied.
std::optional<RemoteCatalogue> AssetCatalogue::ActiveCatalogue() const {
    return impl_->active;
}

AssetHandle<std::int64_t> AssetCatalogue::GetDownloadSizeAsync(const std::string& address) {
    auto state = impl_->NewState<std::int64_t>();
    // The routine, the watcher and the handle share one state, so the handle ends even if the
    // routine faults. The other load calls follow the same pattern.
    Watch(SizeRoutine(impl_, address, state), state);
    return AssetHandle<std::int64_t>(state);
}

AssetOperation AssetCatalogue::DownloadDependenciesAsync(const std::string& address) {
    auto state = impl_->NewPlainState();
    Watch(DownloadRoutine(impl_, address, state), state);
    return AssetOperation(state);
}

AssetHandle<std::string> AssetCatalogue::LoadTextAsync(const std::string& address) {
    auto state = impl_->NewState<std::string>();
    Watch(LoadValueRoutine<std::string>(impl_, address, state), state);
    return AssetHandle<std::string>(state);
}

AssetHandle<json> AssetCatalogue::LoadDataAsync(const std::string& address) {
    auto state = impl_->NewState<json>();
    Watch(LoadValueRoutine<json>(impl_, address, state), state);
    return AssetHandle<json>(state);
}

AssetHandle<LoadedTemplate> AssetCatalogue::LoadTemplateAsync(const std::string& address) {
    auto state = impl_->NewState<LoadedTemplate>();
    Watch(LoadTemplateRoutine(impl_, address, state), state);
    return AssetHandle<LoadedTemplate>(state);
}

AssetHandle<Ref<GameObject>> AssetCatalogue::InstantiateAsync(const std::string& address, Transform* parent) {
    auto state = impl_->NewState<Ref<GameObject>>();
    // The parent is passed as a reference that can notice its destruction, with a flag recording
    // whether one was given.
    Watch(InstantiateRoutine(impl_, address, Ref<Transform>(parent), parent != nullptr, state), state);
    return AssetHandle<Ref<GameObject>>(state);
}

AssetHandle<LoadedScene> AssetCatalogue::LoadSceneAsync(const std::string& address, LoadSceneMode mode,
                                                        bool activateOnLoad, int priority) {
    auto state = impl_->NewState<LoadedScene>();
    Watch(SceneRoutine(impl_, address, mode, activateOnLoad, priority, state), state);
    return AssetHandle<LoadedScene>(state);
}

// Unloads the scene behind a load handle and then releases that handle. The returned operation is
// separate, so a failed unload leaves the load handle and its bundle as they were.
AssetOperation AssetCatalogue::UnloadSceneAsync(const AssetHandle<LoadedScene>& handle) {
    auto state = impl_->NewPlainState();
    AssetOperation unload(state);
    if (!handle.IsValid()) {
        Fail(*state, "cannot unload a scene through a handle that is not valid");
        return unload;
    }
    // Until the load has succeeded there is no scene to take from the result.
    if (!handle.HasResult()) {
        Fail(*state, "cannot unload a scene whose load has not succeeded");
        return unload;
    }
    const Scene scene = handle.Result().scene;
    std::shared_ptr<AssetOperationState> loaded = handle.state();
    if (!scene.IsValid()) {
        // Already gone (a single-mode load replaced it): nothing is left to unload.
        ReleaseState(*loaded);
        Succeed(*state);
        return unload;
    }
    AsyncOperationPtr operation = SceneManager::UnloadSceneAsync(scene);
    if (!operation) {
        Fail(*state, "the engine refused to unload scene \"" + Shown(scene.name()) + "\"");
        return unload;
    }
    state->sceneOperation = operation;
    // The load handle is released only after the scene has gone, so its bundle stays in memory
    // during the unload. The callback holds both states and works even if the caller drops the
    // handles. The test avoids releasing a handle that was released in the meantime.
    operation->OnCompleted([state, loaded](AsyncOperation&) {
        if (!loaded->released) ReleaseState(*loaded);
        Succeed(*state);
    });
    return unload;
}

// Returns true for a handle that was already released too. For a scene handle this lets go of the
// bundle but does not unload the scene; UnloadSceneAsync does that.
bool AssetCatalogue::Release(const AssetOperation& handle) {
    if (!handle.IsValid()) {
        Log::Warning("AssetCatalogue: Release of a handle that is not valid");
        return false;
    }
    ReleaseState(*handle.state());
    return true;
}

// Returns a copy, or JSON null for a scene that came without data. The data is there from the
// start of the load, so the scene's builder can read it.
json AssetCatalogue::SceneData(Scene scene) const {
    auto it = impl_->sceneData.find(scene.handle());
    return it == impl_->sceneData.end() ? json() : it->second;
}

}  // namespace engine
