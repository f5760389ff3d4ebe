#pragma once

namespace orvanix {

struct SearchPages;
class WindowPort;

// F5 anywhere in the window runs the last search of the page shown again: its
// newest keyword back into the keyword box, then the start button. Nothing while
// the page's search runs (its start button is disabled) or before its first one.
void attachSearchKeys(WindowPort& window, const SearchPages& pages);

}  // namespace orvanix
