#pragma once

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tasks/AsyncSemaphore.h"
#include "engine/tasks/Task.h"
#include "online/AsyncResponse.h"
#include "online/models/ResultCodes.h"

// One backend request of the competition managers, sent through the manager's one-slot gate.
class GatedRequest {
public:
    // The response of a request that never got to the wire or whose task faulted: a client error without an
    // HTTP status, and no payload.
    template <class T>
    static AsyncResponse<T> Unsent(const std::string& what) {
        AsyncResponse<T> response;
        response.error = std::make_shared<Online::Server::Models::EndpointError>();
        response.error->code = Online::Server::CustomResultCode::CriticalUnrecoverableError;
        response.error->message = what;
        return response;
    }

    // Waits for the gate, sends and hands back the response. The slot is given back as soon as the reply is
    // in, before the caller looks at it, so the manager's next request can start. A gate that cannot be
    // entered, a send that throws and a faulted request give an error response, never a fault. The caller
    // keeps the gate's owner alive until this ends.
    template <class T, class F>
    static engine::Task<AsyncResponse<T>> Send(engine::AsyncSemaphore& gate, F send, std::string what) {
        engine::Task<> entering = gate.WaitAsync();
        auto entered = engine::WhenCompleted(entering);
        co_await entered;
        if (!entering.IsCompletedSuccessfully()) {
            engine::Log::Error("The request " + what + " could not enter its gate");
            co_return Unsent<T>(what + ": not sent");
        }
        engine::Task<AsyncResponse<T>> sending;
        std::string failure;
        {
            engine::SemaphoreSlot slot(gate);
            try {
                sending = send();
            } catch (const std::exception& e) {
                failure = e.what();
            }
            auto sent = engine::WhenCompleted(sending);
            co_await sent;
        }
        if (sending.IsValid() && sending.IsCompletedSuccessfully()) co_return sending.Result();
        if (sending.IsValid()) failure = sending.ErrorMessage();
        engine::Log::Error("The request " + what + " failed: " + failure);
        co_return Unsent<T>(what + ": failed");
    }
};
