// The page request routine on the wire: the address rules, the request line and
// headers it sends, methods and bodies, redirects, proxies, failures and stopping.
// Its cookies are in http_request_cookies_test.cpp.
#include "web/http_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "http_request_fixture.h"
#include "support/fixture_server.h"
#include "web/http_request_parts.h"

namespace orvanix {
namespace {

using test::FixtureResponse;
using test::FixtureServer;
using test::RecordedRequest;

// The agent the routine sends when the extra headers name none; the header-order checks and the
// agent-rule cases below compare against it.
constexpr const char* default_agent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

// The header lines after Host, as the routine's callers fix them.
std::vector<std::string> headersAfterHost(const RecordedRequest& request) {
    // Works on a copy, so the recorded request stays as received; only a leading Host line is
    // dropped, because it carries the server's changing port while every other expected line is
    // fixed text.
    std::vector<std::string> lines = request.headerLines;
    // Only the first line is looked at: a Host line anywhere else stays in the list and shows up
    // as a difference in the comparison.
    if (!lines.empty() && lines.front().starts_with("Host: ")) lines.erase(lines.begin());
    return lines;
}

// Each case gives an address and either the host, port, path and secure flag the routine should
// use, or nullopt when it should open nothing; for example "Example.COM/Path/File?q=A" has no
// scheme, so it becomes host example.com, port 80, and the path with its case and query kept.
TEST(RoutineAddress, FollowsTheThreeAddressRules) {
    struct Case {
        const char* url;
        std::optional<RoutineAddress> expected;
    };
    const Case cases[] = {
        // No scheme: http on port 80, path in its own case.
        {"Example.COM/Path/File?q=A", RoutineAddress{"example.com", 80, "/Path/File?q=A", false}},
        // https, explicit port, query and fragment all kept in the path.
        {"https://Host.Example:8443/P/q?x=1#Frag",
         RoutineAddress{"host.example", 8443, "/P/q?x=1#Frag", true}},
        {"HTTP://WWW.EXAMPLE.COM/MiXed", RoutineAddress{"www.example.com", 80, "/MiXed", false}},
        {"HTTPS://secure.example", RoutineAddress{"secure.example", 443, "/", true}},
        {"http://a.example", RoutineAddress{"a.example", 80, "/", false}},
        {"http://a.example:8080", RoutineAddress{"a.example", 8080, "/", false}},
        // The rules take everything up to the first "/" as host: no such host.
        {"http://a.example?x=1", std::nullopt},
        // A port that is no number counts as none.
        {"http://a.example:/x", RoutineAddress{"a.example", 80, "/x", false}},
        // Impossible ports and empty or unusable hosts open nothing.
        {"http://a.example:70000/", std::nullopt},
        {"http:///path", std::nullopt},
        {"", std::nullopt},
        {"http://bad host/", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const auto got = routineAddress(c.url);
        // ASSERT leaves the whole test on the first case whose presence differs, so the later
        // cases are not checked after such a mismatch.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        // When both sides are empty there are no fields to compare, and dereferencing got would be
        // invalid.
        if (!got) continue;
        EXPECT_EQ(got->host, c.expected->host);
        EXPECT_EQ(got->port, c.expected->port);
        EXPECT_EQ(got->objectPath, c.expected->objectPath);
        EXPECT_EQ(got->secure, c.expected->secure);
    }
}

// The reply body holds a zero byte after "text"; pageTextRequest returns only "text", so it stops
// at the first zero byte, unlike httpRequestRoutine in BodyKeepsZeroBytes.
TEST_F(HttpRequestTest, PageTextRequestSendsTheBrowserLikeHeaders) {
    server.route("/search", FixtureResponse::page(std::string("text\0after zero", 15)));
    // The query is already percent-escaped and must reach the server byte for byte, with no second
    // escaping.
    const std::string url = server.url("/search?q=%E4%B8%AD&s=44");

    EXPECT_EQ(pageTextRequest(url), "text");

    const auto request = server.lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->requestLine, "GET /search?q=%E4%B8%AD&s=44 HTTP/1.1");
    EXPECT_EQ(request->headerLines.front(), "Host: " + server.hostAndPort());
    // The order is fixed: agent, Accept, a Referer equal to the full address, language, then a
    // form content type that is sent even on a GET.
    EXPECT_EQ(headersAfterHost(*request),
              (std::vector<std::string>{"User-Agent: " + std::string(default_agent), "Accept: */*",
                                        "Referer: " + url, "Accept-Language: zh-cn",
                                        "Content-Type: application/x-www-form-urlencoded"}));
    // A plain GET sends no body at all.
    EXPECT_EQ(request->body, "");
}

TEST_F(HttpRequestTest, BodyKeepsZeroBytes) {
    const std::string bytes("a\0b\0", 4);
    server.route("/bin", FixtureResponse::page(bytes, "application/octet-stream"));
    // httpRequestRoutine returns the raw body, so all four bytes come back, zeros included.
    EXPECT_EQ(httpRequestRoutine(server.url("/bin")), bytes);
}

TEST_F(HttpRequestTest, UrlWithoutSchemeIsHttpAndItsRefererIsUnchanged) {
    server.route("/p", FixtureResponse::page("plain"));
    const std::string url = server.hostAndPort() + "/p?x=1";
    // Without a scheme the routine uses plain http on the server's port, and the Referer is the
    // address as written, with no scheme added.
    EXPECT_EQ(httpRequestRoutine(url), "plain");
    const auto request = server.lastRequest();
    ASSERT_TRUE(request);
    EXPECT_FALSE(request->tls);
    EXPECT_EQ(request->target(), "/p?x=1");
    EXPECT_EQ(request->header("Referer"), url);
}

TEST_F(HttpRequestTest, UpperCaseHostIsLoweredButThePathKeepsItsCase) {
    // The route matches only the mixed-case path, so a lowered path would get no "found" reply.
    server.route("/MiXed/Path", FixtureResponse::page("found"));
    const std::string url = "HTTP://LOCALHOST:" + std::to_string(server.port()) + "/MiXed/Path";
    EXPECT_EQ(httpRequestRoutine(url), "found");
    const auto request = server.lastRequest();
    ASSERT_TRUE(request);
    // The host part written as "LOCALHOST" goes out lowered in the Host header.
    EXPECT_EQ(request->header("Host"), "localhost:" + std::to_string(server.port()));
    EXPECT_EQ(request->target(), "/MiXed/Path");
}

TEST_F(HttpRequestTest, HttpsWithExplicitPortSendsQueryAndFragment) {
    FixtureServer secure({.tls = true});
    ASSERT_TRUE(secure.running());
    secure.route("/p/q", FixtureResponse::page("secret"));
    TransferSettings trusting;
    // The fixture's certificate is accepted only through this CA file; without it the TLS
    // handshake is refused.
    trusting.caFile = test::tlsCaFile();

    EXPECT_EQ(httpRequestRoutine(secure.url("/p/q?x=1#frag"), {}, nullptr, trusting), "secret");
    const auto request = secure.lastRequest();
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->tls);
    // The fragment stays in the request target here, while pageFetch cuts it at the first "#".
    EXPECT_EQ(request->requestLine, "GET /p/q?x=1#frag HTTP/1.1");
}

// Method 1 picks POST and 2 picks HEAD; every other value, 7 and -1 included, gives GET, which
// sends no body even when text is given. HEAD returns an empty reply but still sends its body.
TEST_F(HttpRequestTest, MethodArgumentPicksTheVerbAndTheBody) {
    server.route("/m", FixtureResponse::page("reply"));
    const std::string bytes("b\0y\0tes", 7);
    struct Case {
        int method;
        std::string_view postText;
        std::string_view postBytes;
        const char* verb;
        const char* sentBody;
        const char* reply;
    };
    const Case cases[] = {
        {0, "ignored", "", "GET", "", "reply"},
        {7, "ignored", "", "GET", "", "reply"},  // out of range: GET
        {-1, "", "", "GET", "", "reply"},
        {1, "a=1&b=2", "", "POST", "a=1&b=2", "reply"},
        {1, "", "", "POST", "", "reply"},
        {2, "", "", "HEAD", "", ""},
        {2, "h=1", "", "HEAD", "h=1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(httpRequestRoutine(
                      server.url("/m"),
                      {.method = c.method, .postText = c.postText, .postBytes = c.postBytes}),
                  c.reply);
        const auto request = server.lastRequest();
        ASSERT_TRUE(request);
        EXPECT_EQ(request->method(), c.verb);
        EXPECT_EQ(request->body, c.sentBody);
        // None of the sends asks the server for "100 Continue" before the body.
        EXPECT_FALSE(request->header("Expect"));
    }
    // Bytes win over text and keep their zero bytes.
    httpRequestRoutine(server.url("/m"), {.method = 1, .postText = "text", .postBytes = bytes});
    EXPECT_EQ(server.lastRequest()->body, bytes);
    // Content-Length counts the zero bytes: all 7 of them.
    EXPECT_EQ(server.lastRequest()->header("Content-Length"), "7");
    // A body above 1 KiB goes out at once, without waiting for "100 Continue".
    const std::string big(5000, 'x');
    httpRequestRoutine(server.url("/m"), {.method = 1, .postText = big});
    // 5000 bytes is far above the 1 KiB mark, and the body must still arrive whole.
    EXPECT_EQ(server.lastRequest()->body, big);
}

