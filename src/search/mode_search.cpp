#include "search/mode_search.h"

namespace orvanix {

void ModeSearch::prepare(SearchPort& port) {
    count_ = countFromText(port.selectedItemText(Combo::Count));
    nextSource_ = 0;
    pages_ = 0;
    page_ = 0;
}

std::optional<PageRequest> ModeSearch::nextPage(SearchPort& port) {
    while (page_ >= pages_) {
        // The running source is done (or none ran yet): the next one's turn.
        if (nextSource_ >= sourceCount()) return std::nullopt;
        const int candidate = nextSource_++;
        if (port.selectedIndex(Combo::Mode) != candidate) continue;
        source_ = candidate;
        if (const std::string_view text = description(candidate); !text.empty()) {
            port.setStatus(kDescriptionPart, text);
        }
        pages_ = pageCount(candidate, count_);
        page_ = 0;
    }
    ++page_;
    return PageRequest{pageAddress(source_, port.keyword(), page_), {}};
}

}  // namespace orvanix
