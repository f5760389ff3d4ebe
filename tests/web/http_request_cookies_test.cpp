// The cookies of the page request routine: the ones a caller supplies and how those
// the reply sets merge into them, the process-wide store used when none are supplied,
// the Set-Cookie lines of the returned headers, and the merge rules themselves.
#include <gtest/gtest.h>

#include <string>

#include "http_request_fixture.h"
#include "support/fixture_server.h"
#include "web/http_request.h"

namespace orvanix {
namespace {

using test::FixtureResponse;
using test::FixtureServer;

TEST_F(HttpRequestTest, SuppliedCookiesAreSentAndMergedWithWhatTheReplySets) {
    server.route("/c", FixtureResponse::page("cookies")
                           .with("Set-Cookie", "b=3; Path=/")
                           .with("Set-Cookie", "a=deleted; expires=Thu, 01-Jan-1970 00:00:01 GMT"));
    std::string cookies = "a=1; b=2";
    std::string returned = "stale";
    EXPECT_EQ(
        httpRequestRoutine(server.url("/c"), {.cookies = &cookies, .returnedCookies = &returned}),
        "cookies");
    EXPECT_EQ(server.lastRequest()->header("Cookie"), "a=1; b=2");
    EXPECT_EQ(cookies, "b=3");
    EXPECT_EQ(returned, "b=3;a=deleted");

    // The supplied form keeps the process-wide store out, both ways.
    server.route("/plain", FixtureResponse::page("plain"));
    httpRequestRoutine(server.url("/plain"));
    EXPECT_FALSE(server.lastRequest()->header("Cookie"));
}

TEST_F(HttpRequestTest, WithoutCookiesTheProcessStoreCarriesThemFromPageToPage) {
    server.route("/first", FixtureResponse::page("1").with("Set-Cookie", "session=abc; Path=/"));
    server.route("/second", FixtureResponse::page("2"));
    EXPECT_EQ(pageTextRequest(server.url("/first")), "1");
    EXPECT_EQ(pageTextRequest(server.url("/second")), "2");
    EXPECT_EQ(server.lastRequest()->header("Cookie"), "session=abc");

    // A call that supplies its own cookies sends only those.
    std::string mine = "own=1";
    httpRequestRoutine(server.url("/second"), {.cookies = &mine});
    EXPECT_EQ(server.lastRequest()->header("Cookie"), "own=1");
}

TEST_F(HttpRequestTest, ReturnedHeadersNormaliseSetCookieAndYieldTheCookies) {
    server.route("/raw", FixtureResponse::raw("HTTP/1.1 200 OK\r\n"
                                              "set-cookie: a=1; path=/\r\n"
                                              "SET-COOKIE:b=2\r\n"
                                              "X-Note: says set-cookie\r\n"
                                              "Content-Length: 4\r\n"
                                              "\r\n"
                                              "body"));
    server.route("/none", FixtureResponse::page("none"));
    std::string headers;
    std::string cookies = "stale";
    EXPECT_EQ(httpRequestRoutine(server.url("/raw"),
                                 {.returnedCookies = &cookies, .returnedHeaders = &headers}),
              "body");
    EXPECT_EQ(headers,
              "HTTP/1.1 200 OK\r\n"
              "Set-Cookie: a=1; path=/\r\n"
              "Set-Cookie:b=2\r\n"
              "X-Note: says Set-Cookie\r\n"
              "Content-Length: 4\r\n"
              "\r\n");
    // The note line counts too: it holds "Set-Cookie" and no ";".
    EXPECT_EQ(cookies, "a=1; b=2; X-Note: says Set-Cookie");

    EXPECT_EQ(httpRequestRoutine(server.url("/none"), {.returnedCookies = &cookies}), "none");
    EXPECT_EQ(cookies, "");
}

TEST_F(HttpRequestTest, UnreachableServerStillMergesTheSuppliedCookies) {
    int port = 0;
    {
        FixtureServer closed;
        port = closed.port();
    }
    std::string cookies = "a = 1; gone=deleted";
    std::string headers = "old";
    EXPECT_EQ(httpRequestRoutine("http://127.0.0.1:" + std::to_string(port) + "/",
                                 {.cookies = &cookies, .returnedHeaders = &headers}),
              "");
    EXPECT_EQ(cookies, "a=1");
    EXPECT_EQ(headers, "");
}

TEST(CookieMerge, NewOverridesOldAndDeletedDisappear) {
    struct Case {
        const char* cookies;
        const char* newCookies;
        const char* merged;
        const char* newRewritten;
    };
    const Case cases[] = {
        {"a=1; b=2", "b=3; a=deleted", "b=3", "b=3;a=deleted"},
        {"a=1; b=2", "", "a=1; b=2", ""},
        {"", "x=1; y=2", "x=1; y=2", "x=1;y=2"},
        {"a=1; c=3", "b=2", "b=2; a=1; c=3", "b=2"},
        {"a=1;a=2", "", "a=1", ""},                           // the first of a name wins
        {"a=1", "a=1; a=1", "a=1", "a=1;a=1"},                // exact repeats collapse
        {"flag; a=1", "flag=on", "flag=on; a=1", "flag=on"},  // no "=": the whole item is the name
        {"a=1\xA1\xA1; b = 2", "", "a=1; b=2", ""},           // full-width and half-width blanks go
        {"k=\xA1\xA1v", "", "k=v", ""},
        {"k=\xB0\xA1", "", "k=\xB0\xA1", ""},  // a GBK character is no blank
        {"a=deleted", "", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cookies) + " + " + c.newCookies);
        std::string cookies = c.cookies;
        std::string newCookies = c.newCookies;
        cookieMerge(cookies, newCookies);
        EXPECT_EQ(cookies, c.merged);
        EXPECT_EQ(newCookies, c.newRewritten);
    }
}

}  // namespace
}  // namespace orvanix
