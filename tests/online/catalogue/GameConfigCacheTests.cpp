/*
 * Exercises how the SDK gets its game configuration: from an enciphered cache file named after the
 * cohort and time stamp when that can be used, otherwise by a static download that is then written
 * to the file. The tests choose the source by writing, damaging or removing the file before a
 * load, then check the download count, the cached object, the events and the file. A login has to
 * come first, because it supplies the cohort and the time stamp. Parsing happens on workers, but
 * storing and the event belong to the main thread, so the tests step frames or settle before they
 * look.
 */
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CatalogueClientSupport.h"
#include "engine/core/MainThread.h"
#include "engine/platform/Files.h"
#include "frame/save/LocalFilePathAssistant.h"
#include "online/GameConfigCacheFile.h"

using namespace catalogue_test;
using Online::Server::Models::PublicGameConfig;
using FilePath = LocalFilePathAssistant::FilePath;

namespace {

class GameConfigCacheTest : public CatalogueClientTest {
protected:
    void SetUp() override {
        CatalogueClientTest::SetUp();
        if (HasFatalFailure()) return;
        LoginAs("device-config");
        ListenToCacheEvents();
        ASSERT_TRUE(sdk->loginResponse() && sdk->userProfileCache());
        cohort = sdk->userProfileCache()->cohort;
        timestamp = std::to_string(sdk->loginResponse()->gameConfigTimestamp);
        // With cohort "a" and time stamp 5 the save name is config/a/5, the file is
        // cache/config/a/5.dat in the test folder, and the download path is
        // /static-client/a/5/config. The names are computed once, so a test that logs in again
        // relies on getting the same pair.
        saveName = "config/" + cohort + "/" + timestamp;
        staticPath = "/static-client/" + cohort + "/" + timestamp + "/config";
    }

    // The pass phrase is static and outlives the fixture, so a test that sets it would otherwise
    // hand it on to the next one.
    void TearDown() override {
        GameConfigCacheFile::SetLocalConfigCypherKey("");
        CatalogueClientTest::TearDown();
    }

    bool Load() { return Finish(sdk->LoadGameConfigAsync()); }

    std::size_t Downloads() const {
        std::size_t count = 0;
        // Each comparison adds 0 or 1. Only this exact path counts, so tests that expect no
        // traffic at all look at the size of the request log instead.
        for (const standin::LoggedRequest& request : server->Requests()) count += request.path == staticPath;
        return count;
    }

    std::string CacheFile() const { return folder / ("cache/" + saveName + ".dat"); }

    // What the cache file holds, read as the loader reads it (null: absent or unreadable).
    std::optional<std::string> FileText() const {
        // This is more than a look: a file that cannot be deciphered is deleted by the read, so a
        // failed check here also changes what the next load finds.
        return LocalFilePathAssistant::LoadFile(saveName, FilePath::CacheFolder,
                                                GameConfigCacheFile::localConfigCypherKey());
    }

    void WriteCacheFile(const std::string& text, const std::string& passPhrase) {
        LocalFilePathAssistant::SaveFile(saveName, text, FilePath::CacheFolder, passPhrase);
        // The save may still be running on a worker when SaveFile returns. Without the wait, the
        // existence check and the load that follows could run ahead of the write.
        engine::ThreadPool::Shared().WaitIdle();
        ASSERT_TRUE(engine::Files::Exists(CacheFile()));
    }

    // Makes a new object on each call, so comparing its pointer with the cache shows whether a
    // load stored anything.
    static std::shared_ptr<PublicGameConfig> Sentinel() {
        auto config = std::make_shared<PublicGameConfig>();
        config->generalConfig.minimumClientVersion = "sentinel";
        return config;
    }

