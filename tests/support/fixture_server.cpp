#include "support/fixture_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/fixture_connection.h"
#include "support/generated_body.h"
#include "support/paths.h"
#include "web/ascii.h"

namespace orvanix::test {

// The connection side (reading requests, the socket, the wire details) lives in
// fixture_connection.cpp; this file routes, records and answers.
using fixture::closeSocket;
using fixture::Connection;
using fixture::contentTypeFor;
using fixture::generatedPiece;
using fixture::poll_slice_ms;
using fixture::readRequest;
using fixture::reasonPhrase;
using fixture::TlsConnection;

// ---------------------------------------------------------------- the server

using Handler = std::function<FixtureResponse(const RecordedRequest&)>;

// State shared by the FixtureServer object and every worker thread, reached through the reference
// each raw server holds.
struct FixtureServer::Impl {
    Options options;
    std::unique_ptr<httplib::Server> server;
    std::thread listener;
    int port = 0;
    // Filled in by the socket-options callback during bind, then used to listen again with a
    // longer backlog.
    int listeningSocket = -1;
    std::atomic<bool> stopping{false};

    // Mutable so that const accessors such as requests and waitForRequests can lock it.
    mutable std::mutex mutex;
    mutable std::condition_variable recorded;
    std::vector<RecordedRequest> requests;
    std::map<std::string, Handler> routes;
    // Kept in the order added; answer sorts a copy by prefix length.
    std::vector<std::pair<std::string, std::string>> folders;  // url prefix, folder

    void serve(Connection& connection, bool tls);
    FixtureResponse answer(const RecordedRequest& request);
    // Sends the reply; false when the connection must end afterwards.
    bool respond(Connection& connection, const RecordedRequest& request,
                 const FixtureResponse& response);
    // Waits until the peer closes or the server stops.
    void waitForClose(Connection& connection);
    void pause(std::chrono::milliseconds duration);
};

namespace {

class RawServer : public httplib::Server {
public:
    explicit RawServer(FixtureServer::Impl& impl) : impl_(impl) {}

private:
    // The reset flag is read before the connection object goes, so closeSocket knows whether to
    // leave out the orderly shutdown.
    bool process_and_close_socket(socket_t sock) override {
        bool reset = false;
        {
            Connection connection(sock);
            impl_.serve(connection, false);
            reset = connection.resetting();
        }
        closeSocket(sock, reset);
        return true;
    }
    FixtureServer::Impl& impl_;
};

class RawTlsServer : public httplib::SSLServer {
public:
    RawTlsServer(FixtureServer::Impl& impl, const std::string& cert, const std::string& key)
        : httplib::SSLServer(cert.c_str(), key.c_str()), impl_(impl) {}

private:
    bool process_and_close_socket(socket_t sock) override {
        bool reset = false;
        {
            // The connection's scope ends before closeSocket, so SSL_free runs while the
            // descriptor is still open.
            TlsConnection connection(sock, ssl_context());
            // A failed handshake serves nothing and records no request.
            if (connection.ready()) impl_.serve(connection, true);
            reset = connection.resetting();
        }
        closeSocket(sock, reset);
        return true;
    }
    FixtureServer::Impl& impl_;
};

}  // namespace

// Sleeps in slices of at most poll_slice_ms so stop cuts a pause short within one slice; a zero or
// negative duration returns at once.
void FixtureServer::Impl::pause(std::chrono::milliseconds duration) {
    const auto until = std::chrono::steady_clock::now() + duration;
    while (!stopping && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::min(duration, std::chrono::milliseconds(poll_slice_ms)));
    }
}

// Discards anything the peer still sends; returns on end of stream or error, while -2 just loops.
void FixtureServer::Impl::waitForClose(Connection& connection) {
    char sink[4096];
    while (!stopping) {
        if (!connection.waitReadable(poll_slice_ms)) continue;
        const long n = connection.readSome(sink, sizeof sink);
        if (n == 0 || n == -1) return;
    }
}

