#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "search/count_text.h"
#include "search/search_frame.h"

namespace orvanix {

// A search whose mode combo picks among several sources. The count is read once,
// when the search starts. Then each source in turn, in the combo's order, runs
// when the mode names it at the moment its turn comes: the index is read anew
// before every source, so switching the mode to a later source during a run
// adds that source's rows too. A run shows its description in status part 5 (when
// it has one) and fetches its pages one after the other, reading the keyword
// anew before every page.
class ModeSearch : public SearchEngine {
public:
    void prepare(SearchPort& port) override;
    std::optional<PageRequest> nextPage(SearchPort& port) override;
    const RecordRule& records() const override { return recordsOf(source_); }

protected:
    // The number of sources, by their index in the mode combo.
    virtual int sourceCount() const = 0;
    // The pages a source fetches for the count.
    virtual int pageCount(int source, int count) const = 0;
    // What status part 5 shows while the source runs; empty: it is left alone.
    virtual std::string_view description(int source) const = 0;
    // The address of page `page` (from 1) for a GBK keyword.
    virtual std::string pageAddress(int source, std::string_view keyword, int page) const = 0;
    virtual const RecordRule& recordsOf(int source) const = 0;

private:
    int count_ = 0;
    int nextSource_ = 0;  // the next source whose turn comes
    int source_ = 0;      // the source that runs
    int pages_ = 0;
    int page_ = 0;
};

}  // namespace orvanix
