#pragma once

namespace orvanix {

struct SearchPage;

// Keeps the page's inputs as its controls show them: the keyword box, the count
// and mode combos and the check list write their values into page.inputs on the
// GUI thread as they change, so that a worker reads them without asking that
// thread. GUI thread only.
void bindTabInputs(const SearchPage& page);

// Writes every control's value into page.inputs now, for a worker about to start:
// a change made while a control's signals were blocked (the start-up restore sets
// the combos so) or a tick not written yet is then in. GUI thread only.
void writeTabInputs(const SearchPage& page);

}  // namespace orvanix
