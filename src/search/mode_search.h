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
//
// The item after the sources ("全部来源", index sources.size()) asks every source
// that is ready at once, count results from each, and lists each page's rows as
// soon as the page is in, with the source's name in `sourceColumn` (when >= 0).
class ModeSearch : public SearchEngine {
public:
    explicit ModeSearch(std::vector<BoundSource> sources, int sourceColumn = -1);

    void prepare(const TabInputs& inputs, SearchPort& port) override;
    std::optional<PageRequest> nextPage(const TabInputs& inputs, SearchPort& port) override;
    const AnswerReader& reader(const PageRequest& request) const override;
    FetchRoute fetchRoute() const override;
    bool firstPageFirst() const override;
    int delayMs() const override;
    AnswerRows rowsOf(const PageRequest& request, std::string_view body,
                      const StopToken& stop) const override;
    // The pages of the sources run so far; a source the mode names later adds its own.
    int plannedPages() const override { return pagesBefore_ + pages_; }
    bool listsAsTheyCome() const override { return all_; }

private:
    const SourceDefinition& running() const;
    std::optional<PageRequest> nextOfAll(const TabInputs& inputs, SearchPort& port);
    PageRequest runningPage(const TabInputs& inputs) const;

    std::vector<BoundSource> sources_;
    int sourceColumn_;
    std::vector<std::string> sourceCells_;  // each source's name as a cell
    int count_ = 0;
    int nextSource_ = 0;  // the next source whose turn comes
    int source_ = 0;      // the source that runs
    int pages_ = 0;
    int page_ = 0;
    int pagesBefore_ = 0;  // of the sources that ran before this one
    bool all_ = false;     // every ready source at once
};

// Whether a source can be asked: its settings are written and its first host is
// not a placeholder that never answers (a name under ".invalid", an address kept
// for documentation such as 192.0.2.10).
bool sourceIsReady(const BoundSource& source);

}  // namespace orvanix
