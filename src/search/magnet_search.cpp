#include "search/magnet_search.h"

namespace orvanix {

MagnetSearch::MagnetSearch(std::string btHost, std::string dhtHost)
    : btHost_(std::move(btHost)), dhtHost_(std::move(dhtHost)) {}

int MagnetSearch::pageCount(int source, int count) const {
    return magnetPageCount(static_cast<MagnetSource>(source), count);
}

std::string_view MagnetSearch::description(int source) const {
    return magnetDescription(static_cast<MagnetSource>(source));
}

std::string MagnetSearch::pageAddress(int source, std::string_view keyword, int page) const {
    const auto which = static_cast<MagnetSource>(source);
    return magnetPageAddress(which, which == MagnetSource::bt ? btHost_ : dhtHost_, keyword, page);
}

const RecordRule& MagnetSearch::recordsOf(int source) const {
    return magnetRecordRule(static_cast<MagnetSource>(source));
}

}  // namespace orvanix