    std::string cohort;
    std::string timestamp;
    std::string saveName;
    std::string staticPath;
};

TEST_F(GameConfigCacheTest, AFirstLoadDownloadsAndWritesTheFileAndTheNextReadsItWithoutARequest) {
    EXPECT_TRUE(Load());
    EXPECT_EQ(Downloads(), 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"config"}));
    const std::shared_ptr<PublicGameConfig> downloaded = sdk->GameConfigCache();
    ASSERT_TRUE(downloaded);
    ASSERT_TRUE(downloaded->charactersConfig) << "the fixture configuration, links resolved";
    // Enciphered: the plain document is not in the file.
    const std::optional<std::string> raw = engine::Files::ReadAllText(CacheFile());
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->find("genc"), std::string::npos);
    const std::optional<std::string> text = FileText();
    ASSERT_TRUE(text);
    // The file holds the configuration as written out again from the object, not the bytes that
    // were downloaded.
    EXPECT_EQ(*text, json::Write(*downloaded));

    // A new client of the next start: the same cohort and time stamp come from the file.
    sdk = AzureSdk::Create();
    events.clear();
    ListenToCacheEvents();
    LoginAs("device-config");
    // The second login raises events and sends requests of its own. Clearing after it lets the
    // zero counts below speak for the load alone.
    events.clear();
    server->ClearRequests();
    EXPECT_TRUE(Load());
    EXPECT_EQ(Downloads(), 0u);
    EXPECT_EQ(server->Requests().size(), 0u);
    EXPECT_EQ(events, (std::vector<std::string>{"config"}));
    ASSERT_TRUE(sdk->GameConfigCache());
    // A different object with the same text shows that the configuration was built anew from the
    // file.
    EXPECT_NE(sdk->GameConfigCache(), downloaded);
    EXPECT_EQ(json::Write(*sdk->GameConfigCache()), json::Write(*downloaded));
}

TEST_F(GameConfigCacheTest, TheDownloadIsAPlainGetOfTheStaticContentWithoutHeaders) {
    Recorder seen;
    server->HandleStatic("GET", "/{cohort}/{timestamp}/config", [&seen](const standin::ApiRequest& request) {
        seen.Add(request);
        // An empty object is enough for the load to succeed, so this test does not depend on the
        // fixture content.
        return standin::ApiReply::Text(200, "{}", "application/json");
    });
    EXPECT_TRUE(Load());
    ASSERT_EQ(seen.Count(), 1u);
    const SeenRequest request = seen.Last();
    EXPECT_EQ(request.method, "GET");
    EXPECT_TRUE(request.body.empty());
    for (const char* name : {"version", "auth", "azureid"}) EXPECT_EQ(request.HeaderCount(name), 0) << name;
    EXPECT_EQ(Downloads(), 1u);
    EXPECT_EQ(sdk->RequestIndex(), 1) << "the login's id only: the download takes no request id";
}