// extraHeaders is read and written: the routine appends, each after "\r\n", any default line the
// caller did not give, and writes the completed text back.
TEST_F(HttpRequestTest, ExtraHeadersAreCompletedAndTheirAgentUsed) {
    server.route("/h", FixtureResponse::page("ok"));
    const std::string url = server.url("/h");
    // The four lines appended when the caller's text has none of them; the agent is never appended
    // to the caller's text.
    const std::string defaults = "\r\nAccept: */*\r\nReferer: " + url +
                                 "\r\nAccept-Language: zh-cn"
                                 "\r\nContent-Type: application/x-www-form-urlencoded";
    struct Case {
        std::string extra;
        std::string completed;
        std::vector<std::string> sentAfterHost;
    };
    const Case cases[] = {
        // The caller's agent line goes out as written, and no second one.
        {"User-Agent: Custom/1.0 \r\nX-A: 1",
         "User-Agent: Custom/1.0 \r\nX-A: 1" + defaults,
         {"User-Agent: Custom/1.0 ", "X-A: 1", "Accept: */*", "Referer: " + url,
          "Accept-Language: zh-cn", "Content-Type: application/x-www-form-urlencoded"}},
        // Lines the caller gave are not added again.
        {"Accept: text/html\r\nReferer: http://from.example/\r\nAccept-Language: en\r\n"
         "Content-Type: text/plain",
         "Accept: text/html\r\nReferer: http://from.example/\r\nAccept-Language: en\r\n"
         "Content-Type: text/plain",
         {"User-Agent: " + std::string(default_agent), "Accept: text/html",
          "Referer: http://from.example/", "Accept-Language: en", "Content-Type: text/plain"}},
        // A lower-case agent line: the agent rule falls back, the line itself is sent.
        {"user-agent: low/2",
         "user-agent: low/2" + defaults,
         {"user-agent: low/2", "Accept: */*", "Referer: " + url, "Accept-Language: zh-cn",
          "Content-Type: application/x-www-form-urlencoded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        // A copy, because the routine rewrites the string it is given.
        std::string extra = c.extra;
        EXPECT_EQ(httpRequestRoutine(url, {.extraHeaders = &extra}), "ok");
        EXPECT_EQ(extra, c.completed);
        const auto request = server.lastRequest();
        ASSERT_TRUE(request);
        // Case one sends the caller's agent, trailing blank kept, and no default agent; case two
        // gives no agent, so the default agent line comes first; case three sends its lower-case
        // line and no default agent.
        EXPECT_EQ(headersAfterHost(*request), c.sentAfterHost);
    }
}

// An exact "User-Agent:" gives its value with blanks trimmed; no agent line at all gives the
// default; a differently cased agent line makes the rule take the text after the first ":" in the
// whole string, up to the line break.
TEST(RoutineUserAgent, TakesTheAgentFromTheExtraHeaders) {
    const std::pair<const char*, const char*> cases[] = {
        {"", default_agent},
        {"X-A: 1", default_agent},
        {"User-Agent: \xA1\xA1Tool/3 \r\nX: y", "Tool/3"},  // both kinds of blank trimmed
        {"X: first\r\nuser-agent: other", "first"},  // case differs: text after the first ":"
        {"User-Agent:\r\nX: y", ""},                 // nothing usable after a line break
    };
    for (const auto& [extra, agent] : cases) {
        SCOPED_TRACE(extra);
        EXPECT_EQ(routineUserAgent(extra), agent);
    }
}

// The line break and the blank reach the server escaped as %0D%0A and %20 inside the target, so
// the text after them never becomes a header line.
TEST_F(HttpRequestTest, ALineBreakInTheUrlAddsNoHeader) {
    server.route("/a", FixtureResponse::page("a"));
    httpRequestRoutine(server.url("/a\r\nX-Injected: 1"));
    const auto request = server.lastRequest();
    ASSERT_TRUE(request);
    EXPECT_FALSE(request->header("X-Injected"));
    EXPECT_EQ(request->target(), "/a%0D%0AX-Injected:%201");
}

TEST_F(HttpRequestTest, RedirectsFollowedOrNot) {
    server.route("/from", FixtureResponse::redirect("/to"));
    server.route("/to", FixtureResponse::page("target"));
    server.route("/keep", FixtureResponse::redirect("/to", 307));

    // By default the routine follows the redirect and returns the target's body.
    EXPECT_EQ(httpRequestRoutine(server.url("/from")), "target");

    std::string headers;
    EXPECT_EQ(
        httpRequestRoutine(server.url("/from"), {.returnedHeaders = &headers, .noRedirect = true}),
        "moved to /to");
    EXPECT_NE(headers.find("Location: /to\r\n"), std::string::npos);
    // Only /from was requested, so the redirect was really not followed.
    EXPECT_EQ(server.lastRequest()->path(), "/from");

    // 302 turns a POST into a GET without body; 307 keeps both.
    server.clearRequests();
    httpRequestRoutine(server.url("/from"), {.method = 1, .postText = "x=1"});
    httpRequestRoutine(server.url("/keep"), {.method = 1, .postText = "y=2"});
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[1].requestLine, "GET /to HTTP/1.1");
    EXPECT_EQ(requests[1].body, "");
    EXPECT_EQ(requests[3].requestLine, "POST /to HTTP/1.1");
    EXPECT_EQ(requests[3].body, "y=2");
}

TEST_F(HttpRequestTest, ErrorStatusGivesItsBody) {
    server.route("/err", FixtureResponse::status(503, "try later"));
    // An error status is not treated as a failure: its body is returned as for any page.
    EXPECT_EQ(httpRequestRoutine(server.url("/err")), "try later");
}

// The fixture server is the proxy here; site.invalid can never resolve, so the reply can only come
// through it. The route key is the absolute address without its query.
TEST_F(HttpRequestTest, ProxyGetsTheWholeAddress) {
    server.route("http://site.invalid:8080/page", FixtureResponse::page("via proxy"));
    EXPECT_EQ(httpRequestRoutine("http://site.invalid:8080/page?q=1",
                                 {.proxyAddress = server.hostAndPort()}),
              "via proxy");
    const auto request = server.lastRequest();
    ASSERT_TRUE(request);
    // The request line carries the whole address, query included, and Host names the site rather
    // than the proxy.
    EXPECT_EQ(request->requestLine, "GET http://site.invalid:8080/page?q=1 HTTP/1.1");
    EXPECT_EQ(request->header("Host"), "site.invalid:8080");
}

// A space in the host fails the address rules, so the routine returns an empty string before
// sending anything and writes to none of the four outputs.
TEST_F(HttpRequestTest, UnopenableRequestLeavesEveryOutputAlone) {
    std::string cookies = "a = 1";
    std::string returnedCookies = "old";
    std::string extra = "X: 1";
    std::string headers = "old";
    EXPECT_EQ(httpRequestRoutine("http://bad host/", {.cookies = &cookies,
                                                      .returnedCookies = &returnedCookies,
                                                      .extraHeaders = &extra,
                                                      .returnedHeaders = &headers}),
              "");
    EXPECT_EQ(cookies, "a = 1");
    EXPECT_EQ(returnedCookies, "old");
    EXPECT_EQ(extra, "X: 1");
    EXPECT_EQ(headers, "old");
}

TEST_F(HttpRequestTest, StopTokenAbortsAHungRequest) {
    server.route("/hang", FixtureResponse::hang());
    StopToken stop;
    std::thread stopper([&] {
        // Waiting for the recorded request makes the stop land while the call is blocked on a
        // reply, not before anything was sent.
        server.waitForRequests(1, std::chrono::seconds(5));
        stop.requestStop();
    });
    EXPECT_EQ(pageTextRequest(server.url("/hang"), &stop), "");  // returns: no 60 s wait
    // Joined before stop and server go out of scope, since the thread uses both.
    stopper.join();
}

}  // namespace
}  // namespace orvanix
