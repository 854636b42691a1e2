#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/crypto/Sha256.h"
#include "standin/routes/ContentRoute.h"

using namespace assets_test;
using engine::AssetCatalogue;
using engine::AssetOperationStatus;
using engine::LoadSceneMode;
using Json = nlohmann::json;

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own, while the
// server, cache helpers and catalogue() come from AssetTest.
class AssetCatalogueTest : public AssetTest {};

}  // namespace

// Follows one catalogue from the first check to the next run. The three leftovers must survive
// until the update, because the new catalogue decides which cached files are still wanted.
TEST_F(AssetCatalogueTest, CatalogueUpdateOverHttpsListsTheBundlesAndCleansTheCache) {
    // Left from an earlier catalogue: an unlisted bundle, a stray partial download, a listed file of the
    // wrong size.
    WriteFile(CacheFile("retired.json"), "{}");
    // Partial downloads are named "~" + file + ".part", the same pattern the failing download
    // tests look for.
    WriteFile(CacheFile("~retired.json.part"), "{");
    // This name is listed in the new catalogue, so the file can be dropped for its size alone,
    // five bytes here, and not for being unknown.
    WriteFile(CacheFile("texts.json"), "short");

    const engine::CatalogueCheckResult check = Await(catalogue().CheckForCatalogUpdates());
    ASSERT_TRUE(check.succeeded) << check.error;
    EXPECT_EQ(check.catalogues, std::vector<std::string>{AssetCatalogue::RemoteCatalogueName});
    // Checking and applying are separate steps: the check returns names, and UpdateCatalogs has to
    // be given them before any address resolves.
    EXPECT_FALSE(catalogue().ActiveCatalogue()) << "a check alone changes nothing";

    ASSERT_TRUE(Await(catalogue().UpdateCatalogs(check.catalogues)));
    const std::optional<engine::RemoteCatalogue> active = catalogue().ActiveCatalogue();
    ASSERT_TRUE(active);
    ASSERT_EQ(active->bundles.size(), 2u);
    // The lookup goes by address, not by file or bundle name. The pointer is used while the local
    // copy in active is alive.
    const engine::CatalogueBundle* texts = active->FindByAddress("numbers");
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->file, "texts.json");
    EXPECT_EQ(texts->size, static_cast<std::int64_t>(kTextsBundle.size()));
    // Size and hash are computed from the same constant the server content is compared with, so
    // changing the bundle text needs no edit here.
    EXPECT_EQ(texts->sha256, engine::Sha256::HashHex(kTextsBundle));
    EXPECT_FALSE(Exists(CacheFile("retired.json")));
    EXPECT_FALSE(Exists(CacheFile("~retired.json.part")));
    EXPECT_FALSE(Exists(CacheFile("texts.json")));
    // The catalogue is kept in the cache too, and the cleaning must spare it, since the next run
    // below starts from this file.
    EXPECT_TRUE(Exists(AssetCatalogue::CatalogueCacheFile()));

    // Success with an empty list means "up to date"; a failed check is told apart by succeeded,
    // not by the list.
    const engine::CatalogueCheckResult again = Await(catalogue().CheckForCatalogUpdates());
    EXPECT_TRUE(again.succeeded);
    EXPECT_TRUE(again.catalogues.empty()) << "nothing changed on the server";

    // The next run starts from the kept catalogue: no update, and its addresses work before any check.
    AssetCatalogue nextRun;
    // A new object has no server set. It is pointed at one before use, as a check without a base
    // URL fails.
    Point(nextRun);
    engine::AssetHandle<std::int64_t> size = nextRun.GetDownloadSizeAsync("greeting");
    Await(size);
    EXPECT_EQ(size.Status(), AssetOperationStatus::Succeeded) << size.Error();
    const engine::CatalogueCheckResult nextCheck = Await(nextRun.CheckForCatalogUpdates());
    EXPECT_TRUE(nextCheck.succeeded);
    EXPECT_TRUE(nextCheck.catalogues.empty());
}

