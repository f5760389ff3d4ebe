#pragma once

#include "search/mode_search.h"
#include "search/share_sources.h"

namespace orvanix {

// The search of the share tab: "模式一", "模式二" and "模式三" in turn, as the mode
// names them when their turn comes, each for the pages the count gives.
class ShareSearch : public ModeSearch {
public:
    explicit ShareSearch(ShareHosts hosts) : hosts_(std::move(hosts)) {}

protected:
    int sourceCount() const override { return kShareSources; }
    int pageCount(int, int count) const override { return sharePageCount(count); }
    std::string_view description(int source) const override {
        return shareDescription(static_cast<ShareSource>(source));
    }
    std::string pageAddress(int source, std::string_view keyword, int page) const override {
        return sharePageAddress(static_cast<ShareSource>(source), hosts_, keyword, page);
    }
    const RecordRule& recordsOf(int source) const override {
        return shareRecordRule(static_cast<ShareSource>(source));
    }

private:
    ShareHosts hosts_;
};

}  // namespace orvanix