// Whatever the file cannot give (absent, another pass phrase, "null", not a file of ours) is downloaded.
TEST_F(GameConfigCacheTest, AnUnusableCacheFileIsReplacedByADownload) {
    struct Case {
        const char* name;
        const char* text;        // null: no file
        const char* passPhrase;  // the one the file was written with
    };
    // The cases stop at different points: text under another pass phrase, or not enciphered at
    // all, cannot be read, while the text null can be read but gives no configuration. All of them
    // must end in one download.
    const Case cases[] = {
        {"no file", nullptr, ""},
        {"another pass phrase", "{}", "zzzz"},
        {"the text null", "null", "wibz"},
        {"an empty text", "", "wibz"},
        {"plain text, not enciphered", "{}", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before left a good file from its download, which the load would read instead
        // of meeting the case under test.
        std::filesystem::remove_all(folder / "cache");
        if (c.text) WriteCacheFile(c.text, c.passPhrase);
        server->ClearRequests();
        events.clear();
        // With the cache emptied, a configuration found afterwards must come from this load.
        sdk->SetGameConfigCache(nullptr);
        EXPECT_TRUE(Load());
        EXPECT_EQ(Downloads(), 1u);
        EXPECT_EQ(events, (std::vector<std::string>{"config"}));
        ASSERT_TRUE(sdk->GameConfigCache());
        const std::optional<std::string> text = FileText();
        ASSERT_TRUE(text) << "the download is written under the current pass phrase";
        EXPECT_EQ(*text, json::Write(*sdk->GameConfigCache()));
    }
}

TEST_F(GameConfigCacheTest, ThePassPhraseIsASettingAndAFileOfTheOldOneIsDownloadedAgain) {
    GameConfigCacheFile::SetLocalConfigCypherKey("k3y!");
    EXPECT_TRUE(Load());
    EXPECT_FALSE(LocalFilePathAssistant::LoadFile(saveName, FilePath::CacheFolder, "wibz"))
        << "the file is not written with the built-in pass phrase";
    // (That read deleted the file, as any unreadable cache file is; write it again.)
    EXPECT_TRUE(Load());
    // The request log has not been cleared since the start, so this counts the first load and the
    // one after the file was deleted.
    EXPECT_EQ(Downloads(), 2u);
    ASSERT_TRUE(LocalFilePathAssistant::LoadFile(saveName, FilePath::CacheFolder, "k3y!"));

    server->ClearRequests();
    EXPECT_TRUE(Load());
    EXPECT_EQ(Downloads(), 0u) << "read back with the same setting";

    GameConfigCacheFile::SetLocalConfigCypherKey("");
    EXPECT_EQ(GameConfigCacheFile::localConfigCypherKey(), "wibz");
    // The file on disk still belongs to the earlier setting. It cannot be read under the built-in
    // pass phrase, so this load downloads once more.
    EXPECT_TRUE(Load());
    EXPECT_EQ(Downloads(), 1u);
}

TEST_F(GameConfigCacheTest, AFailedDownloadLeavesNoConfigurationWritesNullAndTheNextLoadDownloadsAgain) {
    struct Case {
        const char* name;
        standin::Fault fault;
    };
    standin::Fault status = ResultCodeFault(4001, 503);
    standin::Fault unreadable = KindFault(standin::FaultKind::UnreadableBody);
    standin::Fault empty = KindFault(standin::FaultKind::EmptyBody);
    standin::Fault dropped = KindFault(standin::FaultKind::DropConnection);
    const Case cases[] = {{"failure status", status},
                          {"unreadable body", unreadable},
                          {"empty body", empty},
                          {"dropped connection", dropped}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder / "cache");
        // Planted so that the null expected below proves that a failed download clears the cache
        // rather than leaving the old configuration in place.
        sdk->SetGameConfigCache(Sentinel());
        events.clear();
        server->ClearRequests();
        server->SetFault(staticPath, c.fault);
        EXPECT_FALSE(Load()) << "a failed download is reported as a failure";
        EXPECT_EQ(Downloads(), 1u) << "not retried";
        EXPECT_EQ(sdk->GameConfigCache(), nullptr);
        // The event is raised for a failure too, so listeners must be ready to find the cache
        // null.
        EXPECT_EQ(events, (std::vector<std::string>{"config"}));
        // The text null marks the failure on disk. It reads as no configuration, which is what
        // sends the next load back to the network.
        EXPECT_EQ(FileText(), std::optional<std::string>("null"));

        // The fault is not cleared in between, so the first request has to use it up. The log is
        // not cleared either, hence two downloads and two events in total.
        EXPECT_TRUE(Load());
        EXPECT_EQ(Downloads(), 2u);
        EXPECT_TRUE(sdk->GameConfigCache());
        EXPECT_EQ(events, (std::vector<std::string>{"config", "config"}));
    }
}

TEST_F(GameConfigCacheTest, ADamagedCacheFileIsDeletedAndTheConfigurationStaysAsItWas) {
    // The fixture configuration with one character's power curve naming no curve: its links cannot be made.
    std::optional<std::string> fixture =
        engine::Files::ReadAllText(std::string(GAME_SOURCE_DIR) + "/content/fixtures/config.json");
    ASSERT_TRUE(fixture);
    // The ordered type keeps the members in file order, so the text dumped below differs in its
    // data only by the one changed link. `characters` is a reference into this document, and the
    // edit through it is what gets dumped.
    nlohmann::ordered_json unlinked = nlohmann::ordered_json::parse(*fixture);
    nlohmann::ordered_json& characters = unlinked["chc"]["cmd"];
    ASSERT_FALSE(characters.empty());
    characters.begin().value()["sm"]["pm"] = "no-such-curve";

    // Each text is enciphered properly and fails only later: while parsing, while reading a
    // member, or while resolving links. That separates these cases from a file that cannot be read
    // at all, which is replaced by a download at once.
    const std::string damaged[] = {
        "{\"genc\": ",                    // cut short
        "{\"genc\": {\"mm\": \"yes\"}}",  // a member of the wrong type
        unlinked.dump(),                  // a link that names nothing
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text.substr(0, 40));
        WriteCacheFile(text, "wibz");
        const std::shared_ptr<PublicGameConfig> sentinel = Sentinel();
        sdk->SetGameConfigCache(sentinel);
        events.clear();
        server->ClearRequests();
        // The load reports success and raises the event although nothing new was stored. A true
        // result therefore does not mean that the configuration is new, or that there is one.
        EXPECT_TRUE(Load());
        EXPECT_EQ(sdk->GameConfigCache(), sentinel);
        EXPECT_EQ(events, (std::vector<std::string>{"config"}));
        EXPECT_FALSE(engine::Files::Exists(CacheFile()));
        EXPECT_EQ(Downloads(), 0u) << "the next load downloads, not this one";
    }
    events.clear();
    // The last damaged file was deleted by the load before, so this one finds no file and
    // downloads.
    EXPECT_TRUE(Load());
    EXPECT_EQ(Downloads(), 1u);
}