// Covers the whole life of a download: full size before, progress that never falls while it runs,
// size zero after, and a repeat that sends no request.
TEST_F(AssetCatalogueTest, DownloadSizeBeforeAndAfterAndProgressReachesOne) {
    ASSERT_TRUE(Update());
    engine::AssetHandle<std::int64_t> before = catalogue().GetDownloadSizeAsync("greeting");
    Await(before);
    ASSERT_EQ(before.Status(), AssetOperationStatus::Succeeded) << before.Error();
    // Nothing is cached yet, so the whole bundle counts, although the address names just one entry
    // in it.
    EXPECT_EQ(before.Result(), static_cast<std::int64_t>(kTextsBundle.size()));

    engine::AssetOperation download = catalogue().DownloadDependenciesAsync("greeting");
    std::int64_t last = 0;
    // The status is sampled on each poll, before IsDone is asked. Starting last at 0 also catches
    // a negative first value, and the upper bound catches bytes counted twice.
    ASSERT_TRUE(StepUntilDone([&] {
        const engine::DownloadProgress progress = download.GetDownloadStatus();
        EXPECT_GE(progress.downloadedBytes, last) << "progress went back";
        EXPECT_LE(progress.downloadedBytes, static_cast<std::int64_t>(kTextsBundle.size()));
        last = progress.downloadedBytes;
        return download.IsDone();
    }));
    ASSERT_EQ(download.Status(), AssetOperationStatus::Succeeded) << download.Error();
    const engine::DownloadProgress done = download.GetDownloadStatus();
    // The total is read after completion; the loop above makes no claim about it while the
    // transfer is still running.
    EXPECT_EQ(done.totalBytes, static_cast<std::int64_t>(kTextsBundle.size()));
    EXPECT_EQ(done.downloadedBytes, done.totalBytes);
    EXPECT_FLOAT_EQ(done.Percent(), 1.0f);
    EXPECT_FLOAT_EQ(download.PercentComplete(), 1.0f);
    EXPECT_EQ(ReadFile(CacheFile("texts.json")), kTextsBundle);

    engine::AssetHandle<std::int64_t> after = catalogue().GetDownloadSizeAsync("numbers");
    Await(after);
    EXPECT_EQ(after.Result(), 0) << "the other address of the same bundle is cached too";

    // Once cached, a download has nothing to fetch.
    const std::size_t fetches = RequestsTo(BundlePath("texts.json"));
    // The request count was taken just before this call, so the comparison below holds however
    // many requests the first download needed.
    engine::AssetOperation again = catalogue().DownloadDependenciesAsync("numbers");
    Await(again);
    EXPECT_EQ(again.Status(), AssetOperationStatus::Succeeded);
    EXPECT_EQ(again.GetDownloadStatus().totalBytes, 0);
    // With nothing to fetch the total is 0, so Percent() must report 1 here and not divide 0 by 0.
    EXPECT_FLOAT_EQ(again.GetDownloadStatus().Percent(), 1.0f);
    EXPECT_EQ(RequestsTo(BundlePath("texts.json")), fetches);
}

// All three operations start before the first Await, so the later ones meet a transfer in progress
// and not a finished file. One of them is a load, which must join the same transfer as the plain
// downloads.
TEST_F(AssetCatalogueTest, DownloadsOfOneBundleShareOneTransfer) {
    ASSERT_TRUE(Update());
    engine::AssetOperation first = catalogue().DownloadDependenciesAsync("greeting");
    engine::AssetOperation second = catalogue().DownloadDependenciesAsync("numbers");
    engine::AssetHandle<std::string> load = catalogue().LoadAssetAsync<std::string>("greeting");
    Await(first);
    Await(second);
    Await(load);
    EXPECT_EQ(first.Status(), AssetOperationStatus::Succeeded) << first.Error();
    EXPECT_EQ(second.Status(), AssetOperationStatus::Succeeded) << second.Error();
    EXPECT_EQ(load.Status(), AssetOperationStatus::Succeeded) << load.Error();
    // Exactly one request for three callers: a second would mean two transfers writing the same
    // cache file.
    EXPECT_EQ(RequestsTo(BundlePath("texts.json")), 1u);
}

