// Telling torrent files from other bytes, the hashes of magnet links, and the
// [downloader] section.

#include <gtest/gtest.h>

#include <string>

#include "downloads/bencode.h"
#include "downloads/downloader_settings.h"
#include "downloads/info_hash.h"
#include "downloads/rpc_call.h"
#include "torrent_daemons.h"
#include "web/setting_values.h"

namespace orvanix {
namespace {

// The hash checkTorrent reports must equal the SHA-1 of the info bytes exactly as makeTestTorrent
// wrote them, in lower-case hex.
TEST(TorrentFile, ATorrentGivesTheHashOfItsInfoDictionary) {
    const test::TestTorrent torrent = test::makeTestTorrent("a.txt", "hello");
    const TorrentCheck check = checkTorrent(torrent.bytes);
    EXPECT_TRUE(check.ok()) << check.reason;
    EXPECT_EQ(check.infoHash, torrent.infoHash);
}

// Each broken input must give its own reason and no hash. The cut-short case drops the closing
// 'e', and the long string length runs past the end of the input. The 100000 nested lists must
// still end in the general refusal.
TEST(TorrentFile, BytesThatAreNoTorrentAreRefusedWithAReason) {
    const std::string good = test::makeTestTorrent("a.txt", "hello").bytes;
    struct Case {
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"", "不是种子文件"},
        {"<!DOCTYPE html><html>not found</html>", "不是种子文件"},
        {good.substr(0, good.size() - 1), "不是种子文件"},           // cut short
        {good + "x", "不是种子文件"},                                // bytes after it
        {"d4:name3:abce", "种子文件没有 info"},                      // no info
        {"d4:info3:abce", "种子文件的 info 不是字典"},               // info not a dictionary
        {"d4:infod4:name99999999999999999999:xee", "不是种子文件"},  // a length past the end
        {"d4:infodi1ei2eee", "不是种子文件"},                        // a key that is no string
        {"d4:infod1:ai-ee", "不是种子文件"},                         // an integer without digits
        {"d4:infod1:a01:xee", "不是种子文件"},                       // a length with a leading zero
        {"d4:info" + std::string(100000, 'l') + std::string(100000, 'e') + "e", "不是种子文件"},
        {"li1ee", "不是种子文件"},  // a list, not a dictionary
    };
    for (const Case& c : cases) {
        const TorrentCheck check = checkTorrent(c.bytes);
        // Only the first 60 bytes are printed on a failure, which keeps the 200000-byte nesting
        // case readable.
        EXPECT_EQ(check.reason, c.reason) << c.bytes.substr(0, 60);
        EXPECT_TRUE(check.infoHash.empty());
    }
}

// The padding alone is kMaxTorrentBytes long, so the whole file is a few bytes over the limit and
// must be refused by size even though it parses.
TEST(TorrentFile, AFileOverTenMebibytesIsRefused) {
    // Well-formed, with an info dictionary, but too big to be metainfo.
    const std::string padding(kMaxTorrentBytes, 'x');
    const std::string big = "d4:infod1:x" + std::to_string(padding.size()) + ":" + padding + "ee";
    EXPECT_EQ(checkTorrent(big).reason, "种子文件超过 10 MiB");
}

// Hex comes back lower-cased. The base32 form, with an upper-case prefix and xt after another key,
// must give the same hash as the hex case. A short hash, a 'z' in the hex, or no xt at all gives
// no hash.
TEST(MagnetHash, HexAndBase32HashesAreReadInEitherCase) {
    struct Case {
        const char* link;
        std::optional<std::string> hash;
    };
    const Case cases[] = {
        {"magnet:?xt=urn:btih:0123456789ABCDEF0123456789abcdef01234567&dn=x",
         "0123456789abcdef0123456789abcdef01234567"},
        {"magnet:?dn=x&xt=URN:BTIH:AERUKZ4JVPG66AJDIVTYTK6N54ASGRLH",
         "0123456789abcdef0123456789abcdef01234567"},
        {"magnet:?xt=urn:btih:0123", std::nullopt},
        {"magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef0123456z", std::nullopt},
        {"magnet:?dn=only-a-name", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(magnetInfoHash(c.link), c.hash) << c.link;
}

// The kind in [settings] is ignored; only [downloader] counts. Spaces around '=' are trimmed, the
// kind is read regardless of case, and label fills category. The unknown key colour gives exactly
// one warning naming it, and hideSecrets masks the password but keeps the user name.
TEST(DownloaderSection, KeysAreReadAndTheSecretIsNeverShown) {
    std::vector<std::string> warnings;
    const auto settings = downloaderSettingsFromIniTexts(
        {"[settings]\nkind=aria2\n[downloader]\nKind = QBittorrent\nurl = http://127.0.0.1:8080\n"
         "username = admin\npassword = pw-for-the-daemon\nsave_path = /srv/bt\n"
         "label = 电影\npaused = true\ncolour = blue\n"},
        &warnings);
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->kind, DownloaderKind::qbittorrent);
    EXPECT_EQ(settings->url, "http://127.0.0.1:8080");
    EXPECT_EQ(settings->username, "admin");
    EXPECT_EQ(settings->password, "pw-for-the-daemon");
    EXPECT_EQ(settings->savePath, "/srv/bt");
    EXPECT_EQ(settings->category, "电影");
    EXPECT_TRUE(settings->paused);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("colour"), std::string::npos);
    EXPECT_EQ(hideSecrets("登录 admin:pw-for-the-daemon 失败"), "登录 admin:*** 失败");
}

// Texts merge key by key: the second text's kind wins while the first text's url stays, and secret
// fills the password.
TEST(DownloaderSection, ALaterFileWinsAndAnIncompleteSectionIsNone) {
    const auto both = downloaderSettingsFromIniTexts(
        {"[downloader]\nkind=transmission\nurl=http://127.0.0.1:9091\n",
         "[downloader]\nkind=aria2\nsecret=another-secret\n"});
    ASSERT_TRUE(both.has_value());
    EXPECT_EQ(both->kind, DownloaderKind::aria2);
    EXPECT_EQ(both->url, "http://127.0.0.1:9091");
    EXPECT_EQ(both->password, "another-secret");

    std::vector<std::string> warnings;
    // Without a url there are no settings; this call passes no warning list.
    EXPECT_FALSE(downloaderSettingsFromIniTexts({"[downloader]\nkind=aria2\n"}).has_value());
    // An unknown kind and a url without a scheme each refuse the section and add one warning, two
    // in all.
    EXPECT_FALSE(downloaderSettingsFromIniTexts(
                     {"[downloader]\nkind=deluge\nurl=http://127.0.0.1:1\n"}, &warnings)
                     .has_value());
    EXPECT_FALSE(downloaderSettingsFromIniTexts({"[downloader]\nkind=aria2\nurl=127.0.0.1:6800\n"},
                                                &warnings)
                     .has_value());
    EXPECT_EQ(warnings.size(), 2u);
}

// A trailing slash is dropped, and the RPC path is appended to any base path unless the url
// already ends with it. An empty path leaves just the base, "/" at least.
TEST(DaemonAddress, TheRpcPathIsAddedOnlyWhenTheUrlLacksIt) {
    struct Case {
        const char* url;
        const char* path;
        const char* target;
    };
    const Case cases[] = {
        {"http://127.0.0.1:9091", "/transmission/rpc", "/transmission/rpc"},
        {"http://127.0.0.1:9091/", "/transmission/rpc", "/transmission/rpc"},
        {"http://127.0.0.1:9091/transmission/rpc", "/transmission/rpc", "/transmission/rpc"},
        {"http://127.0.0.1:9091/transmission/rpc/", "/transmission/rpc", "/transmission/rpc"},
        {"http://nas.local/bt", "/transmission/rpc", "/bt/transmission/rpc"},
        {"http://127.0.0.1:6800/jsonrpc", "/jsonrpc", "/jsonrpc"},
        {"http://127.0.0.1:8080/", "", "/"},
        {"http://127.0.0.1:8080/qbt/", "", "/qbt"},
    };
    for (const Case& c : cases) {
        const auto where = daemonAddress(c.url, c.path);
        ASSERT_TRUE(where.has_value()) << c.url;
        EXPECT_EQ(where->target, c.target) << c.url;
    }
    // An ftp url gives no address, and headerSafe drops CR and LF so a value cannot start a new
    // header line.
    EXPECT_FALSE(daemonAddress("ftp://127.0.0.1/", "/jsonrpc").has_value());
    EXPECT_EQ(headerSafe("abc\r\nX-Evil: 1"), "abcX-Evil: 1");
}

}  // namespace
}  // namespace orvanix
