// What a send says when the other side misbehaves: a daemon that never answers,
// answers HTML or nonsense, refuses a login; torrent files that are not torrents
// or too big. Served by the fixture server on 127.0.0.1.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "downloads/link_sending.h"
#include "downloads/torrent_fetch.h"
#include "support/fixture_server.h"
#include "torrent_daemons.h"

namespace orvanix {
namespace {

using test::FixtureResponse;

// The same infohash as the daemon tests, without a display name.
constexpr const char* kMagnet = "magnet:?xt=urn:btih:1f3a0c55e1a0b2c3d4e5f60718293a4b5c6d7e8f";

// Default downloader bounds with the idle timeout cut to 500 ms. A hanging or stalling server then
// ends in a timeout reason quickly.
TransferSettings quick() {
    TransferSettings bounds = downloaderTransferSettings();
    bounds.idleTimeout = std::chrono::milliseconds(500);
    return bounds;
}

// Points a downloader of the given kind at the fixture server's base URL. The password is a marker
// that the tests look for in every reason.
DownloaderSettings at(DownloaderKind kind, const test::FixtureServer& server) {
    DownloaderSettings settings;
    settings.kind = kind;
    settings.url = server.baseUrl();
    settings.username = "admin";
    settings.password = "hidden-password";
    return settings;
}

class DownloaderFailures : public ::testing::Test {
protected:
    test::FixtureServer server;
};

TEST_F(DownloaderFailures, ARefusedQbittorrentLoginIsNeverRepeated) {
    server.route("/api/v2/auth/login", FixtureResponse::page("Fails.", "text/plain"));
    LinkSender sender(at(DownloaderKind::qbittorrent, server), quick());
    // One sender makes three sends, and each reports a login failure. Only one request reaches the
    // server, so the sender remembers the refusal instead of logging in again.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sender.send(kMagnet, nullptr).result.reason, "登录失败");
    // Five refused logins ban the address for an hour: one is all it gets.
    EXPECT_EQ(server.requests().size(), 1u);
    const auto login = server.lastRequest();
    ASSERT_TRUE(login.has_value());
    // The login sends a Referer equal to the base URL plus "/". The form body percent-encodes
    // every byte of the username and password, letters included, as urlEncoding does.
    EXPECT_EQ(login->header("Referer"), server.baseUrl() + "/");
    EXPECT_EQ(login->body,
              "username=%61%64%6D%69%6E&password=%68%69%64%64%65%6E%2D%70%61%73%73%77%6F%72%64");
}

TEST_F(DownloaderFailures, ALapsedQbittorrentSessionLogsInOnceMore) {
    // Counts calls to the add route. The first add is answered 403, which should make the sender
    // log in again and retry once.
    int adds = 0;
    server.route("/api/v2/auth/login", [](const test::RecordedRequest&) {
        return FixtureResponse::page("Ok.", "text/plain")
            .with("Set-Cookie", "SID=abc123; HttpOnly; path=/");
    });
    server.route("/api/v2/torrents/add", [&adds](const test::RecordedRequest& request) {
        ++adds;
        if (adds == 1) return FixtureResponse::status(403, "Forbidden");
        // The retried add must carry the SID cookie from the login and be sent as multipart form
        // data holding the magnet and a "stopped" field.
        EXPECT_EQ(request.header("Cookie"), "SID=abc123");
        EXPECT_NE(request.header("Content-Type")->find("multipart/form-data"), std::string::npos);
        EXPECT_NE(request.body.find(kMagnet), std::string::npos);
        EXPECT_NE(request.body.find("name=\"stopped\""), std::string::npos);
        return FixtureResponse::page("Ok.", "text/plain");
    });
    LinkSender sender(at(DownloaderKind::qbittorrent, server), quick());
    EXPECT_TRUE(sender.send(kMagnet, nullptr).result.sent());
    // Exactly two adds: the 403 causes one retry and no more.
    EXPECT_EQ(adds, 2);
}

TEST_F(DownloaderFailures, SilentHtmlOrNonsenseAnswersHaveAReason) {
    struct Case {
        DownloaderKind kind;
        const char* path;
        FixtureResponse response;
        const char* reasonStart;
    };
    // Only the start of each reason is compared. The HTML case shows that the reason gives the
    // HTTP status followed by the start of the body. The aria2 error case passes the daemon's own
    // message through after an "aria2：" prefix.
    const Case cases[] = {
        {DownloaderKind::aria2, "/jsonrpc", FixtureResponse::hang(), "超时"},
        {DownloaderKind::transmission, "/transmission/rpc",
         FixtureResponse::stallAfter(R"({"result":"success"})", 5), "超时"},
        {DownloaderKind::qbittorrent, "/api/v2/auth/login", FixtureResponse::hang(), "超时"},
        {DownloaderKind::aria2, "/jsonrpc", FixtureResponse::page("<html>router login</html>"),
         "下载器的应答无法识别（HTTP 200）：<html>router login"},
        {DownloaderKind::transmission, "/transmission/rpc", FixtureResponse::page("[1,2"),
         "下载器的应答无法识别"},
        {DownloaderKind::transmission, "/transmission/rpc", FixtureResponse::status(401, "no"),
         "登录失败"},
        {DownloaderKind::qbittorrent, "/api/v2/auth/login",
         FixtureResponse::status(403, "Your IP address has been banned"),
         "登录失败：qBittorrent 暂时封禁"},
        {DownloaderKind::aria2, "/jsonrpc",
         FixtureResponse::page(R"({"id":"x","error":{"code":1,"message":"No URI to download."}})"),
         "aria2：No URI to download."},
    };
    for (const Case& c : cases) {
        // Each case gets its own server, so the routes and recorded requests of one case cannot
        // affect another.
        test::FixtureServer one;
        one.route(c.path, c.response);
        LinkSender sender(at(c.kind, one), quick());
        const std::string reason = sender.send(kMagnet, nullptr).result.reason;
        EXPECT_TRUE(reason.starts_with(c.reasonStart)) << c.path << ": " << reason;
        // Whatever the answer, the password never appears in a reason.
        EXPECT_EQ(reason.find("hidden-password"), std::string::npos);
    }
}

TEST_F(DownloaderFailures, AStopEndsAWaitAtOnce) {
    server.route("/jsonrpc", FixtureResponse::hang());
    // The default bounds are used here, not quick(), so only the stop can end the hang early.
    LinkSender sender(at(DownloaderKind::aria2, server), downloaderTransferSettings());
    StopToken stop;
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop.requestStop();
    });
    const auto start = std::chrono::steady_clock::now();
    // A second thread requests the stop after 200 ms. The send must return the stop reason well
    // within 5 s, long before the default timeout.
    const LinkOutcome outcome = sender.send(kMagnet, &stop);
    stopper.join();
    EXPECT_EQ(outcome.result.reason, "已停止");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(DownloaderFailures, TorrentFilesAreFetchedCheckedAndCapped) {
    const test::TestTorrent torrent = test::makeTestTorrent("x.bin", "payload");
    server.route("/get", FixtureResponse::page(torrent.bytes, "application/x-bittorrent"));
    server.route("/moved", FixtureResponse::redirect("/get"));
    server.route("/to-magnet", FixtureResponse::redirect(kMagnet));
    server.route("/page", FixtureResponse::page("<html>login first</html>"));
    // (10 << 20) + 4096 is 10,489,856 bytes, which is 4,096 bytes over the 10 MiB cap of
    // 10,485,760.
    server.route("/huge", FixtureResponse::huge((std::size_t{10} << 20) + 4096, false));
    server.route("/gone", FixtureResponse::status(404, "no"));

    // The redirect is followed. The fetched bytes are kept as metainfo, and the info hash matches
    // the one makeTestTorrent computed.
    const PreparedLink fetched = prepareLink(server.url("/moved"), nullptr, quick());
    EXPECT_TRUE(fetched.ok()) << fetched.failure;
    EXPECT_EQ(fetched.item.metainfo, torrent.bytes);
    EXPECT_EQ(fetched.item.infoHash, torrent.infoHash);

    // A redirect to a magnet gives a magnet item instead of a fetch, with the hash taken from its
    // xt.
    const PreparedLink magnet = prepareLink(server.url("/to-magnet"), nullptr, quick());
    EXPECT_EQ(magnet.item.magnet, kMagnet);
    EXPECT_EQ(magnet.item.infoHash, "1f3a0c55e1a0b2c3d4e5f60718293a4b5c6d7e8f");

    EXPECT_EQ(prepareLink(server.url("/page"), nullptr, quick()).failure,
              "不是种子文件（text/html）");
    EXPECT_EQ(prepareLink(server.url("/huge"), nullptr, quick()).failure, "种子文件超过 10 MiB");
    EXPECT_EQ(prepareLink(server.url("/gone"), nullptr, quick()).failure,
              "获取种子文件失败：HTTP 404");
    // A link with a CR LF inside is refused as neither magnet nor torrent, even though it starts
    // like a magnet.
    EXPECT_EQ(prepareLink("magnet:?xt=urn:btih:abc\r\nX: y", nullptr, quick()).failure,
              "不是磁力或种子链接");
}

}  // namespace
}  // namespace orvanix

