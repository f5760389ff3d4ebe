/*
 * Implements RecordedRequest's accessors, which reparse the stored request line and header lines
 * on each call, and FixtureResponse's named constructors, which mostly start from page and set the
 * Behaviour and sizes that the server's respond step acts on. It also defines the generated body
 * used by huge replies: byte i is 'a' + i % 26, and generatedPiece hands out views into one shared
 * pattern, so even a very large body needs no buffer of its own.
 */
#include "support/fixture_server.h"

#include <algorithm>
#include <string>
#include <utility>

#include "support/generated_body.h"
#include "web/ascii.h"

namespace orvanix::test {

namespace {

// The index-th space-separated word: word("GET /a?b HTTP/1.1", 1) is "/a?b"; an empty view when
// the line has fewer words, and doubled spaces yield empty words.
std::string_view word(std::string_view line, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = line.find(' ', start);
        if (start == std::string_view::npos) return {};
        ++start;
    }
    return line.substr(start, std::min(line.find(' ', start), line.size()) - start);
}

}  // namespace

// ---------------------------------------------------------------- RecordedRequest

std::string RecordedRequest::method() const {
    return std::string(word(requestLine, 0));
}
std::string RecordedRequest::target() const {
    return std::string(word(requestLine, 1));
}
std::string RecordedRequest::path() const {
    const std::string all = target();
    // The target up to its first '?': "/a?b=1" gives "/a"; the whole target when there is no '?'.
    return all.substr(0, std::min(all.find('?'), all.size()));
}

// The first header whose name before the first colon matches case-insensitively; leading spaces
// and tabs are dropped, trailing ones kept, and a header with no value gives "" rather than
// nullopt.
std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const std::string& line : headerLines) {
        const auto colon = line.find(':');
        if (colon == std::string::npos || !equalsIgnoringCase(line.substr(0, colon), name))
            continue;
        const auto value = line.find_first_not_of(" \t", colon + 1);
        return value == std::string::npos ? std::string() : line.substr(value);
    }
    return std::nullopt;
}

// The head as received, CRLF between lines, without the closing blank line.
std::string RecordedRequest::head() const {
    std::string text = requestLine;
    for (const std::string& line : headerLines) text += "\r\n" + line;
    return text;
}

// ---------------------------------------------------------------- FixtureResponse

FixtureResponse FixtureResponse::page(std::string body, std::string contentType) {
    FixtureResponse response;
    response.body = std::move(body);
    response.headers.emplace_back("Content-Type", std::move(contentType));
    return response;
}

FixtureResponse FixtureResponse::status(int code, std::string body) {
    // status and redirect start from page, so each reply carries a Content-Type header and a short
    // body.
    FixtureResponse response = page(std::move(body));
    response.statusCode = code;
    return response;
}

FixtureResponse FixtureResponse::redirect(std::string location, int code) {
    // The body names the target, for example "moved to /b"; Location follows Content-Type in the
    // header list.
    FixtureResponse response = status(code, "moved to " + location);
    response.headers.emplace_back("Location", std::move(location));
    return response;
}

// No head and no body: respond sends nothing and waits until the peer closes or the server stops.
FixtureResponse FixtureResponse::hang() {
    FixtureResponse response;
    response.behaviour = Behaviour::hang;
    return response;
}

FixtureResponse FixtureResponse::slow(std::string body, std::size_t pieceBytes,
                                      std::chrono::milliseconds pieceDelay) {
    FixtureResponse response = page(std::move(body));
    response.behaviour = Behaviour::slow;
    // A piece size of 0 becomes 1 so that the slow send loop always advances.
    response.pieceBytes = std::max<std::size_t>(1, pieceBytes);
    response.pieceDelay = pieceDelay;
    return response;
}

FixtureResponse FixtureResponse::stallAfter(std::string body, std::size_t bytesSent) {
    FixtureResponse response = page(std::move(body));
    response.behaviour = Behaviour::stallMidBody;
    response.splitAt = bytesSent;
    return response;
}

FixtureResponse FixtureResponse::resetAfter(std::string body, std::size_t bytesSent) {
    FixtureResponse response = page(std::move(body));
    response.behaviour = Behaviour::resetMidBody;
    response.splitAt = bytesSent;
    return response;
}

FixtureResponse FixtureResponse::huge(std::size_t bytes, bool announceLength) {
    // A non-zero generatedBytes makes respond send generated bytes instead of body; without
    // announceLength no Content-Length is added and the connection closes after the body.
    FixtureResponse response = page({}, "application/octet-stream");
    response.generatedBytes = bytes;
    response.announceLength = announceLength;
    return response;
}

FixtureResponse FixtureResponse::raw(std::string wholeReply) {
    FixtureResponse response;
    response.behaviour = Behaviour::raw;
    // For raw the body holds the whole reply, status line and headers included, sent as is before
    // the connection closes.
    response.body = std::move(wholeReply);
    return response;
}

// Appends after the headers the constructor set, keeping duplicates, and returns *this for
// chaining.
FixtureResponse& FixtureResponse::with(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

// ---------------------------------------------------------------- the generated body

char generatedByte(std::size_t i) {
    return static_cast<char>('a' + i % 26);
}

std::string_view fixture::generatedPiece(std::size_t offset, std::size_t size) {
    static const std::string pattern = [] {
        // 64 KiB plus 26 bytes, so that a piece beginning at any offset % 26 can still be 64 KiB
        // long.
        std::string bytes((1 << 16) + 26, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = generatedByte(i);
        return bytes;
    }();
    // The pattern repeats every 26 bytes, so offset maps to offset % 26: offset 70000 with size 10
    // starts at 8 and gives "ijklmnopqr". Sizes above 64 KiB are cut to 64 KiB, so callers ask for
    // pieces no larger.
    return std::string_view(pattern).substr(offset % 26, std::min<std::size_t>(size, 1 << 16));
}

}  // namespace orvanix::test
