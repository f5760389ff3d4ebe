/*
 * Checks parseSiteList, which turns name-tab-address lines into SiteRecord pairs, on small inputs
 * and on the shipped data/sites.txt list, where every site must have a name and a bare domain.
 */
#include "sites/site_list_file.h"

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/temp_dir.h"

namespace orvanix {
namespace {

using Records = std::vector<SiteRecord>;

TEST(SiteListFile, ReadsNameTabAddressLines) {
    // Lines without a tab, such as "# note" and the blank line, give no record. A CR before the LF
    // is not kept in the address, and a last line without an ending still counts.
    const std::pair<std::string, Records> cases[] = {
        {"", {}},
        {"百度网盘\tpan.baidu.com\n", {{"百度网盘", "pan.baidu.com"}}},
        {"# note\n\nA\ta.com\r\nB\tb.com", {{"A", "a.com"}, {"B", "b.com"}}},
        {"no tab here\nC\tc.com\n", {{"C", "c.com"}}},
        {"D\tx\ty\n", {{"D", "x\ty"}}},  // the first tab splits
    };
    for (const auto& [text, records] : cases) EXPECT_EQ(parseSiteList(text), records) << text;
}

TEST(SiteListFile, ShippedListHasSitesWithBareDomains) {
    const Records records =
        parseSiteList(test::readBytes(test::fixturesDir() + "/../../data/sites.txt"));
    ASSERT_FALSE(records.empty());
    for (const SiteRecord& record : records) {
        EXPECT_FALSE(record.name.empty());
        EXPECT_EQ(record.address.find("www."), std::string::npos) << record.address;
        EXPECT_EQ(record.address.find("://"), std::string::npos) << record.address;
        EXPECT_EQ(record.address.find(' '), std::string::npos) << record.address;
    }
}

}  // namespace
}  // namespace orvanix
