/*
 * Runs an HTTPS server on the loopback address and answers its requests. The library passes
 * requests to Serve, which logs them, handles the admin path, applies a waiting fault, and sends
 * the rest by path prefix to the API, static or outside routes, where Dispatch finds the handler.
 * API requests run one at a time under apiMutex_, and replies to those with a request id are kept
 * for retries; static and outside requests take no such lock and can overlap. Routes, request log,
 * stop flag and fixed bot have a mutex apiece, and one more keeps Start and Stop apart.
 */
#include "standin/Server.h"

#include <httplib.h>
#include <openssl/ssl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <utility>

#include "engine/core/Log.h"
#include "engine/text/Ascii.h"
#include "standin/ClientChecks.h"
#include "standin/ContentDirectory.h"
#include "standin/routes/Routes.h"

namespace standin {
namespace {

constexpr std::string_view kApiPrefix = "/api/v1";
constexpr std::string_view kStaticPrefix = "/static-client";
constexpr std::string_view kAdminFaultPath = "/admin/fault";
constexpr std::size_t kRequestLogLimit = 10000;
constexpr std::size_t kMaxBodyBytes = 64u * 1024u * 1024u;
constexpr const char* kHtmlErrorPage =
    "<html><head><title>500 Internal Server Error</title></head><body><h1>Internal Server "
    "Error</h1></body></html>";
constexpr const char* kUnreadablePage = "<html><body>Service temporarily unavailable</body></html>";

// Entries the HTTP library adds to a request's headers itself; they were not sent by the client.
constexpr const char* kLibraryHeaders[] = {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"};

// A trailing slash counts: /a/b/ gives a, b and an empty segment, so it does not match a route for
// /a/b. The path / gives one empty segment, and a path without a leading slash gives none.
std::vector<std::string> Split(std::string_view path) {
    std::vector<std::string> segments;
    if (path.empty() || path.front() != '/') return segments;
    std::size_t start = 1;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        segments.emplace_back(
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return segments;
}

bool IsPlaceholder(const std::string& segment) {
    return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

// Outside text going into a log line: control characters would forge or break lines.
std::string Printable(std::string_view text) {
    return engine::Ascii::Printable(text);
}

std::vector<std::pair<std::string, std::string>> ClientHeaders(const httplib::Request& req) {
    std::vector<std::pair<std::string, std::string>> headers(req.headers.begin(), req.headers.end());
    for (const char* name : kLibraryHeaders) {
        // The library's own entry is the last one of its name.
        for (auto it = headers.rbegin(); it != headers.rend(); ++it) {
            if (engine::Ascii::EqualsIgnoreCase(it->first, name)) {
                // base() of a reverse iterator points one past its element, so next is taken first
                // to erase the matched entry. The erase invalidates the iterators, hence the
                // break.
                headers.erase(std::next(it).base());
                break;
            }
        }
    }
    return headers;
}

// Ends the connection without a reply. The socket is shut down under the library, so whatever it writes
// afterwards fails (the server's threads block SIGPIPE) and it closes the connection itself.
void DropConnection(const httplib::Request& req, httplib::Response& res) {
    res.set_header("Connection", "close");
    if (req.ssl) {
        const int fd = SSL_get_fd(req.ssl);
        if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
    }
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

}  // namespace

// Members are built in the order they are declared, so options_ must stay ahead of
// contentDirectory_, that ahead of gameData_, and state_ ahead of accounts_. Without a given state
// the server makes its own.
Server::Server(ServerOptions options, std::shared_ptr<State> state)
    : options_(std::move(options)),
      state_(state ? std::move(state) : std::make_shared<State>()),
      accounts_(*state_),
      contentDirectory_(options_.contentDirectory.empty() ? ContentDirectory::Resolve()
                                                          : options_.contentDirectory),
      gameData_(contentDirectory_) {
    routes::RegisterAll(*this);
}

Server::~Server() {
    Stop();
}

// Works on a local server object and sets http_ and port_ last, so a failed start leaves the
// server stopped and Start can be tried again. Calling it while running changes nothing and
// returns true.
bool Server::Start() {
    std::lock_guard lifecycle(lifecycleMutex_);
    if (http_) return true;
    auto http = std::make_unique<httplib::SSLServer>(options_.certificates.serverCertificateFile.c_str(),
                                                     options_.certificates.serverKeyFile.c_str());
    if (!http->is_valid()) {
        engine::Log::Error("Stand-in: cannot load the server certificate " +
                           options_.certificates.serverCertificateFile);
        return false;
    }
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); };
    http->Get(".*", handler);
    http->Post(".*", handler);
    http->Put(".*", handler);
    http->Patch(".*", handler);
    http->Delete(".*", handler);
    http->Options(".*", handler);
    // Idle kept-alive connections must not hold up Stop for long.
    http->set_keep_alive_timeout(1);
    http->set_payload_max_length(kMaxBodyBytes);

    int port = options_.port;
    // Port 0 lets the system choose a free port; the one it gives ends up in port_, and BaseUrl
    // reports it.
    if (port == 0) {
        port = http->bind_to_any_port("127.0.0.1");
    } else if (!http->bind_to_port("127.0.0.1", port)) {
        port = -1;
    }
    if (port <= 0) {
        engine::Log::Error("Stand-in: cannot listen on 127.0.0.1 port " + std::to_string(options_.port));
        return false;
    }
    {
        std::lock_guard lock(stopMutex_);
        // Cleared for a restart: a flag left over from Stop would make Delay faults drop their
        // connections at once.
        stopping_ = false;
    }
    // Lets the wait below end if listening fails before is_running turns true.
    listenEnded_ = false;
    httplib::SSLServer* raw = http.get();
    thread_ = std::thread([this, raw] {
        // The library writes with plain write(): a client that has gone would raise SIGPIPE and end the
        // process. Blocked here, it is blocked in every worker the library starts from this thread.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        raw->listen_after_bind();
        listenEnded_ = true;
    });
    // Stop must not come before the listener runs, or it would find nothing to stop.
    while (!raw->is_running() && !listenEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!raw->is_running()) {
        thread_.join();
        engine::Log::Error("Stand-in: the listener did not start");
        return false;
    }
    http_ = std::move(http);
    port_ = port;
    engine::Log::Info("Stand-in: listening on " + BaseUrl());
    return true;
}

// Order matters: stopping_ is set and waiting Delay faults are woken before the join, since the
// listener thread waits for its workers and a long delay would hold it up. The flag changes under
// stopMutex_ so that a handler about to wait cannot miss the wake-up. Do not call this from a
// handler: the join would wait for that very handler.
void Server::Stop() {
    std::lock_guard lifecycle(lifecycleMutex_);
    if (!http_) return;
    {
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopRequested_.notify_all();
    http_->stop();
    if (thread_.joinable()) thread_.join();
    http_.reset();
    port_ = 0;
    engine::Log::Info("Stand-in: stopped");
}

// port_ is set at the end of Start and zeroed once Stop has joined the listener. Reading it takes
// no lock, so handlers can ask for URLs while a Stop is under way.
bool Server::IsRunning() const {
    return port_.load() != 0;
}

std::string Server::BaseUrl() const {
    return "https://127.0.0.1:" + std::to_string(port_.load());
}

std::string Server::ApiBaseUrl() const {
    return BaseUrl() + std::string(kApiPrefix);
}

std::string Server::StaticBaseUrl() const {
    return BaseUrl() + std::string(kStaticPrefix);
}

// Registering the same method and path again swaps the handler and keeps the route's place. Place
// matters, as Dispatch takes the first match: /items/new has to be registered before /items/{id}
// to be reached. Placeholder names count in the comparison, so /items/{id} and /items/{key} are
// two routes.
void Server::AddRoute(std::vector<Route>& routes, const std::string& method, const std::string& path,
                      ApiHandler handler) {
    Route route{method, Split(path), std::move(handler)};
    std::lock_guard lock(routesMutex_);
    for (auto& existing : routes) {
        if (existing.method == route.method && existing.segments == route.segments) {
            existing.handler = std::move(route.handler);
            return;
        }
    }
    routes.push_back(std::move(route));
}

void Server::Handle(const std::string& method, const std::string& path, ApiHandler handler) {
    AddRoute(apiRoutes_, method, path, std::move(handler));
}

void Server::HandleStatic(const std::string& method, const std::string& path, ApiHandler handler) {
    AddRoute(staticRoutes_, method, path, std::move(handler));
}

void Server::HandleOutside(const std::string& method, const std::string& path, ApiHandler handler) {
    AddRoute(outsideRoutes_, method, path, std::move(handler));
}

void Server::SetFault(const std::string& path, Fault fault) {
    faults_.Set(path, std::move(fault));
}

void Server::ClearFault(const std::string& path) {
    faults_.Clear(path);
}

void Server::ClearFaults() {
    faults_.ClearAll();
}

std::vector<LoggedRequest> Server::Requests() const {
    std::lock_guard lock(logMutex_);
    return {requests_.begin(), requests_.end()};
}

void Server::ClearRequests() {
    std::lock_guard lock(logMutex_);
    requests_.clear();
}

std::size_t Server::RequestCount() const {
    std::lock_guard lock(logMutex_);
    return requestCount_;
}

// Compares against a running total that neither ClearRequests nor the log limit lowers: to wait
// for two more requests, pass RequestCount() + 2. Returns false when the time runs out first.
bool Server::WaitForRequestCount(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(logMutex_);
    return logChanged_.wait_for(lock, timeout, [&] { return requestCount_ >= count; });
}

void Server::Record(const ApiRequest& request) {
    LoggedRequest entry;
    entry.method = request.method;
    entry.path = request.fullPath;
    entry.bodySize = request.body.size();
    std::string names;
    for (const auto& header : request.headers) {
        entry.headerNames.push_back(header.first);
        if (!names.empty()) names += ", ";
        names += Printable(header.first);
    }
    engine::Log::Info("Stand-in: " + Printable(request.method) + " " + Printable(request.fullPath) +
                      " headers [" + names + "] body " + std::to_string(entry.bodySize) + " bytes");
    std::function<void(const ApiRequest&)> observer;
    {
        std::lock_guard lock(logMutex_);
        requests_.push_back(std::move(entry));
        if (requests_.size() > kRequestLogLimit) requests_.pop_front();
        ++requestCount_;
        observer = observer_;
    }
    // Called on a copy, outside the lock, so the observer may read the log or replace itself
    // without a deadlock.
    if (observer) observer(request);
    logChanged_.notify_all();
}

void Server::SetRequestObserver(std::function<void(const ApiRequest&)> observer) {
    std::lock_guard lock(logMutex_);
    observer_ = std::move(observer);
}

// The request is recorded before anything can fail or drop it, so the log also holds those that
// get no reply.
void Server::Serve(const httplib::Request& req, httplib::Response& res) {
    ApiRequest request;
    request.method = req.method;
    request.fullPath = req.path;
    request.headers = ClientHeaders(req);
    request.body = req.body;
    if (!request.body.empty()) request.json = nlohmann::json::parse(request.body, nullptr, false);
    // Parsing is told not to throw; a body that is not JSON comes back discarded and goes on as
    // null, while body keeps the raw bytes.
    if (request.json.is_discarded()) request.json = nullptr;
    Record(request);

    ApiReply reply;
    try {
        const std::string_view full = request.fullPath;
        // Checked ahead of the faults, so a fault on this path cannot block the request that
        // clears it.
        if (full == kAdminFaultPath) {
            reply = ServeAdmin(request, req);
        } else {
            // The slash is part of the test: /api/v1/shop is Api with the path /shop, but
            // /api/v10/shop is Outside and keeps its full path.
            const Area area = StartsWith(full, std::string(kApiPrefix) + "/")      ? Area::Api
                              : StartsWith(full, std::string(kStaticPrefix) + "/") ? Area::Static
                                                                                   : Area::Outside;
            request.path = area == Area::Api      ? std::string(full.substr(kApiPrefix.size()))
                           : area == Area::Static ? std::string(full.substr(kStaticPrefix.size()))
                                                  : std::string(full);
            // Faults are looked up by the full path with its prefix, unlike routes.
            std::optional<Fault> fault = faults_.Take(request.fullPath);
            if (fault && fault->kind != FaultKind::DropReply && ApplyFault(*fault, req, res)) return;
            reply = area == Area::Api      ? ServeApi(request)
                    : area == Area::Static ? ServeStatic(request)
                                           : ServeOutside(request);
            // The handler has run by now, so its changes stand though the client hears nothing. An
            // API retry with the same rqid then gets the stored reply.
            if (fault && fault->kind == FaultKind::DropReply) {
                DropConnection(req, res);
                return;
            }
        }
    } catch (const std::exception& e) {
        engine::Log::Error("Stand-in: " + Printable(request.fullPath) + " failed: " + Printable(e.what()));
        reply = ApiReply::Error(ResultCode::GameLogicError, "The stand-in failed to answer", 500);
    }
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType);
    // The library does not read a GET's body; left unread it would be taken for the next request.
    if ((req.method == "GET" || req.method == "HEAD") && reply.status >= 400)
        res.set_header("Connection", "close");
}

// Returns true when the response is settled and Serve must stop, false when the usual answer
// should still be made.
bool Server::ApplyFault(const Fault& fault, const httplib::Request& req, httplib::Response& res) {
    switch (fault.kind) {
        case FaultKind::ResultCode: {
            const ApiReply reply = ApiReply::Error(fault.resultCode, fault.message, fault.httpStatus);
            res.status = reply.status;
            res.set_content(reply.body, reply.contentType);
            return true;
        }
        case FaultKind::HtmlError:
            res.status = 500;
            res.set_content(kHtmlErrorPage, "text/html");
            return true;
        case FaultKind::EmptyBody:
            res.status = 200;
            res.set_content("", "application/json");
            return true;
        case FaultKind::UnreadableBody:
            res.status = 200;
            // A body given with the fault goes out labelled as JSON whatever it holds; without
            // one, the HTML page is sent.
            res.set_content(fault.body.empty() ? std::string(kUnreadablePage) : fault.body,
                            fault.body.empty() ? "text/html" : "application/json");
            return true;
        case FaultKind::DropConnection:
            DropConnection(req, res);
            return true;
        case FaultKind::DropReply:
            return false;  // the reply is made first (Serve)
        case FaultKind::Delay: {
            std::unique_lock lock(stopMutex_);
            // Waiting releases stopMutex_, so several delays can run at once and Stop can set the
            // flag. With a delay of 30 seconds and a Stop after 5, the wait ends at 5 and the
            // connection is dropped.
            stopRequested_.wait_for(lock, std::chrono::seconds(fault.delaySeconds),
                                    [this] { return stopping_; });
            if (!stopping_) return false;  // answer as usual, late
            lock.unlock();
            DropConnection(req, res);
            return true;
        }
    }
    return false;
}

// The handler is copied out and run after routesMutex_ is released, so it can register routes
// itself and a slow one does not hold up other lookups.
ApiReply Server::Dispatch(const std::vector<Route>& routes, ApiRequest& request) {
    const std::vector<std::string> segments = Split(request.path);
    ApiHandler handler;
    {
        std::lock_guard lock(routesMutex_);
        for (const Route& route : routes) {
            if (route.method != request.method || route.segments.size() != segments.size()) continue;
            // Fresh for each route, so a route that fails halfway leaves no values behind.
            // /items/{id} against /items/7 sets id to 7; against /items/ the empty segment is
            // refused.
            std::map<std::string, std::string> params;
            bool match = true;
            for (std::size_t i = 0; i < segments.size() && match; ++i) {
                if (IsPlaceholder(route.segments[i])) {
                    match = !segments[i].empty();
                    params[route.segments[i].substr(1, route.segments[i].size() - 2)] = segments[i];
                } else {
                    match = route.segments[i] == segments[i];
                }
            }
            if (match) {
                handler = route.handler;
                request.params = std::move(params);
                break;
            }
        }
    }
    // The empty body marks that no route was found; ServeOutside looks for it to put in its own
    // text.
    if (!handler) return ApiReply::Text(404, "", "text/plain");
    return handler(request);
}

// The lock spans the check, lookup, handler and Store: without it, two copies of one request could
// both miss the stored reply and both be carried out. Failed checks return early and are not
// stored.
ApiReply Server::ServeApi(ApiRequest& request) {
    std::lock_guard lock(apiMutex_);
    if (std::optional<ApiReply> failed = ClientChecks::CheckApi(request, accounts_)) {
        engine::Log::Warning("Stand-in: rejected " + Printable(request.fullPath) + ": " +
                             Printable(failed->body));
        return *failed;
    }
    const bool hasRequestId = request.method != "GET" && request.method != "HEAD";
    // GET and HEAD are given no request id and run afresh each time. For other methods, a rqid
    // that is not a string makes get throw, and Serve turns that into a 500.
    const std::string requestId = hasRequestId ? request.json["rqid"].get<std::string>() : std::string();
    if (hasRequestId) {
        if (std::optional<ApiReply> stored = replies_.Find(request.fullPath, requestId)) {
            engine::Log::Info("Stand-in: replaying the stored reply to " + Printable(request.fullPath));
            return *stored;
        }
    }
    ApiReply reply = Dispatch(apiRoutes_, request);
    // Error replies are stored like any other; a handler that throws stores nothing, so a retry
    // runs it again.
    if (hasRequestId) replies_.Store(request.fullPath, requestId, reply);
    return reply;
}

ApiReply Server::ServeStatic(ApiRequest& request) {
    if (std::optional<ApiReply> failed = ClientChecks::CheckStatic(request)) {
        engine::Log::Warning("Stand-in: rejected " + Printable(request.fullPath) + ": " +
                             Printable(failed->body));
        return *failed;
    }
    return Dispatch(staticRoutes_, request);
}

ApiReply Server::ServeOutside(ApiRequest& request) {
    ApiReply reply = Dispatch(outsideRoutes_, request);
    if (reply.status == 404 && reply.body.empty()) reply = ApiReply::Text(404, "Not found", "text/plain");
    return reply;
}

// Sets or clears faults from a JSON body. When the admin option is off, the caller is not on the
// loopback address or the method is not POST, the answer is the same 404 that an unknown outside
// path gets.
ApiReply Server::ServeAdmin(const ApiRequest& request, const httplib::Request& req) {
    const bool loopback = req.remote_addr == "127.0.0.1" || req.remote_addr == "::1";
    if (!options_.enableAdmin || !loopback || request.method != "POST")
        return ApiReply::Text(404, "Not found", "text/plain");
    const nlohmann::json& body = request.json;
    if (!body.is_object())
        return ApiReply::Error(ResultCode::InvalidPayload, "The body must be a JSON object", 400);
    auto path = body.find("path");
    const bool hasPath = path != body.end() && path->is_string() && !path->get<std::string>().empty();
    auto kind = body.find("kind");
    // Handled before the path is required, because a clear without a path drops all faults.
    if (kind != body.end() && kind->is_string() && kind->get<std::string>() == "clear") {
        if (hasPath)
            faults_.Clear(path->get<std::string>());
        else
            faults_.ClearAll();
        return ApiReply::Json({{"ok", true}});
    }
    if (!hasPath)
        return ApiReply::Error(ResultCode::InvalidPayload, "\"path\" must name a request path", 400);
    std::string error;
    std::optional<Fault> fault = Fault::FromJson(body, error);
    if (!fault) return ApiReply::Error(ResultCode::InvalidPayload, error, 400);
    faults_.Set(path->get<std::string>(), std::move(*fault));
    engine::Log::Info("Stand-in: fault set on " + Printable(path->get<std::string>()));
    return ApiReply::Json({{"ok", true}});
}

void Server::FixNextBot(std::string characterId) {
    std::lock_guard lock(fixedBotMutex_);
    fixedNextBot_ = std::move(characterId);
}

// Hands out the fixed id once: the exchange empties it, so later calls get nullopt until
// FixNextBot is called again.
std::optional<std::string> Server::TakeFixedNextBot() {
    std::lock_guard lock(fixedBotMutex_);
    return std::exchange(fixedNextBot_, std::nullopt);
}

}  // namespace standin
