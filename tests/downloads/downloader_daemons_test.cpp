// The three clients against Debian's real daemons, each on a loopback port of its
// own: what they add shows up in the daemon's own list, and each refusal has its
// reason.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "downloads/link_sending.h"
#include "support/fixture_server.h"
#include "torrent_daemons.h"

namespace orvanix {
namespace {

// The link carries a display name; only its xt hash is checked for in the daemon's list.
constexpr const char* kMagnet =
    "magnet:?xt=urn:btih:1f3a0c55e1a0b2c3d4e5f60718293a4b5c6d7e8f&dn=demo";
// The hash is compared as an exact string, so it must be in the lowercase form that listedHashes
// reports.
constexpr const char* kMagnetHash = "1f3a0c55e1a0b2c3d4e5f60718293a4b5c6d7e8f";

// An exact, case-sensitive match against each listed hash.
bool lists(const std::vector<std::string>& hashes, const std::string& hash) {
    return std::find(hashes.begin(), hashes.end(), hash) != hashes.end();
}

// Every test runs once for each DownloaderKind, against a real daemon of that kind.
class DaemonTest : public ::testing::TestWithParam<DownloaderKind> {
protected:
    // If the daemon never became ready, the test stops here and prints the daemon's log. The
    // torrent is served as application/x-bittorrent, because an HTML content type is refused as
    // not a torrent.
    void SetUp() override {
        ASSERT_TRUE(daemon.ready()) << daemon.log();
        server.route("/files/tiny.torrent",
                     test::FixtureResponse::page(torrent.bytes, "application/x-bittorrent"));
    }
    // A new sender on every call, so no login or session from an earlier send carries over. There
    // is no stop token.
    LinkOutcome sendWith(const DownloaderSettings& settings, const std::string& link) {
        LinkSender sender(settings, downloaderTransferSettings());
        return sender.send(link, nullptr);
    }

    // Members are built in this order: the daemon for this parameter, then the fixture server,
    // then the torrent whose bytes and info hash the tests compare.
    test::TorrentDaemon daemon{GetParam()};
    test::FixtureServer server;
    test::TestTorrent torrent = test::makeTestTorrent("tiny.bin", "orvanix test payload");
};

TEST_P(DaemonTest, AMagnetAndATorrentFileArriveOnceAndAgainAreDuplicates) {
    // One sender sends both links: the magnet as it is, and the fixture server's torrent URL.
    LinkSender sender(daemon.settings(), downloaderTransferSettings());
    const LinkOutcome magnet = sender.send(kMagnet, nullptr);
    EXPECT_TRUE(magnet.result.sent()) << magnet.result.reason;
    const LinkOutcome file = sender.send(server.url("/files/tiny.torrent"), nullptr);
    EXPECT_TRUE(file.result.sent()) << file.result.reason;

    // The daemon may take a moment to list what it accepted.
    std::vector<std::string> hashes;
    // Polls at most 50 times, 100 ms apart (about five seconds), and stops early once both hashes
    // are listed. If it runs out, the EXPECTs below fail.
    for (int i = 0; i < 50; ++i) {
        hashes = daemon.listedHashes();
        if (lists(hashes, kMagnetHash) && lists(hashes, torrent.infoHash)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(lists(hashes, kMagnetHash));
    EXPECT_TRUE(lists(hashes, torrent.infoHash));

    // A second sender logs in afresh; both come back as already there.
    LinkSender again(daemon.settings(), downloaderTransferSettings());
    // A fresh sender logs in again. Both links are reported as duplicate rather than failed, with
    // the same fixed reason for all three daemon kinds.
    for (const std::string& link : {std::string(kMagnet), server.url("/files/tiny.torrent")}) {
        const LinkOutcome twice = again.send(link, nullptr);
        EXPECT_EQ(twice.result.outcome, SendOutcome::duplicate)
            << link << ": " << twice.result.reason;
        EXPECT_EQ(twice.result.reason, "已在下载列表中");
    }
    // Nothing of the profile sent the daemon to the internet (qBittorrent fetches
    // an IP geolocation database unless told not to).
    EXPECT_EQ(daemon.log().find("geolocation"), std::string::npos) << daemon.log();
}

TEST_P(DaemonTest, AWrongPasswordIsALoginFailureThatNamesNoSecret) {
    // Only the password differs. The send fails with the login-failure reason, and the magnet
    // never reaches the list.
    DownloaderSettings wrong = daemon.settings();
    wrong.password = "not-the-password";
    const LinkOutcome outcome = sendWith(wrong, kMagnet);
    EXPECT_EQ(outcome.result.outcome, SendOutcome::failed);
    EXPECT_EQ(outcome.result.reason, "登录失败");
    EXPECT_FALSE(lists(daemon.listedHashes(), kMagnetHash));
}

TEST_P(DaemonTest, AStoppedDaemonCannotBeReached) {
    const DownloaderSettings settings = daemon.settings();
    // The settings are copied before the stop, so the URL still names the old port. The reason
    // ends with whatever follows the URL's last ':', e.g. "6800" for a URL ending ":6800".
    daemon.stop();
    const LinkOutcome outcome = sendWith(settings, kMagnet);
    EXPECT_EQ(outcome.result.reason,
              "无法连接 127.0.0.1:" + settings.url.substr(settings.url.rfind(':') + 1));
}

TEST_P(DaemonTest, TheUrlMayCarryTheRpcPath) {
    DownloaderSettings settings = daemon.settings();
    // Each kind gets its own RPC path (qBittorrent only a trailing slash). The send must still
    // succeed, so URLs with and without that path both work.
    if (GetParam() == DownloaderKind::transmission) settings.url += "/transmission/rpc";
    if (GetParam() == DownloaderKind::aria2) settings.url += "/jsonrpc/";
    if (GetParam() == DownloaderKind::qbittorrent) settings.url += "/";
    EXPECT_TRUE(sendWith(settings, kMagnet).result.sent());
}

TEST_P(DaemonTest, LinksThatAreNeitherMagnetNorTorrentAreNeverSent) {
    server.route("/page.html", test::FixtureResponse::page("<html><body>hi</body></html>"));
    struct Case {
        std::string link;
        std::string reason;
    };
    // The first three links are refused outright as neither magnet nor torrent. The last is a real
    // HTTP URL whose answer is text/html, and its reason names that type.
    const Case cases[] = {
        {"ftp://127.0.0.1/x.torrent", "不是磁力或种子链接"},
        {"javascript:alert(1)", "不是磁力或种子链接"},
        {"", "不是磁力或种子链接"},
        {server.url("/page.html"), "不是种子文件（text/html）"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sendWith(daemon.settings(), c.link).result.reason, c.reason) << c.link;
    }
    // No refused link added anything to the daemon.
    EXPECT_TRUE(daemon.listedHashes().empty());
}

INSTANTIATE_TEST_SUITE_P(Daemons, DaemonTest,
                         ::testing::Values(DownloaderKind::qbittorrent,
                                           DownloaderKind::transmission, DownloaderKind::aria2),
                         [](const auto& param) {
                             // Names each instance after its daemon, so a failure shows which
                             // downloader it came from.
                             return std::string(downloaderName(param.param));
                         });

}  // namespace
}  // namespace orvanix
