#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "search/bound_source.h"
#include "search/search_frame.h"
#include "sites/site_record.h"

namespace orvanix {

// The columns of the netdisk result list.
enum NetdiskColumn : int {
    kNetdiskNumber = 0,
    kNetdiskTitle = 1,
    kSiteRecord = 2,
    kNetdiskSize = 3,
    kNetdiskDate = 4,
    kNetdiskLink = 5,
};

// The query address of one site: the web search asked for pages of `siteAddress`
// (as stored, not encoded) containing `keyword` (a blank is put in front of
// it and every byte of its UTF-8 form percent-encoded), `count` hits per page.
std::string netdiskQueryAddress(std::string_view host, std::string_view siteAddress,
                                std::string_view keyword, std::string_view count);

// The hit-block markers and the five column rules of a result page.
const RecordRule& netdiskRecordRule();

// The search of the netdisk tab: one query per (ticked name, site record) pair.
class NetdiskSearch : public SearchEngine {
public:
    // Gives the query pairs of the ticked names, in order, duplicates included.
    using SiteLookup = std::function<std::vector<SiteRecord>(const std::vector<std::string>&)>;

    NetdiskSearch(std::string host, SiteLookup lookup);
    // The source read from a definition, at its hosts.
    NetdiskSearch(BoundSource source, SiteLookup lookup);

    void prepare(const TabInputs& inputs, SearchPort& port) override;
    std::optional<PageRequest> nextPage(const TabInputs& inputs, SearchPort& port) override;
    const AnswerReader& reader(const PageRequest&) const override {
        return *source_.definition->reader;
    }
    FetchRoute fetchRoute() const override { return source_.definition->route; }
    int delayMs() const override { return source_.definition->delayMs; }
    int plannedPages() const override { return static_cast<int>(sites_.size()); }

private:
    BoundSource source_;
    SiteLookup lookup_;
    std::vector<SiteRecord> sites_;
    std::size_t next_ = 0;
};

}  // namespace orvanix