// Server text never becomes a path or a URL: a cohort outside [A-Za-z0-9_-]+ stops the load before the file
// or the network is touched.
TEST_F(GameConfigCacheTest, ACohortThatIsNotAPlainNameIsRefusedWithNothingReadWrittenOrFetched) {
    // Each entry breaks the plain-name rule in its own way: dots, either kind of slash, a blank, a
    // tab, a percent sign or a letter outside ASCII. The percent sign matters because c%2F would
    // carry an encoded slash into the URL.
    const char* cohorts[] = {"", "..", "../../outside", "a/b", "a\\b", "with space", "c%2F", "tab\t", "ü"};
    for (const char* bad : cohorts) {
        SCOPED_TRACE(std::string("cohort \"") + bad + "\"");
        std::filesystem::remove_all(folder / "cache");
        const std::shared_ptr<PublicGameConfig> sentinel = Sentinel();
        sdk->SetGameConfigCache(sentinel);
        // Changed in the cached profile itself, after the login, so the loader has to check the
        // cohort at the time of the load.
        sdk->userProfileCache()->cohort = bad;
        events.clear();
        server->ClearRequests();
        // A new capture in each round, so the message found below was logged for this cohort and
        // not for an earlier one.
        engine::LogCapture log;
        EXPECT_FALSE(Load());
        EXPECT_EQ(server->Requests().size(), 0u);
        // Unlike a failed download, a refusal raises no event and leaves the cached configuration
        // alone.
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(sdk->GameConfigCache(), sentinel);
        EXPECT_FALSE(std::filesystem::exists(folder / "cache"));
        // Unchecked, "../../outside" would turn cache/config/../../outside into a folder beside
        // the cache folder, which is the place looked at here.
        EXPECT_FALSE(std::filesystem::exists(folder / "outside"));
        EXPECT_TRUE(log.Contains("not a plain name"));
    }
    // The gate was opened again each time.
    sdk->userProfileCache()->cohort = cohort;
    EXPECT_TRUE(Load());
}

TEST_F(GameConfigCacheTest, BeforeALoginNothingIsLoaded) {
    // A new client has no login response or profile, so there is no cohort or time stamp to build
    // a name from. The login made in SetUp belonged to the client replaced here.
    sdk = AzureSdk::Create();
    events.clear();
    ListenToCacheEvents();
    server->ClearRequests();
    EXPECT_FALSE(Load());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(server->Requests().size(), 0u);
    EXPECT_FALSE(std::filesystem::exists(folder / "cache"));
}

// The parse runs on a worker but only the main thread stores: between frames, with every worker job done,
// the cache is still the old one until the main thread has stored the new one and raised the event.
TEST_F(GameConfigCacheTest, AWorkerNeverTouchesTheCache) {
    EXPECT_TRUE(Load());  // a download, so the next load reads the file
    for (const char* path : {"from the file", "from a download"}) {
        SCOPED_TRACE(path);
        if (std::string(path) == "from a download") std::filesystem::remove_all(folder / "cache");
        const std::shared_ptr<PublicGameConfig> sentinel = Sentinel();
        sdk->SetGameConfigCache(sentinel);
        bool seenOnMainThread = false;
        bool storedBeforeEvent = false;
        int raised = 0;
        // The address of `raised` is the key of this callback; the Unregister call at the end of
        // the round finds it by that key, whatever its body.
        sdk->OnGameConfigCacheUpdated.Register(EmptyVoidDelegate::Callback::Keyed(&raised, [&] {
            ++raised;
            seenOnMainThread = engine::MainThread::IsMainThread();
            // Read inside the callback, so it shows the cache at the moment of the event: the new
            // object must already be in place when listeners run.
            storedBeforeEvent = sdk->GameConfigCache() && sdk->GameConfigCache() != sentinel;
        }));
        engine::Task<bool> loading = sdk->LoadGameConfigAsync();
        for (int frame = 0; frame < 400 && !loading.IsCompleted(); ++frame) {
            // Worker jobs finish here, while the main thread has not yet run its part. A store
            // made by a worker would show up in the check below, before Step gives the main thread
            // its turn.
            engine::ThreadPool::Shared().WaitIdle();
            // Once the event has been raised the cache rightly holds the new object, so the
            // comparison applies only before that.
            if (raised == 0) {
                EXPECT_EQ(sdk->GameConfigCache(), sentinel) << "stored off the main thread";
            }
            harness.Step(0.0f);
        }
        Settle();
        ASSERT_TRUE(loading.IsCompletedSuccessfully());
        EXPECT_TRUE(loading.Result());
        EXPECT_EQ(raised, 1);
        EXPECT_TRUE(seenOnMainThread);
        EXPECT_TRUE(storedBeforeEvent);
        // The callback refers to locals of this round, so it has to go before they do. The next
        // round then registers its own.
        sdk->OnGameConfigCacheUpdated.Unregister(EmptyVoidDelegate::Callback::Keyed(&raised, [] {}));
    }
}

