/*
 * Does the fixture server's I/O on one connection, plain or TLS, and parses requests and builds
 * reply details on top of it. readRequest uses only the virtual waitReadable and readSome, so one
 * parsing loop serves both kinds, and TlsConnection sends those calls through OpenSSL on the same
 * descriptor. Waits are cut into poll_slice_ms slices and check the shared stopping flag, so a
 * stopping server is noticed within one slice. reset sets a zero linger so that the later close
 * sends a TCP reset, and closeSocket and finish both check resetting to leave the orderly shutdown
 * out.
 */
#include "support/fixture_connection.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <utility>

namespace orvanix::test::fixture {

namespace {

// A head that exceeds 1 MiB before its blank line ends the read; a Content-Length above 256 MiB is
// cut down to 256 MiB.
constexpr std::size_t max_head_bytes = 1 << 20;
constexpr std::size_t max_body_bytes = std::size_t{256} << 20;
// A connection with no partial request buffered is given up once this long has passed since
// readRequest began.
constexpr std::chrono::seconds keep_alive_idle{10};

}  // namespace

Connection::Connection(int fd) : fd_(fd) {
    // Replies go out in several writes; without this the second waits for an ACK.
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

Connection::~Connection() = default;

// poll also reports readable at end of stream, so true covers a closed peer; false on timeout or
// poll error.
bool Connection::waitReadable(int ms) {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

long Connection::readSome(char* buffer, std::size_t size) {
    const auto n = ::recv(fd_, buffer, size, 0);
    // Transient errors become -2 so callers retry; end of stream stays 0 and other errors stay -1.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return -2;
    return static_cast<long>(n);
}

// Waits in poll slices for room to send so stopping is checked between sends; MSG_NOSIGNAL keeps a
// vanished peer from raising SIGPIPE; false on stop or a hard send error.
bool Connection::writeAll(std::string_view bytes, const std::atomic<bool>& stopping) {
    while (!bytes.empty()) {
        if (stopping) return false;
        pollfd p{fd_, POLLOUT, 0};
        if (::poll(&p, 1, poll_slice_ms) <= 0) continue;
        const auto n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void Connection::reset() {
    // Linger on with a zero timeout: the close that follows drops unsent data and sends RST
    // instead of FIN.
    linger hard{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    resetting_ = true;
}

std::optional<RecordedRequest> readRequest(Connection& connection, std::string& pending,
                                           const std::atomic<bool>& stopping) {
    char buffer[65536];
    // The idle deadline counts from the start of this request, not from the last byte received.
    const auto idleUntil = std::chrono::steady_clock::now() + keep_alive_idle;
    // Reads more bytes into pending; false when no more will come.
    auto readMore = [&]() {
        while (!stopping) {
            // Gives up on idleness only when nothing is buffered; a half-received request keeps
            // being read.
            if (std::chrono::steady_clock::now() > idleUntil && pending.empty()) return false;
            if (!connection.waitReadable(poll_slice_ms)) continue;
            const long n = connection.readSome(buffer, sizeof buffer);
            if (n == -2) continue;
            if (n <= 0) return false;
            pending.append(buffer, static_cast<std::size_t>(n));
            return true;
        }
        return false;
    };

    std::size_t headEnd;
    while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos) {
        if (pending.size() > max_head_bytes || !readMore()) return std::nullopt;
    }
    RecordedRequest request;
    const std::string_view head(pending.data(), headEnd);
    std::size_t start = 0;
    bool first = true;
    // Splits the head at each CRLF, the first line being the request line. Capping end at the
    // head's size takes the last line, which has no CRLF in the head; start then passes the size
    // and the loop ends. An empty head yields one empty request line.
    while (start <= head.size()) {
        const auto end = std::min(head.find("\r\n", start), head.size());
        std::string line(head.substr(start, end - start));
        if (first) {
            request.requestLine = std::move(line);
            first = false;
        } else {
            request.headerLines.push_back(std::move(line));
        }
        start = end + 2;
    }
    // Drops the head and its blank line; for "GET / HTTP/1.1\r\nHost: a\r\n\r\nX", headEnd is 23,
    // 27 bytes go and "X" stays.
    pending.erase(0, headEnd + 4);

    std::size_t length = 0;
    if (const auto text = request.header("Content-Length")) {
        // strtoull stops at the first non-digit; a missing or non-numeric value gives 0 and no
        // body is read.
        length = std::min<std::size_t>(std::strtoull(text->c_str(), nullptr, 10), max_body_bytes);
    }
    while (pending.size() < length) {
        if (!readMore()) return std::nullopt;
    }
    // Bytes past the body stay in pending as the start of the next request on this connection.
    request.body = pending.substr(0, length);
    pending.erase(0, length);
    return request;
}

void closeSocket(int fd, bool reset) {
    // Orderly shutdown sends FIN first; on a reset it is left out so that close with a zero linger
    // sends RST.
    if (!reset) ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

// The handshake runs in the constructor; ready_ stays false when SSL_new fails or SSL_accept does
// not complete.
TlsConnection::TlsConnection(int fd, SSL_CTX* context) : Connection(fd), ssl_(SSL_new(context)) {
    if (ssl_ == nullptr) return;
    SSL_set_fd(ssl_, fd);
    ready_ = SSL_accept(ssl_) == 1;
}

TlsConnection::~TlsConnection() {
    if (ssl_ != nullptr) SSL_free(ssl_);
}

bool TlsConnection::waitReadable(int ms) {
    // SSL_pending counts decrypted bytes already inside OpenSSL, which poll on the socket cannot
    // see; without it a buffered request would wait for more network input.
    return SSL_pending(ssl_) > 0 || Connection::waitReadable(ms);
}

long TlsConnection::readSome(char* buffer, std::size_t size) {
    // SSL_read takes an int length, so one read asks for at most 1 MiB.
    const int n = SSL_read(ssl_, buffer, static_cast<int>(std::min<std::size_t>(size, 1 << 20)));
    if (n > 0) return n;
    const int error = SSL_get_error(ssl_, n);
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return -2;
    // SSL_ERROR_ZERO_RETURN is the peer's close_notify, reported as 0 like end of stream; other
    // errors give -1.
    return error == SSL_ERROR_ZERO_RETURN ? 0 : -1;
}

bool TlsConnection::writeAll(std::string_view bytes, const std::atomic<bool>& stopping) {
    while (!bytes.empty()) {
        if (stopping) return false;
        // Chunks of at most 64 KiB; on WANT_READ or WANT_WRITE it retries at once, without
        // polling.
        const int n = SSL_write(ssl_, bytes.data(),
                                static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 16)));
        if (n <= 0) {
            const int error = SSL_get_error(ssl_, n);
            if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void TlsConnection::finish() {
    // close_notify is sent only after a completed handshake and never on a connection being reset.
    if (ready_ && !resetting()) SSL_shutdown(ssl_);
}

std::string reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

std::string contentTypeFor(std::string_view path) {
    const auto dot = path.rfind('.');
    // The extension is whatever follows the last dot, matched case-sensitively, so "PAGE.HTML" or
    // a name without a dot gives application/octet-stream.
    const std::string ext = dot == std::string_view::npos ? "" : std::string(path.substr(dot + 1));
    if (ext == "html" || ext == "htm" || ext == "php")
        return "text/html";  // served pages stand for scripts
    if (ext == "txt") return "text/plain";
    if (ext == "json") return "application/json";
    if (ext == "js") return "application/javascript";
    if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
    if (ext == "png") return "image/png";
    if (ext == "gif") return "image/gif";
    return "application/octet-stream";
}

}  // namespace orvanix::test::fixture
