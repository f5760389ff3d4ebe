#pragma once

#include <string>

namespace orvanix {

// The columns of the share result list.
enum ShareColumn : int {
    kShareNumber = 0,
    kShareName = 1,
    kShareSize = 2,
    kShareTime = 3,
    kShareLink = 4,
};

// The three shipped share-search sources, by their index in the mode combo
// `组合框_百度云模式`.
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

}  // namespace orvanix
