#pragma once

// The fixture server's side of one connection: the socket (plain or TLS) and the
// few wire details its replies need. Internal to the fixture server's sources.

#include <openssl/ssl.h>

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "support/fixture_server.h"

namespace orvanix::test::fixture {

// Every wait on a socket is cut into slices this long so that a stop is noticed soon.
constexpr int poll_slice_ms = 20;

// One accepted connection, plain or TLS, with the few operations the server needs.
class Connection {
public:
    explicit Connection(int fd);
    virtual ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Waits up to ms for input; true when there is some (or the peer closed).
    virtual bool waitReadable(int ms);
    // Bytes read, 0 when the peer closed, -1 on error, -2 when nothing is there yet.
    virtual long readSome(char* buffer, std::size_t size);
    virtual bool writeAll(std::string_view bytes, const std::atomic<bool>& stopping);
    // Ends the connection with a TCP reset instead of an orderly close.
    void reset();
    bool resetting() const { return resetting_; }
    virtual void finish() {}
    int fd() const { return fd_; }

protected:
    int fd_;
    bool resetting_ = false;
};

class TlsConnection : public Connection {
public:
    TlsConnection(int fd, SSL_CTX* context);
    ~TlsConnection() override;
    bool ready() const { return ready_; }

    bool waitReadable(int ms) override;
    long readSome(char* buffer, std::size_t size) override;
    bool writeAll(std::string_view bytes, const std::atomic<bool>& stopping) override;
    void finish() override;

private:
    SSL* ssl_;
    bool ready_ = false;
};

// Reads one request, keeping what arrives after it in pending for the next; nullopt
// when the peer closed, went silent or stopping was set.
std::optional<RecordedRequest> readRequest(Connection& connection, std::string& pending,
                                           const std::atomic<bool>& stopping);

// Closes an accepted socket: orderly, or with a reset when one was asked for.
void closeSocket(int fd, bool reset);

// The reason phrase of a status line ("Status" for codes the tests do not use).
std::string reasonPhrase(int status);

// The Content-Type of a served file, from its extension.
std::string contentTypeFor(std::string_view path);

}  // namespace orvanix::test::fixture
