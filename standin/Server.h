#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "standin/Accounts.h"
#include "standin/AnalyticsCollectors.h"
#include "standin/ApiMessages.h"
#include "standin/FaultTable.h"
#include "standin/GameData.h"
#include "standin/ReplayStore.h"
#include "standin/State.h"
#include "standin/TestCertificates.h"

namespace httplib {
class Request;
class Response;
class SSLServer;
}  // namespace httplib

namespace standin {

struct ServerOptions {
    CertificatePaths certificates;  // the server pair is presented; clients trust the CA file
    int port = 0;                   // 0: any free port (see port())
    bool enableAdmin = false;       // the "/admin/fault" route
    std::string contentDirectory;   // empty: ContentDirectory::Resolve()
    bool returningPlayers =
        false;                // new accounts start as the returning player's fixture, not as new players
    AnalyticsKeys analytics;  // what the analytics collectors and the web API accept
};

// The stand-in backend: an HTTPS server on 127.0.0.1, on a thread of its own, that answers the game API
// under "/api/v1" and static content under "/static-client" from its State, and plays the outside services
// the game reports to (the analytics collectors and the event-analytics web API) on their own paths. Every
// game API request is checked (ClientChecks); a POST whose "rqid" was answered before on the same path gets
// the stored reply again without running its handler; faults can be injected per path. Every request is
// logged (method, path, header names, body size: never a header value) and kept in a request log for tests.
class Server {
public:
    // A null state means a fresh in-memory one. The game's own routes are registered at once.
    explicit Server(ServerOptions options, std::shared_ptr<State> state = nullptr);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // False (logged) when the certificate cannot be loaded or the port cannot be bound.
    bool Start();
    // Returns promptly: delayed requests are cut short (their connections dropped) and running ones finish.
    void Stop();
    bool IsRunning() const;
    int port() const { return port_.load(); }
    std::string BaseUrl() const;        // "https://127.0.0.1:{port}"
    std::string ApiBaseUrl() const;     // BaseUrl() + "/api/v1"
    std::string StaticBaseUrl() const;  // BaseUrl() + "/static-client"

    // Routes by method and path below their prefix; a "{name}" segment matches any one segment and is
    // handed over in ApiRequest::params. A second registration of the same method and path replaces the
    // first. Handlers run on the server's threads, one game API request at a time.
    void Handle(const std::string& method, const std::string& path, ApiHandler handler);
    void HandleStatic(const std::string& method, const std::string& path, ApiHandler handler);
    // The outside services' routes, by whole path; they check their callers themselves and may run side by
    // side.
    void HandleOutside(const std::string& method, const std::string& path, ApiHandler handler);

    // Faults by whole request path ("/api/v1/core/login", "/static-client/default/1/config").
    void SetFault(const std::string& path, Fault fault);
    void ClearFault(const std::string& path);
    void ClearFaults();

    // The most recent requests (up to 10,000), oldest first; thread-safe.
    std::vector<LoggedRequest> Requests() const;
    void ClearRequests();
    // Sees every request, values included, as it arrives (before faults and handlers), for tests that check
    // what the game sent; runs on the server's threads. An empty function removes it.
    void SetRequestObserver(std::function<void(const ApiRequest&)> observer);
    // Requests received since the server was built (ClearRequests does not reset it).
    std::size_t RequestCount() const;
    // Blocks until RequestCount() reaches count or the time-out passes; for tests that must know a
    // request has arrived (a delayed one, say) before they go on.
    bool WaitForRequestCount(std::size_t count, std::chrono::milliseconds timeout) const;

    State& state() { return *state_; }
    Accounts& accounts() { return accounts_; }
    const std::string& contentDirectory() const { return contentDirectory_; }
    const ServerOptions& options() const { return options_; }
    // The configuration and shop of the content folder, as the rules read them.
    GameData& gameData() { return gameData_; }
    // What the analytics services received.
    AnalyticsCollectors& analytics() { return analytics_; }

    // Test setting: the next bot of a find-match plays this character when the configuration has it active
    // (the other draws stay as they were, so a seed still plays one way); taken by that one match.
    void FixNextBot(std::string characterId);
    std::optional<std::string> TakeFixedNextBot();

private:
    std::mutex fixedBotMutex_;
    std::optional<std::string> fixedNextBot_;
    struct Route {
        std::string method;
        std::vector<std::string> segments;
        ApiHandler handler;
    };
    enum class Area { Api, Static, Outside };

    void AddRoute(std::vector<Route>& routes, const std::string& method, const std::string& path,
                  ApiHandler handler);
    void Serve(const httplib::Request& req, httplib::Response& res);
    void Record(const ApiRequest& request);
    bool ApplyFault(const Fault& fault, const httplib::Request& req, httplib::Response& res);
    ApiReply ServeApi(ApiRequest& request);
    ApiReply ServeStatic(ApiRequest& request);
    ApiReply ServeOutside(ApiRequest& request);
    ApiReply Dispatch(const std::vector<Route>& routes, ApiRequest& request);
    ApiReply ServeAdmin(const ApiRequest& request, const httplib::Request& req);

    ServerOptions options_;
    std::shared_ptr<State> state_;
    Accounts accounts_;
    std::string contentDirectory_;
    GameData gameData_;
    FaultTable faults_;
    ReplayStore replies_;
    AnalyticsCollectors analytics_;

    mutable std::mutex routesMutex_;
    std::vector<Route> apiRoutes_;
    std::vector<Route> staticRoutes_;
    std::vector<Route> outsideRoutes_;

    std::mutex apiMutex_;  // one game API request at a time, so a replay never races its first answer

    mutable std::mutex logMutex_;
    mutable std::condition_variable logChanged_;
    std::deque<LoggedRequest> requests_;
    std::function<void(const ApiRequest&)> observer_;
    std::size_t requestCount_ = 0;

    std::mutex lifecycleMutex_;
    std::unique_ptr<httplib::SSLServer> http_;
    std::thread thread_;
    std::atomic<int> port_{0};
    std::atomic<bool> listenEnded_{false};

    std::mutex stopMutex_;
    std::condition_variable stopRequested_;
    bool stopping_ = false;
};

}  // namespace standin
