#pragma once

#include "search/mode_search.h"
#include "search/share_sources.h"

namespace orvanix {

// The search of the share tab over its three shipped sources, "模式一", "模式二"
// and "模式三", at the given hosts.
class ShareSearch : public ModeSearch {
public:
    explicit ShareSearch(ShareHosts hosts)
        : ModeSearch({bindSource(catalogSource("share1"), std::move(hosts.webSearch)),
                      bindSource(catalogSource("share2"), std::move(hosts.site1)),
                      bindSource(catalogSource("share3"), std::move(hosts.site2))}) {}
};

}  // namespace orvanix
