#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/bound_source.h"
#include "search/count_text.h"
#include "search/search_frame.h"

namespace orvanix {

// A search whose mode combo picks among several sources, in the combo's order. The
// count is read once, when the search starts. Then each source in turn runs when
// the mode names it at the moment its turn comes: the index is read anew before
// every source, so switching the mode to a later source during a run adds that
// source's rows too. A run shows its description in status part 5 (when it has
// one) and fetches its pages one after the other, reading the keyword anew before
// every page.
class ModeSearch : public SearchEngine {
public:
    explicit ModeSearch(std::vector<BoundSource> sources);

    void prepare(SearchPort& port) override;
    std::optional<PageRequest> nextPage(SearchPort& port) override;
    const RecordRule& records() const override;
    FetchRoute fetchRoute() const override;
    bool firstPageFirst() const override;
    int delayMs() const override;
    const StructuredSource* structuredSource() const override;
    // The pages of the sources run so far; a source the mode names later adds its own.
    int plannedPages() const override { return pagesBefore_ + pages_; }

private:
    const SourceDefinition& running() const;

    std::vector<BoundSource> sources_;
    int count_ = 0;
    int nextSource_ = 0;  // the next source whose turn comes
    int source_ = 0;      // the source that runs
    int pages_ = 0;
    int page_ = 0;
    int pagesBefore_ = 0;  // of the sources that ran before this one
};

}  // namespace orvanix
