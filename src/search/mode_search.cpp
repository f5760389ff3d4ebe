#include "search/mode_search.h"

#include "web/code_page.h"

namespace orvanix {

ModeSearch::ModeSearch(std::vector<BoundSource> sources) : sources_(std::move(sources)) {}

void ModeSearch::prepare(SearchPort& port) {
    count_ = countFromText(port.selectedItemText(Combo::Count));
    nextSource_ = 0;
    pages_ = 0;
    page_ = 0;
    pagesBefore_ = 0;
}

std::optional<PageRequest> ModeSearch::nextPage(SearchPort& port) {
    while (page_ >= pages_) {
        // The running source is done (or none ran yet): the next one's turn.
        if (nextSource_ >= static_cast<int>(sources_.size())) return std::nullopt;
        const int candidate = nextSource_++;
        if (port.selectedIndex(Combo::Mode) != candidate) continue;
        source_ = candidate;
        const SourceDefinition& source = running();
        if (!source.description.empty()) port.setStatus(kDescriptionPart, source.description);
        pagesBefore_ += pages_;
        pages_ = source.pageCount(count_);
        page_ = 0;
        // A source whose settings are not written asks nothing, and says why.
        const std::string missing = sources_[static_cast<std::size_t>(source_)].missingText();
        if (!missing.empty()) {
            port.setStatus(kDescriptionPart, utf8ToGbk(missing));
            pages_ = 0;
        }
    }
    ++page_;
    const SourceDefinition& source = running();
    const std::string keyword = source.encodedKeyword(port.keyword());
    // A service that answers every record at once is asked for as many as the count.
    const std::string count = std::to_string(count_);
    TemplateValues values;
    values.keyword = keyword;
    values.count = count;
    values.page = page_ - 1 + source.firstPage;
    values.offset = (page_ - 1) * source.perPage;
    return sourcePage(sources_[static_cast<std::size_t>(source_)], values);
}

const SourceDefinition& ModeSearch::running() const {
    return *sources_[static_cast<std::size_t>(source_)].definition;
}

const RecordRule& ModeSearch::records() const {
    return running().records;
}

FetchRoute ModeSearch::fetchRoute() const {
    return running().route;
}

bool ModeSearch::firstPageFirst() const {
    return running().firstPageFirst;
}

const StructuredSource* ModeSearch::structuredSource() const {
    const auto& structured = running().structured;
    return structured ? &*structured : nullptr;
}

int ModeSearch::delayMs() const {
    return running().delayMs;
}

}  // namespace orvanix