// Covers a bundle whose bytes do not match the listed hash, then the recovery once the server
// sends the right ones.
TEST_F(AssetCatalogueTest, HashMismatchFailsTheDownloadAndDeletesTheFile) {
    ASSERT_TRUE(Update());
    standin::routes::SetBundleDamaged(server->state(), "texts.json", true);

    engine::AssetOperation download = catalogue().DownloadDependenciesAsync("greeting");
    Await(download);
    EXPECT_EQ(download.Status(), AssetOperationStatus::Failed);
    // The text has to name SHA-256, which shows that the hash comparison failed the download and
    // not a transport error or the size check.
    EXPECT_NE(download.Error().find("SHA-256"), std::string::npos) << download.Error();
    EXPECT_TRUE(download.IsValid()) << "a failed handle stays valid until released";
    EXPECT_FALSE(Exists(CacheFile("texts.json")));
    EXPECT_FALSE(Exists(CacheFile("~texts.json.part")));
    // The failed attempt must not count as cached, so the full size is still reported as
    // outstanding.
    engine::AssetHandle<std::int64_t> size = catalogue().GetDownloadSizeAsync("greeting");
    Await(size);
    EXPECT_EQ(size.Result(), static_cast<std::int64_t>(kTextsBundle.size()));
    // A load downloads and verifies first, so it fails the same way.
    engine::AssetHandle<std::string> load = catalogue().LoadAssetAsync<std::string>("greeting");
    Await(load);
    EXPECT_EQ(load.Status(), AssetOperationStatus::Failed);
    EXPECT_FALSE(load.HasResult());

    standin::routes::SetBundleDamaged(server->state(), "texts.json", false);
    // A failure is not remembered against the bundle: a fresh call to the same catalogue object
    // downloads again and succeeds.
    engine::AssetOperation retry = catalogue().DownloadDependenciesAsync("greeting");
    Await(retry);
    EXPECT_EQ(retry.Status(), AssetOperationStatus::Succeeded) << retry.Error();
    EXPECT_EQ(ReadFile(CacheFile("texts.json")), kTextsBundle);
}

TEST_F(AssetCatalogueTest, ABodyOfTheWrongSizeFailsAndIsDeleted) {
    ASSERT_TRUE(Update());
    // One body is far too short at 2 bytes, the other is the right content followed by 100 spaces,
    // so both directions of a size difference are covered.
    const std::string bodies[] = {"{}", kTextsBundle + std::string(100, ' ')};
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body.size());
        standin::Fault fault;
        // This fault kind sends the given body in place of the real one.
        fault.kind = standin::FaultKind::UnreadableBody;
        fault.body = body;
        server->SetFault(BundlePath("texts.json"), fault);
        engine::AssetOperation download = catalogue().DownloadDependenciesAsync("greeting");
        Await(download);
        EXPECT_EQ(download.Status(), AssetOperationStatus::Failed);
        EXPECT_FALSE(Exists(CacheFile("texts.json")));
        EXPECT_FALSE(Exists(CacheFile("~texts.json.part")));
    }
}

// A verified download is not enough for good: the file is altered behind the catalogue's back, and
// both the same object and a later one have to notice.
TEST_F(AssetCatalogueTest, ACachedBundleIsCheckedAgainWhenRead) {
    ASSERT_TRUE(Update());
    engine::AssetOperation download = catalogue().DownloadDependenciesAsync("greeting");
    Await(download);
    ASSERT_EQ(download.Status(), AssetOperationStatus::Succeeded);
    // Same size, other bytes: only the hash tells.
    std::string tampered = kTextsBundle;
    // "Hello" and "Hallo" are both five bytes, so the length stays equal and a size check would
    // pass.
    tampered.replace(tampered.find("Hello"), 5, "Hallo");
    WriteFile(CacheFile("texts.json"), tampered);

    engine::AssetHandle<std::string> load = catalogue().LoadAssetAsync<std::string>("greeting");
    Await(load);
    EXPECT_EQ(load.Status(), AssetOperationStatus::Failed);
    EXPECT_FALSE(Exists(CacheFile("texts.json")));
    // The failed load deleted the altered file, so this one downloads a new copy and returns the
    // original text.
    engine::AssetHandle<std::string> reload = catalogue().LoadAssetAsync<std::string>("greeting");
    Await(reload);
    ASSERT_EQ(reload.Status(), AssetOperationStatus::Succeeded) << reload.Error();
    EXPECT_EQ(reload.Result(), "Hello");

    // A later run trusts nothing it did not check itself.
    WriteFile(CacheFile("texts.json"), tampered);
    AssetCatalogue nextRun;
    Point(nextRun);
    // Even a size query checks the cached file in a new run: it reports the full size instead of 0
    // and removes the file.
    engine::AssetHandle<std::int64_t> size = nextRun.GetDownloadSizeAsync("greeting");
    Await(size);
    EXPECT_EQ(size.Result(), static_cast<std::int64_t>(kTextsBundle.size()));
    EXPECT_FALSE(Exists(CacheFile("texts.json")));
}

