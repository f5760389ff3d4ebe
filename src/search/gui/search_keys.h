#pragma once

namespace orvanix {

class MainWindow;

// F5 anywhere in the window runs the last search of the page shown again: its
// newest keyword back into the keyword box, then the start button. Nothing while
// the page's search runs (its start button is disabled) or before its first one.
void attachSearchKeys(MainWindow& window);

}  // namespace orvanix
