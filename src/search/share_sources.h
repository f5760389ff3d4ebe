#pragma once

#include <string>
#include <string_view>

#include "search/search_frame.h"

namespace orvanix {

// The columns of the share result list.
enum ShareColumn : int {
    kShareNumber = 0,
    kShareName = 1,
    kShareSize = 2,
    kShareTime = 3,
    kShareLink = 4,
};

// The three share-search sources, by their index in the mode combo `组合框_百度云模式`.
enum class ShareSource : int {
    webSearch = 0,  // "模式一": the web-search endpoint's JSON interface
    site1 = 1,      // "模式二": the first share-search site
    site2 = 2,      // "模式三": the second share-search site
};
inline constexpr int kShareSources = 3;

// The hosts of the three sources.
struct ShareHosts {
    std::string webSearch;  // an IP address (with a port where one is set)
    std::string site1;
    std::string site2;
};

// What the tab shows in status part 5 while a source runs (GBK); empty: nothing.
std::string_view shareDescription(ShareSource source);

// The number of result pages for a count: its whole part divided by 10.
int sharePageCount(int count);

// The address of result page `page` (from 1) for a GBK keyword, whose UTF-8 bytes
// are all percent-encoded.
std::string sharePageAddress(ShareSource source, const ShareHosts& hosts, std::string_view keyword,
                             int page);

// The record markers and the four column rules of a source's result page.
const RecordRule& shareRecordRule(ShareSource source);

}  // namespace orvanix
