/*
 * Runs SpriteDownloader against a local HTTPS server and checks how requests for one address are
 * joined, where pictures are kept and which file names are refused. The fixture points the data
 * folder and the CA file at a temporary folder, registers paths that reply with a picture, a 404,
 * a text or a late picture, and creates the component. Tests start downloads with callbacks from
 * Answer and step frames through Pump, because the exchanges run on worker threads while the
 * downloader goes on frame by frame. The server's list of seen requests tells a real download from
 * an answer out of memory or from disk.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Files.h"
#include "engine/platform/Folders.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/testing/Harness.h"
#include "frame/spine/GlobalCallbacks.h"
#include "online/SpriteDownloader.h"
#include "support/FrameStepping.h"
#include "support/HttpsTestServer.h"
#include "support/TempFolder.h"

using namespace std::chrono_literals;
using test_support::ClosedPort;
namespace fs = std::filesystem;

namespace {

// A complete 1 x 1 PNG picture.
const std::vector<std::uint8_t> kPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00,
    0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01,
    0x0D, 0x0A, 0x2D, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// The start of a JPEG picture of 3 x 2: the JFIF segment, then the frame header.
const std::vector<std::uint8_t> kJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',  'F',  0x00,
                                         0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xC0,
                                         0x00, 0x11, 0x08, 0x00, 0x02, 0x00, 0x03, 0x03, 0x01, 0x22, 0x00,
                                         0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9};

// Built from the iterator pair, so zero bytes are kept; going through a C string would cut the
// picture at the first one.
std::string AsText(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// What one request was answered, and how often.
struct Answer {
    int calls = 0;
    // Empty until the first answer, so comparing with false also fails when nothing has been
    // answered.
    std::optional<bool> success;
    SpriteDownloader::DownloadFinished Callback() {
        // The callback holds a pointer to this object, so an Answer has to stay in place until its
        // request has been answered.
        return [this](bool ok) {
            ++calls;
            success = ok;
        };
    }
};

}  // namespace

class SpriteDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin::CertificatePaths certificates;
        // If this fails, googletest skips the test body but still runs TearDown, which therefore
        // has to cope with a server that was never made.
        ASSERT_TRUE(test_support::MakeTestCertificates(folder, certificates));
        // The server's certificate comes from the test's own authority, which the client would not
        // accept without this file.
        engine::HttpClient::SetCaFile(certificates.caCertificateFile);
        // Lies inside the temporary folder, so a picture saved by one test is not found by the
        // next.
        engine::Platform::SetPersistentDataPath(folder.Path() + "/data");
        server.emplace(certificates);
        auto& http = server->http();
        // Matches one path part of any length, even none, so /img/ on its own would get a picture
        // too. When such an address fails, it is the downloader that turned it down.
        http.Get(R"(/img/([^/]*))", [this](const httplib::Request& req, httplib::Response& res) {
            // Each handler records its request before replying. The counts taken from Seen and the
            // wait in WaitForRequests depend on it.
            server->Record(req);
            res.set_content(AsText(kPng), "image/png");
        });
        http.Get("/missing/gone.png", [this](const httplib::Request& req, httplib::Response& res) {
            server->Record(req);
            res.status = 404;
        });
        http.Get("/text/notes.png", [this](const httplib::Request& req, httplib::Response& res) {
            server->Record(req);
            res.set_content("hello", "text/plain");
        });
        // Holds the reply until the server stops, which gives a test time to act while the
        // download is open. The 20 seconds keep a test that goes wrong from hanging for good.
        http.Get("/slow/late.png", [this](const httplib::Request& req, httplib::Response& res) {
            server->Record(req);
            server->WaitForStop(20s);
            res.set_content(AsText(kPng), "image/png");
        });
        // Started after the handlers are in place, so no request can meet a server that lacks
        // them.
        server->Start();
        downloader = engine::GameObject::Create("SpriteDownloader")->AddComponent<SpriteDownloader>();
    }

    void TearDown() override {
        // The server goes first because stopping it releases a handler held in /slow/late.png.
        // Waiting for the workers first could take until that handler's 20 seconds are over.
        server.reset();
        engine::ThreadPool::Shared().WaitIdle();  // exchanges still running end before the folders go
        // Both settings are process-wide and would go on naming a folder that is deleted along
        // with the fixture.
        engine::HttpClient::SetCaFile("");
        engine::Platform::SetPersistentDataPath("");
    }

    // Frames until the condition holds, letting the exchanges on the workers finish in between.
    bool Pump(const std::function<bool()>& done) { return test_support::StepUntilDone(harness, done); }

    std::string Url(const std::string& path) const { return server->Url(path); }
    // The name is appended directly, so LocalImagePath has to end with a separator.
    std::string ImageFile(const std::string& name) const { return SpriteDownloader::LocalImagePath() + name; }
    // A folder that does not exist counts as 0 files, which is the normal case when nothing has
    // been written.
    std::size_t FilesUnder(const std::string& path) const {
        std::size_t count = 0;
        std::error_code ignored;
        if (!fs::exists(path)) return 0;
        for (const auto& entry : fs::recursive_directory_iterator(path, ignored))
            count += entry.is_regular_file() ? 1 : 0;
        return count;
    }

    // Members are destroyed in reverse order, so the harness, declared first, outlives the folder
    // and the server.
    engine::testing::Harness harness;
    test_support::TempFolder folder;
    // Optional because the server needs the certificates that SetUp makes, and because TearDown
    // has to end it before the other members go.
    std::optional<test_support::HttpsTestServer> server;
    // Belongs to its game object and not to the fixture, so it must not be used once that object
    // is destroyed.
    SpriteDownloader* downloader = nullptr;
};

TEST_F(SpriteDownloaderTest, OneDownloadPerAddressKeptInMemoryAndOnDisk) {
    const std::string url = Url("/img/offer_12.png");
    Answer first;
    Answer second;
    downloader->StartDownloadImage(url, first.Callback());
    downloader->StartDownloadImage(url, second.Callback());  // while the first is on the wire
    EXPECT_TRUE(downloader->IsDownloading(url));
    ASSERT_TRUE(Pump([&] { return first.calls && second.calls; }));
    EXPECT_EQ(first.success, true);
    EXPECT_EQ(second.success, true);
    EXPECT_EQ(first.calls + second.calls, 2) << "each request is answered once";
    EXPECT_EQ(server->Seen().size(), 1u) << "the second request waited for the first download";
    EXPECT_FALSE(downloader->IsDownloading(url));

    EXPECT_TRUE(downloader->IsCachedImageDownloaded(url));
    const auto sprite = downloader->GetLocalCachedImage(url);
    ASSERT_TRUE(sprite.has_value());
    EXPECT_EQ(sprite->width, 1.0f);
    EXPECT_EQ(sprite->height, 1.0f);
    EXPECT_EQ(sprite->pivot.x, 0.5f);
    // The id is the path of the file on disk.
    EXPECT_EQ(sprite->id, ImageFile("offer_12"));
    EXPECT_EQ(engine::Files::ReadAllBytes(ImageFile("offer_12")), kPng) << "named without the extension";

    // Known now: answered at the end of the frame, without asking the server.
    Answer third;
    // Pictures are known by file name: offer_12.png?v=2 comes down to offer_12, so a new query
    // alone does not fetch a new picture.
    downloader->StartDownloadImage(Url("/img/offer_12.png?v=2"), third.Callback());
    // Even a known picture is not answered inside the call, unlike a refused name. One step is
    // enough to bring the answer.
    EXPECT_EQ(third.calls, 0);
    harness.Step();
    EXPECT_EQ(third.success, true);
    EXPECT_EQ(server->Seen().size(), 1u) << "same file name, same picture";
}

TEST_F(SpriteDownloaderTest, PicturesOnDiskOutliveAReset) {
    Answer answer;
    downloader->StartDownloadImage(Url("/img/banner.png"), answer.Callback());
    ASSERT_TRUE(Pump([&] { return answer.calls > 0; }));
    ASSERT_EQ(answer.success, true);

    GlobalCallbacks::OnRebootGame.NotifyAction();  // empties the memory
    EXPECT_TRUE(downloader->IsCachedImageDownloaded(Url("/img/banner.png"))) << "the file is still there";
    // This address was not downloaded. Its name comes down to banner as well, so the file saved
    // for banner.png is found: neither the folder nor the extension is part of the key.
    const auto sprite = downloader->GetLocalCachedImage(Url("/other/place/banner.jpg"));
    ASSERT_TRUE(sprite.has_value());
    EXPECT_EQ(sprite->width, 1.0f);
    Answer again;
    downloader->StartDownloadImage(Url("/img/banner.png"), again.Callback());
    ASSERT_TRUE(Pump([&] { return again.calls > 0; }));
    EXPECT_EQ(again.success, true);
    // Still the single request from the beginning, so the download asked for after the reset was
    // answered from disk.
    EXPECT_EQ(server->Seen().size(), 1u);

    // A JPEG placed on disk reads with its own size.
    downloader->SaveLocalImage("photo", &kJpeg);
    const auto photo = downloader->GetLocalCachedImage("https://cdn.example/photo.jpg");
    // kJpeg is only the start of a picture, so the size of 3 x 2 has to come from its header
    // without decoding any pixels.
    ASSERT_TRUE(photo.has_value());
    EXPECT_EQ(photo->width, 3.0f);
    EXPECT_EQ(photo->height, 2.0f);
}

TEST_F(SpriteDownloaderTest, AFailedDownloadAnswersEveryWaiterWithFalse) {
    const std::string url = Url("/missing/gone.png");
    Answer first;
    Answer waiting;
    downloader->StartDownloadImage(url, first.Callback());
    downloader->StartDownloadImage(url, waiting.Callback());
    ASSERT_TRUE(Pump([&] { return first.calls && waiting.calls; }));
    EXPECT_EQ(first.success, false);
    EXPECT_EQ(waiting.success, false);
    EXPECT_EQ(server->Seen().size(), 1u) << "the waiter does not try again on its own";
    // A failure leaves no file, no sprite and no open download. Any of these left behind could
    // keep the later request below from reaching the server.
    EXPECT_FALSE(downloader->IsCachedImageDownloaded(url));
    EXPECT_FALSE(downloader->GetLocalCachedImage(url).has_value());
    EXPECT_FALSE(engine::Files::Exists(ImageFile("gone")));
    EXPECT_FALSE(downloader->IsDownloading(url));

    // A later request tries again.
    Answer later;
    downloader->StartDownloadImage(url, later.Callback());
    ASSERT_TRUE(Pump([&] { return later.calls > 0; }));
    EXPECT_EQ(later.success, false);
    EXPECT_EQ(server->Seen().size(), 2u);
}

TEST_F(SpriteDownloaderTest, RepliesThatAreNoPictureAndUnreachableServersFail) {
    struct Case {
        const char* name;
        std::string url;
        std::string file;
    };
    // The text reply arrives without an error status, so the status alone can't decide success;
    // the body has to be recognised as a picture. The second address gets no reply at all.
    const Case cases[] = {
        {"a text body", Url("/text/notes.png"), "notes"},
        {"nobody listening", "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/img/closed.png",
         "closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer answer;
        downloader->StartDownloadImage(c.url, answer.Callback());
        ASSERT_TRUE(Pump([&] { return answer.calls > 0; }));
        EXPECT_EQ(answer.success, false);
        EXPECT_FALSE(downloader->IsCachedImageDownloaded(c.url));
        EXPECT_FALSE(engine::Files::Exists(ImageFile(c.file)));
    }

    // A damaged file on disk is not a picture either: it is fetched again and replaced.
    ASSERT_TRUE(engine::Files::CreateDirectories(SpriteDownloader::LocalImagePath()));
    ASSERT_TRUE(engine::Files::WriteAllTextAtomic(ImageFile("damaged"), "not a picture"));
    EXPECT_FALSE(downloader->GetLocalCachedImage(Url("/img/damaged.png")).has_value());
    Answer repaired;
    downloader->StartDownloadImage(Url("/img/damaged.png"), repaired.Callback());
    ASSERT_TRUE(Pump([&] { return repaired.calls > 0; }));
    EXPECT_EQ(repaired.success, true);
    EXPECT_EQ(engine::Files::ReadAllBytes(ImageFile("damaged")), kPng);
}

TEST_F(SpriteDownloaderTest, FileNamesOfAddresses) {
    struct Case {
        const char* url;
        const char* name;
        bool safe;
    };
    // The name is what follows the last slash, without query, fragment and last extension, so
    // a.b-c.png keeps a.b-c. Cutting the extension off ..png and ...png leaves . and .., which are
    // folder names and refused. Escapes are not decoded: %2e%2e%2fsecret stays as written and is
    // refused in that form.
    const Case cases[] = {
        {"https://cdn.example/offers/offer_12.png", "offer_12", true},
        {"https://cdn.example/offers/offer_12.png?v=3#top", "offer_12", true},
        {"https://cdn.example/a.b-c.png", "a.b-c", true},
        {"https://cdn.example/noext", "noext", true},
        {"https://cdn.example/offers/", "", false},
        {"https://cdn.example/offers/.png", "", false},
        {"https://cdn.example/offers/..png", ".", false},
        {"https://cdn.example/offers/...png", "..", false},
        {"https://cdn.example/offers/%2e%2e%2fsecret.png", "%2e%2e%2fsecret", false},
        {"https://cdn.example/offers/a%20b.png", "a%20b", false},
        {"https://cdn.example/offers/a b.png", "a b", false},
        {"https://cdn.example/offers/a\\..\\b.png", "a\\..\\b", false},
        {"https://cdn.example/offers/tab\tname.png", "tab\tname", false},
        {"https://cdn.example/offers/\xC3\xBC.png", "\xC3\xBC", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(SpriteDownloader::GetFileNameFromURL(c.url), c.name);
        EXPECT_EQ(SpriteDownloader::IsSafeImageName(SpriteDownloader::GetFileNameFromURL(c.url)), c.safe);
    }
    // The longest accepted name has 255 characters, the usual limit of file systems for one name.
    EXPECT_TRUE(SpriteDownloader::IsSafeImageName(std::string(255, 'a')));
    EXPECT_FALSE(SpriteDownloader::IsSafeImageName(std::string(256, 'a')));
}

TEST_F(SpriteDownloaderTest, UnsafeFileNamesAreRefusedWithALogLine) {
    const std::string dataFolder = folder.Path() + "/data";
    // Each address comes down to a name that IsSafeImageName refuses; the last one has 300
    // characters, past the limit of 255.
    const std::string urls[] = {
        Url("/img/%2e%2e%2f%2e%2e%2fsecret.png"),
        Url("/img/..png"),
        Url("/img/"),
        Url("/img/a%20b.png"),
        "https://cdn.example/img/" + std::string(300, 'x') + ".png",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url.substr(0, 80));
        engine::LogCapture log;
        Answer answer;
        downloader->StartDownloadImage(url, answer.Callback());
        EXPECT_EQ(answer.success, false) << "answered at once";
        EXPECT_TRUE(log.Contains("refused")) << log.Text();
        EXPECT_FALSE(downloader->IsCachedImageDownloaded(url));
        EXPECT_FALSE(downloader->GetLocalCachedImage(url).has_value());
        // A frame more would bring out a second answer if a routine had been started in spite of
        // the refusal.
        harness.Step();
        EXPECT_EQ(answer.calls, 1);
    }
    EXPECT_TRUE(server->Seen().empty()) << "nothing is fetched for a refused name";

    engine::LogCapture log;
    // SaveLocalImage has to check names itself, because here they do not come out of an address.
    downloader->SaveLocalImage("../escaped", &kPng);
    downloader->SaveLocalImage("sub/dir", &kPng);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    downloader->SaveLocalImage("fine", nullptr);  // no data: nothing written
    // Counts the whole data folder and not just the image folder; the next check looks beside it,
    // where a name with .. could have led.
    EXPECT_EQ(FilesUnder(dataFolder), 0u);
    EXPECT_FALSE(fs::exists(folder.Path() + "/escaped"));
}

TEST_F(SpriteDownloaderTest, ResetAndDestructionAnswerWaitingRequests) {
    const std::string url = Url("/slow/late.png");
    Answer downloading;
    Answer waiting;
    Answer known;
    downloader->SaveLocalImage("known", &kPng);
    downloader->StartDownloadImage(url, downloading.Callback());
    downloader->StartDownloadImage(url, waiting.Callback());
    downloader->StartDownloadImage(Url("/img/known.png"), known.Callback());  // answered at the frame's end
    // Waits without stepping a frame. The slow request is then surely on the wire, while a single
    // step would already have answered known with true.
    ASSERT_TRUE(server->WaitForRequests(1, 10s));
    EXPECT_EQ(downloading.calls + waiting.calls + known.calls, 0);

    GlobalCallbacks::OnRebootGame.NotifyAction();
    EXPECT_EQ(downloading.success, false);
    EXPECT_EQ(waiting.success, false);
    EXPECT_EQ(known.success, false) << "its routine was stopped too";
    EXPECT_FALSE(downloader->IsDownloading(url));
    // The slow exchange may still be running on its worker. Its late end, or a routine that was
    // not really stopped, would push the total past 3.
    harness.StepFrames(3);
    EXPECT_EQ(downloading.calls + waiting.calls + known.calls, 3) << "and nobody is answered twice";

    // Taken down while a request waits: the request is answered.
    Answer beforeDestroy;
    downloader->StartDownloadImage(url, beforeDestroy.Callback());
    // The answer has to come from within this call, as no frame follows. downloader dangles from
    // here on, so the last part makes its own component.
    engine::DestroyImmediate(downloader->gameObject());
    EXPECT_EQ(beforeDestroy.success, false);

    // An inactive downloader answers at once.
    auto* idle = engine::GameObject::Create("SpriteDownloader")->AddComponent<SpriteDownloader>();
    idle->gameObject()->SetActive(false);
    Answer inactive;
    idle->StartDownloadImage(Url("/img/idle.png"), inactive.Callback());
    EXPECT_EQ(inactive.success, false);
}
