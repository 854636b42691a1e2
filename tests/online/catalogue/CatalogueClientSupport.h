/*
 * Common ground for tests that call catalogue operations through the client and read how they
 * ended. The fixture fills a temporary content folder and picks a cache folder before the base
 * set-up runs. Watch turns a task with any payload type into a function returning a plain Outcome,
 * so the same code can check operations with different replies.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Folders.h"
#include "engine/text/WallClock.h"
#include "online/AzureSdk.h"
#include "online/client/ClientTestSupport.h"

namespace catalogue_test {

using client_test::Recorder;
using client_test::SeenRequest;

// How one call of a catalogue operation ended, whatever its reply record.
struct Outcome {
    // While this is false the other fields keep their defaults, since there is no result to read.
    bool completed = false;  // finished without a fault
    bool isError = false;
    Online::Server::CustomResultCode code = Online::Server::CustomResultCode::NoError;
    bool hasPayload = false;
    bool parseFailed = false;
    std::int64_t httpCode = 0;
    std::string message;
};

// A started operation; read once the frames have run.
using Started = std::function<Outcome()>;

// Keeps the task and reads it when the returned function is called, so a call made too early
// reports completed as false. The code, HTTP code and message are filled in when the response
// carries an error.
template <class T>
Started Watch(engine::Task<AsyncResponse<T>> task) {
    return [task] {
        Outcome outcome;
        outcome.completed = task.IsCompletedSuccessfully();
        if (!outcome.completed) return outcome;
        const AsyncResponse<T>& response = task.Result();
        outcome.isError = response.IsError();
        if (response.error) {
            outcome.code = response.error->code;
            outcome.httpCode = response.error->httpCode;
            outcome.message = response.error->message;
        }
        outcome.hasPayload = response.payload != nullptr;
        outcome.parseFailed = response.parseFailed;
        return outcome;
    };
}

// The shipped fixture configuration, profiles and shop in the stand-in's content folder, a cache folder of
// the test's own, and the order of the client's cache events.
class CatalogueClientTest : public client_test::ClientTest {
protected:
    void SetUp() override {
        const std::filesystem::path from = std::filesystem::path(GAME_SOURCE_DIR) / "content" / "fixtures";
        const std::filesystem::path to = std::filesystem::path(folder / "content") / "fixtures";
        std::filesystem::create_directories(to);
        // Without overwrite_existing, copy_file would throw on a file that is already there.
        for (const char* file :
             {"config.json", "profile.json", "returning_profile.json", "shop.json", "playstyle.json"})
            std::filesystem::copy_file(from / file, to / file,
                                       std::filesystem::copy_options::overwrite_existing);
        engine::Platform::SetTemporaryCachePath(folder / "cache");
        client_test::ClientTest::SetUp();
    }

    // The clock is reset here too, so a test that sets one and stops at a failed ASSERT does not
    // pass it on.
    void TearDown() override {
        client_test::ClientTest::TearDown();
        engine::Platform::SetTemporaryCachePath("");
        engine::WallClock::Set(nullptr);
    }

    // Recording starts with this call, so updates caused by an earlier login are not in events.
    void ListenToCacheEvents() {
        sdk->OnUserProfileCacheUpdated.Register(
            EmptyVoidDelegate::Callback::Keyed(&events, [this] { events.push_back("profile"); }));
        sdk->OnUserPropertiesCacheUpdated.Register(
            EmptyVoidDelegate::Callback::Keyed(&events, [this] { events.push_back("properties"); }));
        sdk->OnGameConfigCacheUpdated.Register(
            EmptyVoidDelegate::Callback::Keyed(&events, [this] { events.push_back("config"); }));
    }

    // Requests of the stand-in's log on this game API path.
    std::vector<standin::LoggedRequest> Logged(const std::string& path) const {
        std::vector<standin::LoggedRequest> found;
        for (const standin::LoggedRequest& request : server->Requests())
            if (request.path == "/api/v1" + path) found.push_back(request);
        return found;
    }

    // Anything but an object gives an empty list; items() on an array would yield its indexes.
    // nlohmann::json sorts object keys, so the order is alphabetical.
    static std::vector<std::string> KeysOf(const nlohmann::json& body) {
        std::vector<std::string> keys;
        if (body.is_object())
            for (const auto& item : body.items()) keys.push_back(item.key());
        return keys;
    }

    std::vector<std::string> events;
};

}  // namespace catalogue_test