TEST_F(GameConfigCacheTest, TwoLoadsStartedTogetherRunOneAfterTheOther) {
    engine::Task<bool> first = sdk->LoadGameConfigAsync();
    engine::Task<bool> second = sdk->LoadGameConfigAsync();
    std::vector<bool> firstDoneAtEvent;
    // Registering after both calls is early enough, because the events come from the main thread
    // during Settle.
    sdk->OnGameConfigCacheUpdated.Register(EmptyVoidDelegate::Callback::Keyed(
        &firstDoneAtEvent, [&] { firstDoneAtEvent.push_back(first.IsCompleted()); }));
    Settle();
    ASSERT_TRUE(first.IsCompletedSuccessfully() && second.IsCompletedSuccessfully());
    EXPECT_TRUE(first.Result());
    EXPECT_TRUE(second.Result());
    // The first event comes from inside the first load, before its task completes, and gives
    // false. The second gives true only if the second load stored its result after the first had
    // completed.
    EXPECT_EQ(firstDoneAtEvent, (std::vector<bool>{false, true}));
    EXPECT_TRUE(sdk->GameConfigCache());
}

// The download goes around the game-wide lock, so it is on the wire while a catalogue request is held.
TEST_F(GameConfigCacheTest, TheDownloadDoesNotWaitForACatalogueRequest) {
    auto release = std::make_shared<std::promise<void>>();
    // The handler takes its own copy of the shared future, so it can wait on another thread while
    // the test keeps the promise.
    std::shared_future<void> released = release->get_future().share();
    // Set by the handler and polled by the test thread, hence atomic.
    std::atomic<bool> holding{false};
    server->Handle("POST", "/test/held", [released, &holding](const standin::ApiRequest&) {
        holding = true;
        // Bounded, so a broken client cannot hang the test run.
        released.wait_for(std::chrono::seconds(30));
        return standin::ApiReply::Json(nlohmann::json::object());
    });
    AsyncRequest<EmptyRequest, EmptyResultCommon> held{"/test/held", ApiMethodType::POST};
    held.SetUserSession(sdk->sessionApi());
    engine::Task<AsyncResponse<EmptyResultCommon>> request =
        sdk->ExecuteRequest(held, std::make_shared<EmptyRequest>());
    // The load must not start until the handler is known to be holding the request; otherwise it
    // could finish first and prove nothing. The frame limit ends the loop if the request never
    // arrives.
    for (int frame = 0; frame < 200000 && !holding; ++frame) {
        harness.Step(0.0f);
        std::this_thread::yield();
    }
    ASSERT_TRUE(holding.load());

    engine::Task<bool> loading = sdk->LoadGameConfigAsync();
    // Frames only: a worker is blocked in the held exchange, so waiting for idle workers would never end.
    for (int frame = 0; frame < 200000 && !loading.IsCompleted(); ++frame) {
        harness.Step(0.0f);
        std::this_thread::yield();
    }
    EXPECT_TRUE(loading.IsCompletedSuccessfully());
    EXPECT_TRUE(holding.load());
    // Together with the completed load above, this shows the order: the configuration arrived
    // while the other exchange was still open.
    EXPECT_FALSE(request.IsCompleted()) << "the catalogue request is still held";
    // Has to come before Settle, which could otherwise not finish until the handler's own time
    // limit ran out.
    release->set_value();
    Settle();
    ASSERT_TRUE(request.IsCompletedSuccessfully());
    EXPECT_TRUE(request.Result().IsValidReponse());
    EXPECT_TRUE(sdk->GameConfigCache());
}

}  // namespace
