#pragma once

namespace orvanix {

class MainWindow;
class SourceCatalog;

// Puts the sources users added as definition files into the mode combos, after
// the built-in items, and the problems of the definition files into those combos'
// tooltips. A stored mode index that names an added item is selected now: the
// start-up restore ran before the items were there. Called on a worker, once the
// window shows; every change of a control is a request the GUI thread performs.
void addSourceItems(MainWindow& window, const SourceCatalog& catalog);

}  // namespace orvanix
