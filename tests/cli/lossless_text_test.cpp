// Titles in many scripts (Korean, kana, emoji with joiners and flags, Greek,
// Cyrillic, Arabic, a four-byte GB18030 character, full-width letters) from a UTF-8
// page and from a GB18030 page, cut from the record and from its percent decoding,
// through the companion as TSV and as JSON Lines: every title exactly as the page
// holds it. Bytes a page gets wrong become U+FFFD and the rest of the page lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cli_runner.h"
#include "support/fixture_server.h"
#include "support/lossless_pages.h"
#include "support/temp_dir.h"

namespace orvanix {
namespace {

using test::CliRun;

// One cell of every row line of the companion's TSV output (the caption line skipped).
std::vector<std::string> tsvColumn(const std::string& out, std::size_t column) {
    std::istringstream lines(out);
    std::vector<std::string> cells;
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::size_t from = 0;
        for (std::size_t i = 0; i < column && from != std::string::npos; ++i)
            from = line.find('\t', from) == std::string::npos ? std::string::npos
                                                              : line.find('\t', from) + 1;
        if (from == std::string::npos) {
            cells.emplace_back();
            continue;
        }
        cells.push_back(line.substr(from, line.find('\t', from) - from));
    }
    return cells;
}

class LosslessTextTest : public testing::Test {
protected:
    LosslessTextTest() : server({.folder = test::losslessFolder()}) {
        std::ofstream(dir.file("endpoints.ini")) << "[endpoints]\n";
        setenv("ORVANIX_SOURCES", sources.path().c_str(), 1);
    }
    ~LosslessTextTest() override { unsetenv("ORVANIX_SOURCES"); }

    void define(const std::string& id, const std::string& encoding, const std::string& from,
                const std::string& page) {
        std::ofstream(sources.file(id + ".yaml"))
            << test::losslessDefinition(id, encoding, from, server.hostAndPort(), page);
    }
    CliRun search(const std::string& mode, const std::vector<std::string>& more = {}) {
        std::vector<std::string> args{"magnet", "电影", "--mode", mode, "--count", "20"};
        args.insert(args.end(), more.begin(), more.end());
        return test::runProgram(test::buildDir() + "/orvanix-cli", args, dir.file("endpoints.ini"),
                                dir.path());
    }

    test::TempDir dir;
    test::TempDir sources;
    test::FixtureServer server;
};

TEST_F(LosslessTextTest, EveryTitleReachesTheCompanionAsThePageHoldsIt) {
    const std::vector<std::string> titles = test::losslessTitles();
    ASSERT_EQ(titles.size(), 6u);
    const struct {
        const char* id;
        const char* encoding;
        const char* from;
        const char* page;
    } sourcesToTry[] = {
        {"u8record", "utf-8", "record", "titles_utf8.html"},
        {"u8decoded", "utf-8", "percent_decoded", "titles_utf8.html"},
        {"gbrecord", "gbk", "record", "titles_gb18030.html"},
        {"gbdecoded", "gbk", "percent_decoded", "titles_gb18030.html"},
    };
    for (const auto& s : sourcesToTry) define(s.id, s.encoding, s.from, s.page);
    for (const auto& s : sourcesToTry) {
        SCOPED_TRACE(s.id);
        const CliRun tsv = search(s.id);
        ASSERT_EQ(tsv.status, 0) << tsv.err;
        EXPECT_EQ(tsvColumn(tsv.out, 1), titles);
        std::vector<std::string> sizes, links;
        for (std::size_t i = 0; i < titles.size(); ++i) {
            sizes.push_back(std::to_string(i + 1) + " GB");
            links.push_back("magnet:?dn=" + titles[i]);
        }
        EXPECT_EQ(tsvColumn(tsv.out, 2), sizes);
        EXPECT_EQ(tsvColumn(tsv.out, 4), links);

        const CliRun json = search(s.id, {"--format", "json"});
        ASSERT_EQ(json.status, 0) << json.err;
        std::istringstream lines(json.out);
        std::string line;
        for (const std::string& title : titles) {
            ASSERT_TRUE(std::getline(lines, line));
            EXPECT_NE(line.find("\"文件名\":\"" + title + "\""), std::string::npos) << line;
        }
    }

    // The filter and the order read every character too: the full-width "ＡＢＣ１２３"
    // row is found by "abc123", the Korean one by its own word.
    const CliRun filtered = search("u8record", {"--filter", "abc123"});
    EXPECT_EQ(tsvColumn(filtered.out, 1), std::vector<std::string>{titles[4]});
    const CliRun korean = search("gbrecord", {"--filter", "기생충"});
    EXPECT_EQ(tsvColumn(korean.out, 1), std::vector<std::string>{titles[0]});
}

// A byte the declared encoding does not allow becomes U+FFFD in its cell; the rest
// of the row and the next row list as they are.
TEST_F(LosslessTextTest, BytesAPageGetsWrongBecomeReplacementCharacters) {
    define("u8broken", "utf-8", "record", "broken_utf8.html");
    define("gbbroken", "gbk", "record", "broken_gb18030.html");
    const CliRun utf8 = search("u8broken");
    ASSERT_EQ(utf8.status, 0) << utf8.err;
    EXPECT_EQ(tsvColumn(utf8.out, 1), (std::vector<std::string>{"ok \uFFFD( \uFFFD end", "好 2"}));
    EXPECT_EQ(tsvColumn(utf8.out, 2), (std::vector<std::string>{"1 GB", "2 GB"}));
    const CliRun gbk = search("gbbroken");
    ASSERT_EQ(gbk.status, 0) << gbk.err;
    EXPECT_EQ(tsvColumn(gbk.out, 1), (std::vector<std::string>{"ok \uFFFD \uFFFD end", "好 2"}));
    EXPECT_EQ(tsvColumn(gbk.out, 2), (std::vector<std::string>{"1 GB", "2 GB"}));
}

}  // namespace
}  // namespace orvanix
