/*
 * Builds the netdisk tab's queries, one request per ticked site record, all from the catalog's
 * single "netdisk" definition. prepare resolves the ticked names to site records through the
 * lookup callback and resets the cursor. nextPage then expands the definition for each record in
 * turn, using the site's address and name and the keyword and count as they stand at that moment.
 * netdiskQueryAddress expands the same template outside a search, for a given host.
 */
#include "search/netdisk_search.h"

namespace orvanix {

namespace {

SourcePointer netdiskSource() {
    return catalogSource("netdisk");
}

TemplateValues siteValues(std::string_view siteAddress, std::string_view keyword,
                          std::string_view count) {
    TemplateValues values;
    values.keyword = keyword;
    values.siteAddress = siteAddress;
    values.count = count;
    return values;
}

}  // namespace

std::string netdiskQueryAddress(std::string_view host, std::string_view siteAddress,
                                std::string_view keyword, std::string_view count) {
    const SourcePointer source = netdiskSource();
    const std::string encoded = source->encodedKeyword(keyword);
    TemplateValues values = siteValues(siteAddress, encoded, count);
    values.host = host;
    return expandTemplate(source->address, values);
}

const RecordRule& netdiskRecordRule() {
    // The catalog keeps every definition it handed out alive.
    static const SourcePointer source = netdiskSource();
    return source->records;
}

NetdiskSearch::NetdiskSearch(std::string host, SiteLookup lookup)
    : NetdiskSearch(bindSource(netdiskSource(), std::move(host)), std::move(lookup)) {}

NetdiskSearch::NetdiskSearch(BoundSource source, SiteLookup lookup)
    : source_(std::move(source)), lookup_(std::move(lookup)) {}

void NetdiskSearch::prepare(const TabInputs& inputs, SearchPort&) {
    const std::vector<std::string> names = inputs.tickedSites();
    // With nothing ticked the lookup is not called, and nextPage yields no pages.
    sites_ = names.empty() ? std::vector<SiteRecord>{} : lookup_(names);
    next_ = 0;
}

std::optional<PageRequest> NetdiskSearch::nextPage(const TabInputs& inputs, SearchPort&) {
    if (next_ >= sites_.size()) return std::nullopt;
    const SiteRecord& site = sites_[next_++];
    // Keyword and count are read anew for every site.
    const SourceDefinition& source = *source_.definition;
    const std::string keyword = source.encodedKeyword(inputs.keyword());
    // The count goes into the address as the user typed it, not parsed into a number.
    const std::string count = inputs.count().text;
    TemplateValues values = siteValues(site.address, keyword, count);
    // The site's name is encoded the same way as the keyword before it fills its slot, while the
    // raw name is passed to sourcePage.
    const std::string name = source.encodedKeyword(site.name);
    values.siteName = name;
    return sourcePage(source_, values, site.name);
}

}  // namespace orvanix
