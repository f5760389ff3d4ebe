// `orvanix-cli send` against a real aria2 daemon.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "cli_runner.h"
#include "tests/downloads/torrent_daemons.h"

namespace orvanix {
namespace {

// The hash in this link is forty 'a' characters, which is what `listed` is later asked for after
// the send.
constexpr const char* kFirst = "magnet:?xt=urn:btih:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa&dn=a";
constexpr const char* kSecond = "magnet:?xt=urn:btih:bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb&dn=b";

// SetUp writes an endpoints file whose [downloader] section names the aria2 daemon, its secret and
// paused = true, so that `run` can send links to the daemon.
class CliSend : public ::testing::Test {
protected:
    void SetUp() override {
        // ASSERT inside SetUp ends the test before any run when the daemon never came up, and
        // prints the daemon's log.
        ASSERT_TRUE(daemon.ready()) << daemon.log();
        std::ofstream(dir.file("endpoints.ini"))
            << "[downloader]\nkind = aria2\nurl = " << daemon.url()
            << "\nsecret = " << daemon.password() << "\npaused = true\n";
    }
    test::CliRun run(const std::string& commandLine) {
        // Going through bash -c lets a test use redirection such as `< file` and shell quoting;
        // commandLine is pasted in unescaped, so callers quote links themselves.
        return test::runProgram("/bin/bash",
                                {"-c", test::buildDir() + "/orvanix-cli " + commandLine},
                                dir.file("endpoints.ini"), dir.path());
    }
    bool listed(const std::string& hash) const {
        const auto hashes = daemon.listedHashes();
        return std::find(hashes.begin(), hashes.end(), hash) != hashes.end();
    }

    test::TorrentDaemon daemon{DownloaderKind::aria2};
    test::TempDir dir;
};

// The input holds a caption line 磁链, an empty line and a CRLF ending, yet exactly two links are
// reported, so the caption and blank lines are skipped and the trailing \r is dropped; `-` names
// standard input.
TEST_F(CliSend, LinksFromStandardInputAreSentOneALine) {
    test::writeBytes(dir.file("links.txt"),
                     "磁链\n" + std::string(kFirst) + "\n\n" + kSecond + "\r\n");
    const test::CliRun sent = run("send - < " + dir.file("links.txt"));
    EXPECT_EQ(sent.status, 0) << sent.err;
    EXPECT_EQ(sent.out, std::string(kFirst) + "\t已发送\n" + kSecond + "\t已发送\n");
    EXPECT_EQ(sent.err, "已发送 2 条到 aria2\n");
    EXPECT_TRUE(listed(std::string(40, 'a')));
    EXPECT_TRUE(listed(std::string(40, 'b')));
}

// kFirst is given twice: the second is reported as already in the download list, the ftp link is
// refused, and any unsent link gives exit status 1 while each link still gets its own result line.
TEST_F(CliSend, AnyLinkNotSentMakesTheExitStatusOne) {
    const test::CliRun sent =
        run(std::string("send '") + kFirst + "' ftp://host/x.torrent '" + kFirst + "'");
    EXPECT_EQ(sent.status, 1);
    EXPECT_EQ(sent.out, std::string(kFirst) +
                            "\t已发送\nftp://host/x.torrent\t不是磁力或种子链接\n" + kFirst +
                            "\t已在下载列表中\n");
    EXPECT_EQ(sent.out.find(daemon.password()), std::string::npos);
    EXPECT_EQ(sent.err.find(daemon.password()), std::string::npos);
}

// The endpoints file is replaced by one without a [downloader] section, so the run ends with
// status 2, names that section, and the daemon lists no hash.
TEST_F(CliSend, WithoutADownloaderNothingIsSent) {
    std::ofstream(dir.file("endpoints.ini")) << "[endpoints]\n";
    const test::CliRun sent = run(std::string("send '") + kFirst + "'");
    EXPECT_EQ(sent.status, 2);
    EXPECT_NE(sent.err.find("[downloader]"), std::string::npos);
    EXPECT_TRUE(daemon.listedHashes().empty());
}

}  // namespace
}  // namespace orvanix
