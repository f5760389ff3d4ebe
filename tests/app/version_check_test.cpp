#include "app/version_check.h"

#include <gtest/gtest.h>

namespace orvanix::test {
namespace {

// How a version file's text is read. The whole check against a served file is
// tested with the real window (tests/app/gui/version_check_test.cpp); these are the
// byte-level cases that a served file shows less plainly.
TEST(VersionText, Verdicts) {
    const std::string title = std::string("★Orvanix★V2.5");
    struct Case {
        const char* what;
        std::string text;
        VersionVerdict verdict;
        std::string address;
    };
    const Case cases[] = {
        {"the bytes of 错误 across character boundaries are no error",
         title + "\xB0\xB4\xED\xCE\xF3\xA1", VersionVerdict::newerWithoutLine2, ""},
        {"错误 in a line 1 that equals the title", std::string("错误") + "\r\nhttp://a.example/x",
         VersionVerdict::error, ""},
        {"a trailing CR LF adds no line", title + "\r\n", VersionVerdict::current, ""},
        {"an empty line 1", "\r\nhttp://a.example/x", VersionVerdict::newer, "http://a.example/x"},
        {"an empty line 2 is no address", "V2.6\r\n\r\nhttp://a.example/x", VersionVerdict::newer,
         ""},
        {"lines after line 2 are not read", "V2.6\r\nhttps://a.example/x\r\nhttp://b.example/",
         VersionVerdict::newer, "https://a.example/x"},
        {"scheme in capitals", "V2.6\r\nHTTPS://a.example/x", VersionVerdict::newer,
         "HTTPS://a.example/x"},
        {"no host after the scheme", "V2.6\r\nhttp:///x", VersionVerdict::newer, ""},
        {"another scheme", "V2.6\r\nfile:///etc/passwd", VersionVerdict::newer, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const VersionReply reply = judgeVersionText(c.text, title);
        EXPECT_EQ(reply.verdict, c.verdict);
        EXPECT_EQ(reply.downloadAddress, c.address);
    }
}

}  // namespace
}  // namespace orvanix::test