namespace orvanix {
namespace {

// Traced from the cases: if all links were sent, only the count is given. If none were sent and
// every reason is the same, that reason stands alone. Otherwise the message gives the sent count,
// the unsent count and the reason of the first unsent link. Duplicates count as unsent, and an
// empty list reports 0 sent.
TEST(SendSummary, AllSentOneReasonOrBoth) {
    const LinkOutcome sent{"magnet:?a", {SendOutcome::sent, {}}};
    const LinkOutcome refused{"magnet:?b", {SendOutcome::failed, "登录失败"}};
    const LinkOutcome duplicate{"magnet:?c", {SendOutcome::duplicate, "已在下载列表中"}};
    struct Case {
        std::vector<LinkOutcome> outcomes;
        const char* summary;
    };
    const Case cases[] = {
        {{sent, sent, sent}, "已发送 3 条到 qBittorrent"},
        {{refused, refused}, "登录失败"},
        {{refused, duplicate}, "已发送 0 条到 qBittorrent，2 条未发送：登录失败"},
        {{sent, duplicate, refused}, "已发送 1 条到 qBittorrent，2 条未发送：已在下载列表中"},
        {{}, "已发送 0 条到 qBittorrent"},
    };
    for (const Case& c : cases) EXPECT_EQ(sendSummary(c.outcomes, "qBittorrent"), c.summary);
    // One line per outcome, giving the link, a full-width colon, then either the sent text or the
    // reason. Lines are joined by newlines with no newline at the end.
    EXPECT_EQ(sendDetails(std::vector<LinkOutcome>{sent, refused}),
              "magnet:?a：已发送\nmagnet:?b：登录失败");
}

}  // namespace
}  // namespace orvanix
