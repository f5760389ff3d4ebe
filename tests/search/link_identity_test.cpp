// Which links "合并重复" and --unique count as one: a magnet link by its info hash,
// a Baidu netdisk share by its share id, anything else as written.
#include <gtest/gtest.h>

#include "search/link_identity.h"

namespace orvanix {
namespace {

// One hash: 40 hex digits and the same 20 bytes in base 32.
constexpr const char* kHex = "0123456789abcdef0123456789abcdef01234567";
constexpr const char* kHexUpper = "0123456789ABCDEF0123456789ABCDEF01234567";
constexpr const char* kBase32 = "AERUKZ4JVPG66AJDIVTYTK6N54ASGRLH";

std::string magnet(const std::string& hash, const std::string& rest = "") {
    return "magnet:?xt=urn:btih:" + hash + rest;
}

TEST(LinkIdentity, SameAndDifferentThings) {
    struct Case {
        std::string a, b;
        bool same;
    };
    const Case cases[] = {
        // One torrent, however its link is written.
        {magnet(kHex), magnet(kHexUpper), true},
        {magnet(kHex), magnet(kBase32), true},
        {magnet(kHex), magnet("aeruKZ4jvpg66ajdivtytk6n54asgrlh"), true},
        {magnet(kHex, "&dn=A"), magnet(kBase32, "&dn=%E7%94%B5%E5%BD%B1&tr=udp%3A%2F%2Ft%3A1"),
         true},
        {"magnet:?dn=first&tr=x&xt=urn:btih:" + std::string(kHex), magnet(kHex), true},
        {"MAGNET:?XT=URN:BTIH:" + std::string(kHexUpper), magnet(kHex), true},
        // Other torrents, and hashes that are none: compared as written.
        {magnet(kHex), magnet("1123456789abcdef0123456789abcdef01234567"), false},
        {magnet("AERUKZ4JVPG66AJDIVTYTK6N54ASGRLI"), magnet(kBase32), false},
        {magnet("abc", "&dn=1"), magnet("abc", "&dn=2"), false},
        {magnet("0123456789abcdef0123456789abcdef0123456g"),
         magnet("0123456789ABCDEF0123456789ABCDEF0123456G"), false},
        // One netdisk share in its two addresses, with or without its password.
        {"https://pan.baidu.com/s/1abc", "https://pan.baidu.com/share/init?surl=abc", true},
        {"https://pan.baidu.com/s/1abc?pwd=1234", "http://pan.baidu.com/s/1abc", true},
        {"https://pan.baidu.com/share/init?surl=abc&pwd=9", "https://pan.baidu.com/s/1abc#list",
         true},
        // Share ids differ in case; other hosts and paths are not shares.
        {"https://pan.baidu.com/s/1abc", "https://pan.baidu.com/s/1ABC", false},
        {"https://pan.baidu.com/s/1abc", "https://pan.baidu.com/s/1abcd", false},
        {"https://pan.example.com/s/1abc", "https://pan.example.com/share/init?surl=abc", false},
        {"https://pan.baidu.com/share/init?x=1", "https://pan.baidu.com/share/init?x=2", false},
        // Any other link only as itself.
        {"https://archive.org/download/a/a_archive.torrent",
         "https://archive.org/download/a/a_archive.torrent", true},
        {"https://example.org/a", "https://example.org/A", false},
        {"https://example.org/a?x=1", "https://example.org/a?x=2", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(linkIdentity(c.a) == linkIdentity(c.b), c.same) << c.a << "\n" << c.b;
    }
}

}  // namespace
}  // namespace orvanix
