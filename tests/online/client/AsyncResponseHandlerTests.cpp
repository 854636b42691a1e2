/*
 * Drives the handler that turns a finished response task into a payload pointer or a call to an
 * error callback. The tasks are built already completed, faulted or cancelled, so no server and no
 * frame stepping is involved. Two builders make the success and error responses, and a recorder
 * hands out callbacks that append their name and the numeric code to one list. The tests compare
 * that list, and the returned pointer where it matters, with what the assigned callbacks should
 * have produced.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tasks/Task.h"
#include "online/AsyncResponseHandler.h"
#include "online/ErrorHandler.h"
#include "online/json/Json.h"
#include "online/models/WireBases.h"

using Online::Server::CustomResultCode;
using Online::Server::Models::EndpointError;

namespace {

// With false, both payload and error stay null: a success that has nothing to hand over, which
// must give null without calling the default callback.
engine::Task<AsyncResponse<OkResultCommon>> Succeeded(bool withPayload) {
    AsyncResponse<OkResultCommon> response;
    if (withPayload) response.payload = std::make_shared<OkResultCommon>(OkResultCommon::GetOk());
    return engine::FromResult(response);
}

// The payload stays null. The message matters only where a preset turns it into exception text;
// the other tests look at the code alone.
engine::Task<AsyncResponse<OkResultCommon>> Failed(CustomResultCode code, std::string message = "why") {
    AsyncResponse<OkResultCommon> response;
    response.error = std::make_shared<EndpointError>();
    response.error->code = code;
    response.error->message = std::move(message);
    return engine::FromResult(response);
}

// Which callbacks ran, in order.
struct Calls {
    std::vector<std::string> seen;
    // The returned callback keeps a pointer to this recorder, so the recorder has to outlive the
    // handlers using it. The tests declare it before them, which makes it the last to be
    // destroyed.
    AsyncResponseHandler::ErrorCallback Named(std::string name) {
        return [this, name](const EndpointError& error) {
            seen.push_back(name + ":" + std::to_string(static_cast<int>(error.code)));
        };
    }
};

TEST(AsyncResponseHandlerTest, EachOutcomeReachesAtMostTheOneCallbackItsCodeChooses) {
    Calls calls;
    AsyncResponseHandler handler;
    handler.AssignCallback(CustomResultCode::ServerMaintenance, calls.Named("maintenance"))
        .AssignDefaultCallback(calls.Named("default"));

    struct Case {
        const char* name;
        engine::Task<AsyncResponse<OkResultCommon>> task;
        bool payload;
        std::vector<std::string> calls;
        // A faulted or cancelled task carries no EndpointError to pass on, so a log line is
        // expected in place of a callback, even with a default assigned.
        bool logged;
    };
    // The expected strings hold the code's numeric value: InvalidUserName has no callback of its
    // own, so the default gets it and records "default:1022".
    const Case cases[] = {
        {"success with payload", Succeeded(true), true, {}, false},
        {"success without payload", Succeeded(false), false, {}, false},
        {"a code with its own callback",
         Failed(CustomResultCode::ServerMaintenance),
         false,
         {"maintenance:4001"},
         false},
        {"a code without one", Failed(CustomResultCode::InvalidUserName), false, {"default:1022"}, false},
        {"a faulted task",
         engine::Task<AsyncResponse<OkResultCommon>>::FromException(
             std::make_exception_ptr(std::runtime_error("boom"))),
         false,
         {},
         true},
        {"a cancelled task", engine::Task<AsyncResponse<OkResultCommon>>::FromCanceled(), false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler and its callbacks are shared by all rows. Without clearing,
        // "maintenance:4001" would still be in the list when the next row is compared.
        calls.seen.clear();
        // Created anew for each row, so the line logged for the faulted task is not what satisfies
        // the cancelled one.
        engine::LogCapture log;
        const std::shared_ptr<OkResultCommon> payload = handler.GetPayloadWithErrorHandling(c.task);
        EXPECT_EQ(payload != nullptr, c.payload);
        if (payload) {
            EXPECT_TRUE(payload->ok);
        }
        EXPECT_EQ(calls.seen, c.calls);
        EXPECT_EQ(log.Contains("Original task faulted or canceled"), c.logged);
    }
}

TEST(AsyncResponseHandlerTest, AssigningAgainReplacesAndAssigningNothingKeeps) {
    Calls calls;
    AsyncResponseHandler handler;
    handler.AssignCallback(CustomResultCode::NotEnoughCurrency, calls.Named("first"));
    handler.AssignCallback(CustomResultCode::NotEnoughCurrency, calls.Named("second"));
    // Both callback forms are passed empty, with the type spelled out to choose the overload.
    // Neither may erase "second", which is why the first recorded entry is "second:5103".
    handler.AssignCallback(CustomResultCode::NotEnoughCurrency, AsyncResponseHandler::ErrorCallback{});
    handler.AssignCallback(CustomResultCode::NotEnoughCurrency, AsyncResponseHandler::PlainCallback{});
    handler.AssignDefaultCallback(calls.Named("default"));
    handler.AssignDefaultCallback({});
    handler.GetPayloadWithErrorHandling(Failed(CustomResultCode::NotEnoughCurrency));
    handler.GetPayloadWithErrorHandling(Failed(CustomResultCode::BagSlotsFull));
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"second:5103", "default:5502"}));

    int plain = 0;
    // BagSlotsFull went to the default a moment ago. Once it has its own callback, here one that
    // takes no error argument, the list must stay at two entries.
    handler.AssignCallback(CustomResultCode::BagSlotsFull, [&plain] { ++plain; });
    handler.GetPayloadWithErrorHandling(Failed(CustomResultCode::BagSlotsFull));
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(calls.seen.size(), 2u) << "a code with its own callback never reaches the default";
}

TEST(AsyncResponseHandlerTest, ACodeWithoutCallbackOrDefaultIsDroppedAndGivesNull) {
    AsyncResponseHandler handler;
    // Nothing is assigned at all, so the error has nowhere to go; the call must still return
    // normally.
    EXPECT_EQ(handler.GetPayloadWithErrorHandling(Failed(CustomResultCode::GameLogicError)), nullptr);
}

TEST(AsyncResponseHandlerTest, ACopyCallsWhatTheOriginalHadAndIsChangedOnItsOwn) {
    Calls calls;
    AsyncResponseHandler original;
    original.AssignCallback(CustomResultCode::UserBanned, calls.Named("banned"))
        .AssignDefaultCallback(calls.Named("default"));
    AsyncResponseHandler copy(original);
    // Changes the copy after it was made. Both handlers write to the same list, so the Timeout
    // entries tell them apart: "copy-timeout:1002" from the copy, "default:1002" from the
    // original.
    copy.AssignCallback(CustomResultCode::Timeout, calls.Named("copy-timeout"));

    copy.GetPayloadWithErrorHandling(Failed(CustomResultCode::UserBanned));
    copy.GetPayloadWithErrorHandling(Failed(CustomResultCode::Timeout));
    original.GetPayloadWithErrorHandling(Failed(CustomResultCode::Timeout));
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"banned:4002", "copy-timeout:1002", "default:1002"}));
}

TEST(AsyncResponseHandlerTest, ProfileCreationAndSaveFailuresAreOneCode) {
    // The two enumerators share the value 1021. An error parsed from the wire compares equal to
    // ProfileCreationFailed here and then triggers the callback registered under
    // ProfileSaveFailed.
    const std::optional<EndpointError> error = json::Parse<EndpointError>(R"({"c":1021,"e":"save"})");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, CustomResultCode::ProfileCreationFailed);
    EXPECT_EQ(error->message, "save");

    int saveFailures = 0;
    AsyncResponseHandler handler;
    handler.AssignCallback(CustomResultCode::ProfileSaveFailed, [&saveFailures] { ++saveFailures; });
    AsyncResponse<OkResultCommon> response;
    response.error = std::make_shared<EndpointError>(*error);
    handler.GetPayloadWithErrorHandling(engine::FromResult(response));
    EXPECT_EQ(saveFailures, 1);
}

TEST(ErrorHandlerTest, ThePresetsIgnoreThrowOrServeOneCode) {
    EXPECT_EQ(ErrorHandler::IgnoreErrors().GetPayloadWithErrorHandling(Failed(CustomResultCode::UserBanned)),
              nullptr);

    try {
        ErrorHandler::ThrowException().GetPayloadWithErrorHandling(
            Failed(CustomResultCode::UserBanned, "banned"));
        // Reached only if the preset returned normally; without it a preset that stopped throwing
        // would pass the test unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "banned");
    }

    int found = 0;
    AsyncResponseHandler onError =
        ErrorHandler::OnError(CustomResultCode::NoMatchFound, [&found] { ++found; });
    onError.GetPayloadWithErrorHandling(Failed(CustomResultCode::NoMatchFound));
    // A second code that the preset was not made for: with no default callback it is dropped, and
    // the count stays at 1.
    onError.GetPayloadWithErrorHandling(Failed(CustomResultCode::InvalidTournament));
    EXPECT_EQ(found, 1);
    EXPECT_FALSE(onError.HasDefaultCallback());
}

}  // namespace