// One bad file name is enough to refuse the whole catalogue, even beside a valid entry. File names
// become paths in the cache folder, so they must stay plain names inside it.
TEST_F(AssetCatalogueTest, AnUnsafeBundleFileNameRejectsTheCatalogue) {
    ASSERT_TRUE(Update());
    // The hash of the one-byte text "x" goes with the size of 1 below, so hash and size are well
    // formed and the file name is the one thing left to object to.
    const std::string good = engine::Sha256::HashHex("x");
    // The names climb out of the folder, enter a subfolder, name the parent itself, and contain a
    // space.
    for (const char* file : {"../escape.json", "sub/dir.json", "..", "bad name.json"}) {
        SCOPED_TRACE(file);
        // Nested braces build an object where every element is a pair led by a string; {"fine"}
        // becomes an array of one address.
        const Json document = {
            {"version", 99},
            {"bundles",
             {{{"name", "fine"},
               {"file", "fine.json"},
               {"size", 1},
               {"sha256", good},
               {"addresses", {"fine"}}},
              {{"name", "evil"}, {"file", file}, {"size", 1}, {"sha256", good}, {"addresses", {"evil"}}}}}};
        standin::Fault fault;
        // The body is valid JSON here; the fault serves to replace what the server would send.
        fault.kind = standin::FaultKind::UnreadableBody;
        fault.body = document.dump();
        server->SetFault("/static-client/content/catalogue.json", fault);
        const engine::CatalogueCheckResult check = Await(catalogue().CheckForCatalogUpdates());
        EXPECT_FALSE(check.succeeded);
        EXPECT_NE(check.error.find("unsafe"), std::string::npos) << check.error;
        // The catalogue in use is untouched, so its content still loads.
        ASSERT_TRUE(catalogue().ActiveCatalogue());
        EXPECT_EQ(catalogue().ActiveCatalogue()->bundles.size(), 2u);
    }
}

// Runs each failure through a check or a download. That Await returns at all is the proof that
// nothing hangs; the status and a non-empty error follow.
TEST_F(AssetCatalogueTest, FailedFetchesFailTheOperationWithoutHanging) {
    struct Case {
        const char* name;
        bool catalogueFetch;  // else the bundle download
        standin::FaultKind kind;
    };
    const Case cases[] = {
        {"catalogue: failure status", true, standin::FaultKind::HtmlError},
        {"catalogue: dropped connection", true, standin::FaultKind::DropConnection},
        {"catalogue: empty body", true, standin::FaultKind::EmptyBody},
        {"bundle: failure status", false, standin::FaultKind::HtmlError},
        {"bundle: dropped connection", false, standin::FaultKind::DropConnection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin::Fault fault;
        fault.kind = c.kind;
        if (c.catalogueFetch) {
            server->SetFault("/static-client/content/catalogue.json", fault);
            const engine::CatalogueCheckResult check = Await(catalogue().CheckForCatalogUpdates());
            EXPECT_FALSE(check.succeeded);
            EXPECT_FALSE(check.error.empty());
        } else {
            // The update has to succeed first, so a catalogue fault set by an earlier case must no
            // longer be in force at this point.
            ASSERT_TRUE(Update());
            server->SetFault(BundlePath("texts.json"), fault);
            engine::AssetOperation download = catalogue().DownloadDependenciesAsync("greeting");
            Await(download);
            EXPECT_EQ(download.Status(), AssetOperationStatus::Failed);
            EXPECT_FALSE(download.Error().empty());
            EXPECT_FALSE(Exists(CacheFile("texts.json")));
        }
    }
    // Without a base URL there is nothing to ask.
    AssetCatalogue unset;
    const engine::CatalogueCheckResult check = Await(unset.CheckForCatalogUpdates());
    EXPECT_FALSE(check.succeeded);
    EXPECT_FALSE(Await(unset.UpdateCatalogs()));
}

// Each kind of operation gets an unknown address. None may throw or return an unusable handle; the
// failure arrives through the operation itself.
TEST_F(AssetCatalogueTest, UnknownAddressesFail) {
    ASSERT_TRUE(Update());
    engine::AssetHandle<std::int64_t> size = catalogue().GetDownloadSizeAsync("nowhere");
    engine::AssetOperation download = catalogue().DownloadDependenciesAsync("nowhere");
    engine::AssetHandle<Json> data = catalogue().LoadAssetAsync<Json>("nowhere");
    engine::AssetHandle<engine::LoadedScene> scene = catalogue().LoadSceneAsync("nowhere");
    engine::AssetHandle<engine::Ref<engine::GameObject>> instance = catalogue().InstantiateAsync("nowhere");
    // The handles have different result types, so they are visited through pointers to their
    // common base, which also avoids copying them.
    for (const engine::AssetOperation* op :
         std::initializer_list<const engine::AssetOperation*>{&size, &download, &data, &scene, &instance}) {
        Await(*op);
        EXPECT_EQ(op->Status(), AssetOperationStatus::Failed);
        EXPECT_NE(op->Error().find("nowhere"), std::string::npos) << op->Error();
    }
}
