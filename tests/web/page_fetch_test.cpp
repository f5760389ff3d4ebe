/*
 * Tests of pageFetch against a local fixture server, each test starting its own server. They check
 * the HTTP/1.0 GET it sends and the target it derives from an address, bodies returned byte for
 * byte whatever the status or declared encoding, addresses rejected without any connection,
 * redirects of every kind with a ten-hop limit, the 64 MiB body cap, idle timeouts, stopping by
 * token, TLS with a given CA file, and many threads fetching at once. quickSettings shortens the
 * time limits so a silent server is given up on quickly, and generatedPrefix rebuilds the bytes of
 * the generated responses so long bodies can be compared. textFromBuffer is checked at the end.
 */
#include "web/page_fetch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "support/fixture_server.h"
#include "support/paths.h"

namespace orvanix {
namespace {

using namespace std::chrono_literals;
using test::FixtureResponse;
using test::FixtureServer;

// pageFetch's fixed agent, which is not the one httpRequestRoutine sends.
constexpr const char* agent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

std::string generatedPrefix(std::size_t size) {
    std::string text(size, '\0');
    // Calls generatedByte for each index 0 to size-1, so any prefix of the expected bytes can be
    // rebuilt on demand and both ends of a long body checked.
    for (std::size_t i = 0; i < size; ++i) text[i] = test::generatedByte(i);
    return text;
}

// Bounds short enough for a test to see a silent server given up on.
TransferSettings quickSettings() {
    TransferSettings settings;
    // Half a second of silence ends a transfer; the waiting tests below stay well under the 60 s
    // of the defaults.
    settings.idleTimeout = 500ms;
    settings.connectTimeout = 2000ms;
    return settings;
}

TEST(PageFetch, SendsAPlainHttp10GetWithTheFixedHeaders) {
    FixtureServer server;
    server.route("/page", FixtureResponse::page("hello"));

    EXPECT_EQ(pageFetch(server.url("/page?x=1#top")), "hello");

    const auto request = server.lastRequest();
    ASSERT_TRUE(request);
    // Exactly three header lines on HTTP/1.0; the query stays in the target and the fragment is
    // dropped.
    EXPECT_EQ(request->head(),
              "GET /page?x=1 HTTP/1.0\r\n"
              "Host: " +
                  server.hostAndPort() +
                  "\r\n"
                  "User-Agent: " +
                  std::string(agent) +
                  "\r\n"
                  "Accept: */*");
    EXPECT_EQ(request->body, "");
}

TEST(PageFetch, SendsPathAndQueryUnchanged) {
    FixtureServer server;
    struct Case {
        const char* written;   // after the host
        const char* expected;  // request target received
    };
    const Case cases[] = {
        {"/s?wd=%D6%D0%CE%C4&rn=10", "/s?wd=%D6%D0%CE%C4&rn=10"},  // escapes not touched
        {"/s?wd=\xD6\xD0", "/s?wd=\xD6\xD0"},                      // raw GBK bytes kept
        {"/a/../b/./c", "/a/../b/./c"},                            // no dot-segment folding
        {"/p#frag#more", "/p"},                                    // cut at the first "#"
        {"?q=1", "/?q=1"},                                         // no path
        {"", "/"},
        {"/Mixed/CASE", "/Mixed/CASE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        // Cleared for each case, so lastRequest is this case's request; no route exists, but the
        // target is recorded all the same.
        server.clearRequests();
        // "?q=1" has no path, so "/" is put before it; an empty rest becomes just "/".
        pageFetch(server.url(c.written));
        const auto request = server.lastRequest();
        ASSERT_TRUE(request);
        EXPECT_EQ(request->target(), c.expected);
    }
}

TEST(PageFetch, AcceptsSchemeInAnyCase) {
    FixtureServer server;
    server.route("/x", FixtureResponse::page("x"));
    // The scheme is matched in any case.
    EXPECT_EQ(pageFetch("HTTP://" + server.hostAndPort() + "/x"), "x");
}

TEST(PageFetch, ReturnsTheBodyByteForByte) {
    FixtureServer server;
    const std::string zeros("a\0b\0\0c\xFF\x80", 8);
    server.route("/zeros", FixtureResponse::page(zeros, "application/octet-stream"));
    server.route("/missing", FixtureResponse::status(404, "<h1>gone</h1>"));
    server.route("/broken", FixtureResponse::status(500, "oops"));
    // Declared as gzip but the bytes must come back as sent: nothing is decoded.
    server.route("/gzip",
                 FixtureResponse::page("not really gzip").with("Content-Encoding", "gzip"));
    // A page in GBK: no code-page change.
    server.route("/gbk", FixtureResponse::page("\xD6\xD0\xCE\xC4", "text/html; charset=utf-8"));

    EXPECT_EQ(pageFetch(server.url("/zeros")), zeros);
    // Error statuses return their bodies as for a 200 reply.
    EXPECT_EQ(pageFetch(server.url("/missing")), "<h1>gone</h1>");
    EXPECT_EQ(pageFetch(server.url("/broken")), "oops");
    EXPECT_EQ(pageFetch(server.url("/gzip")), "not really gzip");
    EXPECT_EQ(pageFetch(server.url("/gbk")), "\xD6\xD0\xCE\xC4");
}

TEST(PageFetch, ServesFilesFromTheFixtureFolder) {
    FixtureServer server({.folder = test::fixturesDir() + "/web"});
    const auto file = test::readWholeFile(test::fixturesDir() + "/web/sample.html");
    ASSERT_TRUE(file);
    EXPECT_EQ(pageFetch(server.url("/sample.html")), *file);
    // pageFetch sends ".." unfolded, so the server sees a path leaving its folder and answers "not
    // found".
    EXPECT_EQ(pageFetch(server.url("/../web/sample.html")), "not found");
}

// Every address here fails before any connection, so no server is needed: no or unknown scheme
// (pageFetch needs one, unlike httpRequestRoutine), no host, ports 0, 99999 or not a number, a
// blank in the host, an unclosed bracket.
TEST(PageFetch, UnusableAddressesGiveAnEmptyBufferAtOnce) {
    const char* addresses[] = {
        "",
        "ftp://127.0.0.1/file",
        "127.0.0.1/no-scheme",
        "http://",
        "http:///path",
        "http://127.0.0.1:99999/",
        "http://127.0.0.1:0/",
        "http://127.0.0.1:12ab/",
        "http://bad host/",
        "http://[::1/",
    };
    for (const char* address : addresses) {
        SCOPED_TRACE(address);
        EXPECT_EQ(pageFetch(address), "");
    }
}

TEST(PageFetch, RefusedConnectionGivesAnEmptyBuffer) {
    int port = 0;
    {
        FixtureServer closed;
        // The server is destroyed at the end of this block, so nothing listens on the port any
        // more and the connection is refused.
        port = closed.port();
    }
    EXPECT_EQ(pageFetch("http://127.0.0.1:" + std::to_string(port) + "/"), "");
}

TEST(PageFetch, FollowsRedirectsOfEveryKind) {
    FixtureServer server;
    server.route("/final", FixtureResponse::page("arrived"));
    server.route("/dir/relative", FixtureResponse::redirect("../final", 302));
    server.route("/absolute", FixtureResponse::redirect(server.url("/dir/relative"), 301));
    server.route("/see-other", FixtureResponse::redirect("/absolute", 303));
    server.route("/temporary", FixtureResponse::redirect("/see-other#ignored", 307));
    // Each hop is a different kind: a 308 to a scheme-relative address, a 307 whose fragment is
    // dropped, a 303 to an absolute path, a 301 to a full URL, and a 302 whose "../final", seen
    // from /dir/relative, resolves to /final.
    server.route("/permanent",
                 FixtureResponse::redirect("//" + server.hostAndPort() + "/temporary", 308));

    EXPECT_EQ(pageFetch(server.url("/permanent")), "arrived");
    std::vector<std::string> targets;
    for (const auto& request : server.requests()) targets.push_back(request.target());
    EXPECT_EQ(targets, (std::vector<std::string>{"/permanent", "/temporary", "/see-other",
                                                 "/absolute", "/dir/relative", "/final"}));
}

TEST(PageFetch, RedirectHopsCarryNoCookies) {
    FixtureServer server;
    server.route("/set", FixtureResponse::redirect("/next").with("Set-Cookie", "id=7; Path=/"));
    server.route("/next", FixtureResponse::page("next"));
    EXPECT_EQ(pageFetch(server.url("/set")), "next");
    EXPECT_EQ(pageFetch(server.url("/next")), "next");
    // The Set-Cookie on /set is sent neither on the hop to /next nor on the later separate fetch.
    for (const auto& request : server.requests()) EXPECT_FALSE(request.header("Cookie"));
}

TEST(PageFetch, ARedirectLoopEndsAfterTenRedirects) {
    FixtureServer server;
    server.route("/loop", FixtureResponse::redirect("/loop"));
    // The eleventh reply is still a redirect; its body is returned rather than an empty string.
    EXPECT_EQ(pageFetch(server.url("/loop")), "moved to /loop");  // the last reply's body
    EXPECT_EQ(server.requests().size(), 11u);  // the first request and ten redirects
}

TEST(PageFetch, HugeBodyIsCutAt64MiB) {
    // 64 << 20 is 67,108,864 bytes.
    constexpr std::size_t cap = std::size_t{64} << 20;
    FixtureServer server;
    // The second argument picks a reply with a length or one ended by closing; the first route
    // declares 1 MiB more than the cap.
    server.route("/length", FixtureResponse::huge(cap + (1 << 20), true));
    server.route("/close", FixtureResponse::huge(cap + (1 << 20), false));
    server.route("/exact", FixtureResponse::huge(cap, true));
    for (const char* path : {"/length", "/close", "/exact"}) {
        SCOPED_TRACE(path);
        const std::string body = pageFetch(server.url(path));
        ASSERT_EQ(body.size(), cap);
        // The last 30 bytes must be those at the cap in the generated stream, so the cut keeps the
        // first cap bytes and not some other part.
        EXPECT_EQ(body.substr(cap - 30), generatedPrefix(cap).substr(cap - 30));
        EXPECT_EQ(body.substr(0, 30), generatedPrefix(30));
    }
}

TEST(PageFetch, ABodyWithoutLengthEndsWhenTheConnectionCloses) {
    FixtureServer server;
    server.route("/close", FixtureResponse::huge(100'000, false));
    // With no length given, reading runs until the server closes; all 100,000 bytes must arrive.
    EXPECT_EQ(pageFetch(server.url("/close")), generatedPrefix(100'000));
}

TEST(PageFetch, SlowServerIsWaitedFor) {
    FixtureServer server;
    const std::string body = generatedPrefix(400);
    server.route("/slow", FixtureResponse::slow(body, 50, 40ms));
    // The pauses of 40 ms stay under the 500 ms idle limit, so the slow body arrives whole.
    EXPECT_EQ(pageFetch(server.url("/slow"), nullptr, quickSettings()), body);
}

TEST(PageFetch, ConnectionResetMidBodyGivesTheBytesReadSoFar) {
    FixtureServer server;
    const std::string body = generatedPrefix(10'000);
    server.route("/reset", FixtureResponse::resetAfter(body, 4000));
    const std::string got = pageFetch(server.url("/reset"));
    // At most the 4000 bytes sent before the reset, possibly fewer, and whatever came must be a
    // prefix of the body.
    EXPECT_LE(got.size(), 4000u);
    EXPECT_EQ(got, body.substr(0, got.size()));
}

TEST(PageFetch, SilentServerIsGivenUpAfterTheIdleTime) {
    FixtureServer server;
    server.route("/hang", FixtureResponse::hang());
    const std::string body = generatedPrefix(10'000);
    server.route("/stall", FixtureResponse::stallAfter(body, 3000));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(pageFetch(server.url("/hang"), nullptr, quickSettings()), "");
    // The stalled reply keeps the 3000 bytes it sent before going silent.
    EXPECT_EQ(pageFetch(server.url("/stall"), nullptr, quickSettings()), body.substr(0, 3000));
    // Two half-second idle limits; far below the 60 s of the defaults.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST(PageFetch, StopTokenAbortsARunningFetch) {
    FixtureServer server;
    server.route("/hang", FixtureResponse::hang());
    server.route("/stall", FixtureResponse::stallAfter(generatedPrefix(1000), 10));
    for (const char* path : {"/hang", "/stall"}) {
        SCOPED_TRACE(path);
        StopToken stop;
        // The path is captured by reference; that holds because this iteration waits for the fetch
        // to finish.
        auto fetch =
            std::async(std::launch::async, [&] { return pageFetch(server.url(path), &stop); });
        ASSERT_TRUE(server.waitForRequests(1, 5s));
        // Cleared so the next iteration's wait counts only its own request.
        server.clearRequests();
        std::this_thread::sleep_for(100ms);
        // Still running after 100 ms, so the later stop is what ends it.
        ASSERT_EQ(fetch.wait_for(0ms), std::future_status::timeout);  // it really hangs
        stop.requestStop();
        // Default settings: only the token can end it this soon.
        ASSERT_EQ(fetch.wait_for(5s), std::future_status::ready);
        // get rethrows anything the fetch threw.
        fetch.get();
    }
}

TEST(PageFetch, SetTokenFetchesNothing) {
    FixtureServer server;
    server.route("/page", FixtureResponse::page("hello"));
    StopToken stop;
    stop.requestStop();
    // A token already set ends the call before any connection, so the server records nothing.
    EXPECT_EQ(pageFetch(server.url("/page"), &stop), "");
    EXPECT_TRUE(server.requests().empty());
}

TEST(PageFetch, HttpsWithTlsAndCertificateCheck) {
    FixtureServer server({.tls = true});
    ASSERT_TRUE(server.running());
    server.route("/secure", FixtureResponse::page("over tls"));
    TransferSettings trusting;
    trusting.caFile = test::tlsCaFile();

    EXPECT_EQ(pageFetch(server.url("/secure?q=1#frag"), nullptr, trusting), "over tls");
    const auto request = server.lastRequest();
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->tls);
    // Over TLS too the fragment is cut and the query kept.
    EXPECT_EQ(request->requestLine, "GET /secure?q=1 HTTP/1.0");

    // The test certificate is not trusted by the system: no body without it.
    server.clearRequests();
    EXPECT_EQ(pageFetch(server.url("/secure")), "");
    // Without the CA file the handshake fails before a request is sent, so the server records
    // none.
    EXPECT_TRUE(server.requests().empty());
}

TEST(PageFetch, ManyThreadsFetchAtOnce) {
    FixtureServer server;
    constexpr int threads = 8;
    constexpr int fetchesEach = 10;
    for (int t = 0; t < threads; ++t) {
        server.route("/p" + std::to_string(t), FixtureResponse::page("page " + std::to_string(t)));
    }
    std::vector<std::future<int>> workers;
    for (int t = 0; t < threads; ++t) {
        workers.push_back(std::async(std::launch::async, [&server, t] {
            int right = 0;
            for (int i = 0; i < fetchesEach; ++i) {
                // Adds 1 for each fetch that returned its own thread's page; a mix-up between
                // threads lowers the count below 10.
                right +=
                    pageFetch(server.url("/p" + std::to_string(t))) == "page " + std::to_string(t);
            }
            return right;
        }));
    }
    for (auto& worker : workers) EXPECT_EQ(worker.get(), fetchesEach);
}

TEST(TextFromBuffer, StopsAtTheFirstZeroByte) {
    // The bytes after the first zero are dropped, so "ab\0cd" gives "ab" and a leading zero gives
    // an empty string.
    EXPECT_EQ(textFromBuffer(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(textFromBuffer(std::string("\0x", 2)), "");
    EXPECT_EQ(textFromBuffer("abc"), "abc");
    EXPECT_EQ(textFromBuffer(""), "");
}

}  // namespace
}  // namespace orvanix