FixtureResponse FixtureServer::Impl::answer(const RecordedRequest& request) {
    const std::string path = request.path();
    Handler handler;
    // The handler and folder list are copied under the lock and used without it, so a handler may
    // call route or requests without deadlocking.
    std::vector<std::pair<std::string, std::string>> folderList;
    {
        std::lock_guard lock(mutex);
        // Exact match on the path without its query: "/a?x=1" finds the route "/a".
        if (const auto found = routes.find(path); found != routes.end()) handler = found->second;
        folderList = folders;
    }
    if (handler) return handler(request);

    // Longest matching folder prefix; ".." never leaves the folder.
    std::sort(folderList.begin(), folderList.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    // Only the longest matching prefix is tried, since the loop breaks after it: a missing file
    // there gives 404, not a look in a shorter prefix. With prefix "/" and path "/docs/", the file
    // read is folder + "/docs/index.html".
    for (const auto& [prefix, folder] : folderList) {
        if (!path.starts_with(prefix)) continue;
        std::string rest = path.substr(prefix.size());
        if (rest.empty() || rest.ends_with('/')) rest += "index.html";
        // Any ".." anywhere in the rest, even inside "a..b.html", gives 404.
        if (rest.find("..") != std::string::npos) break;
        if (auto bytes = readWholeFile(folder + "/" + rest)) {
            return FixtureResponse::page(std::move(*bytes), contentTypeFor(rest));
        }
        break;
    }
    return FixtureResponse::status(404, "not found");
}

bool FixtureServer::Impl::respond(Connection& connection, const RecordedRequest& request,
                                  const FixtureResponse& response) {
    using Behaviour = FixtureResponse::Behaviour;
    // Hung and raw replies always end the connection.
    if (response.behaviour == Behaviour::hang) {
        waitForClose(connection);
        return false;
    }
    if (response.behaviour == Behaviour::raw) {
        connection.writeAll(response.body, stopping);
        return false;
    }

    const bool generated = response.generatedBytes > 0;
    // Generated bytes take precedence over body when both are set.
    const std::size_t bodySize = generated ? response.generatedBytes : response.body.size();
    std::string head = "HTTP/1.1 " + std::to_string(response.statusCode) + " " +
                       reasonPhrase(response.statusCode) + "\r\n";
    bool lengthGiven = false;
    for (const auto& [name, value] : response.headers) {
        head += name + ": " + value + "\r\n";
        // A Content-Length set with with() suppresses the automatic one, the name matched
        // case-insensitively.
        lengthGiven = lengthGiven || equalsIgnoringCase(name, "Content-Length");
    }
    if (response.announceLength && !lengthGiven) {
        head += "Content-Length: " + std::to_string(bodySize) + "\r\n";
    }
    // The connection stays open only for a request that asked for it; a reply on a
    // connection that is about to close says so, as servers do.
    const bool http10 = request.requestLine.ends_with("HTTP/1.0");
    const auto connectionHeader = request.header("Connection");
    // Keep-alive needs an announced length; HTTP/1.1 keeps the connection unless the client sent
    // Connection: close, and HTTP/1.0 only with an explicit keep-alive. An HTTP/1.0 request
    // without that header gets Connection: close and serve stops after this reply.
    const bool keepAlive =
        response.announceLength &&
        !(connectionHeader && equalsIgnoringCase(*connectionHeader, "close")) &&
        (!http10 || (connectionHeader && equalsIgnoringCase(*connectionHeader, "keep-alive")));
    if (!keepAlive) head += "Connection: close\r\n";
    head += "\r\n";
    if (!connection.writeAll(head, stopping)) return false;
    // HEAD gets the full head, Content-Length included, but no body.
    if (request.method() == "HEAD") return keepAlive;

    auto bodyPiece = [&](std::size_t offset, std::size_t size) {
        if (!generated) return std::string_view(response.body).substr(offset, size);
        return generatedPiece(offset, size);
    };

    switch (response.behaviour) {
        case Behaviour::slow:
            // The step is capped at 64 KiB, the most generatedPiece returns, and the pause comes
            // between pieces only: a 10-byte body in 4-byte pieces goes out as 4, 4 and 2 with two
            // pauses.
            for (std::size_t offset = 0, step = std::min<std::size_t>(response.pieceBytes, 1 << 16);
                 offset < bodySize; offset += step) {
                if (offset > 0) pause(response.pieceDelay);
                const std::size_t size = std::min(step, bodySize - offset);
                if (stopping || !connection.writeAll(bodyPiece(offset, size), stopping))
                    return false;
            }
            break;
        case Behaviour::stallMidBody:
            // Sends the first splitAt bytes, or the whole body when it is shorter, then holds the
            // connection until the client closes or the server stops.
            connection.writeAll(bodyPiece(0, std::min(response.splitAt, bodySize)), stopping);
            waitForClose(connection);
            return false;
        case Behaviour::resetMidBody:
            connection.writeAll(bodyPiece(0, std::min(response.splitAt, bodySize)), stopping);
            // The reset discards unsent data, so the sleep gives the kernel time to put the
            // partial body on the wire first.
            std::this_thread::sleep_for(
                std::chrono::milliseconds(50));  // let the bytes go out first
            connection.reset();
            return false;
        default:
            // Sends in 64 KiB pieces, the most generatedPiece returns at a time.
            for (std::size_t offset = 0; offset < bodySize; offset += 1 << 16) {
                const std::size_t size = std::min<std::size_t>(1 << 16, bodySize - offset);
                if (!connection.writeAll(bodyPiece(offset, size), stopping)) return false;
            }
            break;
    }
    return keepAlive;
}

void FixtureServer::Impl::serve(Connection& connection, bool tls) {
    std::string pending;
    while (!stopping) {
        auto request = readRequest(connection, pending, stopping);
        if (!request) break;
        request->tls = tls;
        {
            std::lock_guard lock(mutex);
            // Recorded and announced before answering, so a test waiting in waitForRequests sees
            // the request even when its reply hangs.
            requests.push_back(*request);
        }
        recorded.notify_all();
        if (!respond(connection, *request, answer(*request))) break;
    }
    // Runs however the loop ended, so a TLS connection sends close_notify unless it is being
    // reset.
    connection.finish();
}

FixtureServer::FixtureServer() : FixtureServer(Options{}) {}

FixtureServer::FixtureServer(Options options) : impl_(std::make_unique<Impl>()) {
    // Ignored for the whole process; MSG_NOSIGNAL covers plain sends, while this also covers
    // writes made inside OpenSSL.
    std::signal(SIGPIPE, SIG_IGN);  // a client that goes away must not end the test program
    impl_->options = std::move(options);
    if (!impl_->options.folder.empty()) {
        // options.folder is served under "/", stored like any serveFolder entry.
        impl_->folders.emplace_back("/", impl_->options.folder);
    }
    if (impl_->options.tls) {
        const std::string dir = fixturesDir() + "/web/tls/";
        impl_->server = std::make_unique<RawTlsServer>(*impl_, dir + "cert.pem", dir + "key.pem");
    } else {
        impl_->server = std::make_unique<RawServer>(*impl_);
    }
    httplib::Server& server = *impl_->server;
    // When the server is not valid, for example when the certificate or key cannot be loaded, no
    // port is bound: port stays 0 and running is false.
    if (!server.is_valid()) return;
    // Hung and slow replies each hold a worker; the listener takes ownership of the pool.
    server.new_task_queue = [] { return new httplib::ThreadPool(16); };
    server.set_socket_options([impl = impl_.get()](socket_t sock) {
        const int on = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        impl->listeningSocket = sock;
    });
    if (impl_->options.port == 0) {
        impl_->port = server.bind_to_any_port("127.0.0.1");
    } else if (server.bind_to_port("127.0.0.1", impl_->options.port)) {
        impl_->port = impl_->options.port;
    }
    // A failed bind leaves port at 0 and starts no listener thread, so stop then only flags and
    // stops the server.
    if (impl_->port <= 0) {
        impl_->port = 0;
        return;
    }
    // The listener's backlog of 5 drops bursts of connects (each dropped SYN costs the
    // client a second); a longer one takes them all.
    if (impl_->listeningSocket >= 0) ::listen(impl_->listeningSocket, SOMAXCONN);
    // Takes server by reference; impl_ owns it until stop has joined this thread.
    impl_->listener = std::thread([&server] { server.listen_after_bind(); });
    // Waits up to about a second (500 times 2 ms) for the accept loop to run, so a test can
    // connect right after construction; it returns either way.
    for (int i = 0; i < 500 && !server.is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

FixtureServer::~FixtureServer() {
    stop();
}

void FixtureServer::stop() {
    // The flag goes first so workers in long waits leave within a slice; the server then stops
    // accepting and the listener is joined. Safe to call again, as the destructor does.
    impl_->stopping = true;
    if (impl_->server) impl_->server->stop();
    if (impl_->listener.joinable()) impl_->listener.join();
}

bool FixtureServer::running() const {
    // False once stop has been called, even while the server still reports running.
    return impl_->server && impl_->port > 0 && !impl_->stopping && impl_->server->is_running();
}

int FixtureServer::port() const {
    return impl_->port;
}

std::string FixtureServer::hostAndPort() const {
    return "127.0.0.1:" + std::to_string(impl_->port);
}

std::string FixtureServer::baseUrl() const {
    return (impl_->options.tls ? "https://" : "http://") + hostAndPort();
}

std::string FixtureServer::url(std::string_view pathAndQuery) const {
    return baseUrl() + std::string(pathAndQuery);
}

void FixtureServer::route(std::string path, FixtureResponse response) {
    // Each request gets a copy of the same stored response.
    route(std::move(path),
          [response = std::move(response)](const RecordedRequest&) { return response; });
}

void FixtureServer::route(std::string path,
                          std::function<FixtureResponse(const RecordedRequest&)> handler) {
    std::lock_guard lock(impl_->mutex);
    // A later route for the same path replaces the earlier one.
    impl_->routes[std::move(path)] = std::move(handler);
}

void FixtureServer::serveFolder(std::string urlPrefix, std::string folder) {
    std::lock_guard lock(impl_->mutex);
    // Takes effect from the next request, since answer copies the folder list each time.
    impl_->folders.emplace_back(std::move(urlPrefix), std::move(folder));
}

std::vector<RecordedRequest> FixtureServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

std::vector<std::string> FixtureServer::targets() const {
    std::vector<std::string> result;
    // Works on the copy requests returns, so no lock is held while collecting targets.
    for (const RecordedRequest& request : requests()) result.push_back(request.target());
    return result;
}

std::optional<RecordedRequest> FixtureServer::lastRequest() const {
    std::lock_guard lock(impl_->mutex);
    if (impl_->requests.empty()) return std::nullopt;
    return impl_->requests.back();
}

void FixtureServer::clearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->requests.clear();
}

bool FixtureServer::waitForRequests(std::size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
    // Counts every request recorded since the last clearRequests; true as soon as n are there,
    // false when the timeout passes first.
    return impl_->recorded.wait_for(lock, timeout, [&] { return impl_->requests.size() >= n; });
}

std::string tlsCaFile() {
    return fixturesDir() + "/web/tls/cert.pem";
}

std::optional<std::string> readWholeFile(const std::string& path) {
    std::error_code error;
    // The error-code overload keeps a missing path from throwing; missing paths and directories
    // both give nullopt.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    // Reads the whole file in binary mode, with no newline translation.
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace orvanix::test
