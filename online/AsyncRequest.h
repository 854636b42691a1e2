#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tasks/AsyncSemaphore.h"
#include "engine/tasks/Task.h"
#include "online/ApiMethodType.h"
#include "online/AsyncResponse.h"
#include "online/SessionApi.h"

class AsyncRequestBase;

// The endpoint objects of one client, so that the client binds them all to its session in one go.
class EndpointCatalogue {
public:
    void Add(AsyncRequestBase* endpoint) { endpoints_.push_back(endpoint); }
    void BindAll(const std::shared_ptr<SessionApi>& session) const;
    const std::vector<AsyncRequestBase*>& Endpoints() const { return endpoints_; }

private:
    std::vector<AsyncRequestBase*> endpoints_;
};

class AsyncRequestBase {
public:
    AsyncRequestBase(std::string endpoint, ApiMethodType methodType)
        : endpoint(std::move(endpoint)),
          methodType(methodType),
          requestSemaphore(std::make_shared<engine::AsyncSemaphore>(1, 1)) {}
    // Listed in the catalogue; the object must then stay where it is (a member of its client).
    AsyncRequestBase(EndpointCatalogue& catalogue, std::string endpoint, ApiMethodType methodType)
        : AsyncRequestBase(std::move(endpoint), methodType) {
        catalogue.Add(this);
    }
    AsyncRequestBase(const AsyncRequestBase&) = delete;
    AsyncRequestBase& operator=(const AsyncRequestBase&) = delete;
    virtual ~AsyncRequestBase() = default;

    void SetUserSession(std::shared_ptr<SessionApi> session) { internalApi = std::move(session); }

    const std::string& Endpoint() const { return endpoint; }
    ApiMethodType MethodType() const { return methodType; }
    const std::shared_ptr<SessionApi>& InternalApi() const { return internalApi; }

protected:
    std::string endpoint;
    ApiMethodType methodType;
    std::shared_ptr<SessionApi> internalApi;
    // One exchange of this endpoint at a time. Shared with running exchanges, which may outlive the object.
    std::shared_ptr<engine::AsyncSemaphore> requestSemaphore;
};

inline void EndpointCatalogue::BindAll(const std::shared_ptr<SessionApi>& session) const {
    for (AsyncRequestBase* endpoint : endpoints_) endpoint->SetUserSession(session);
}

// One backend endpoint: its path, its method, the session that sends it and a gate of its own.
template <class TRequest, class TResult>
class AsyncRequest final : public AsyncRequestBase {
public:
    using Request = TRequest;
    using Result = TResult;
    using Response = AsyncResponse<TResult>;

    using AsyncRequestBase::AsyncRequestBase;

    // Null (after logging "No internal api set") when no session is set. A fault of the exchange, such as a
    // record that cannot be written, faults the task.
    engine::Task<std::shared_ptr<Response>> MakeApiCall(std::shared_ptr<TRequest> request) {
        if (!internalApi) {
            engine::Log::Error("No internal api set");
            return engine::FromResult(std::shared_ptr<Response>());
        }
        return Call(internalApi, requestSemaphore, endpoint, methodType, std::move(request));
    }
    engine::Task<std::shared_ptr<Response>> MakeApiCall() { return MakeApiCall(nullptr); }

private:
    static engine::Task<std::shared_ptr<Response>> Call(std::shared_ptr<SessionApi> api,
                                                        std::shared_ptr<engine::AsyncSemaphore> gate,
                                                        std::string path, ApiMethodType method,
                                                        std::shared_ptr<TRequest> request) {
        engine::Task<> entering = gate->WaitAsync();
        co_await entering;
        auto response = std::make_shared<Response>();
        try {
            engine::Task<> exchange = api->MakeApiCall<TRequest, TResult>(
                path, request.get(),
                [response](std::shared_ptr<TResult> payload) { response->payload = std::move(payload); },
                [response](std::shared_ptr<Online::Server::Models::EndpointError> error) {
                    response->error = std::move(error);
                },
                method,
                [response](const std::string& reason) {
                    response->parseFailed = true;
                    response->parseError = reason;
                });
            co_await exchange;
        } catch (...) {
            gate->Release();
            throw;
        }
        gate->Release();
        co_return response;
    }
};
