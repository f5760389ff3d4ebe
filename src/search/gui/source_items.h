#pragma once

namespace orvanix {

struct SearchPages;
class SourceCatalog;

// Puts the sources users added as definition files into the mode combos, after
// the built-in items, and the problems of the definition files into those combos'
// tooltips. Called on the start-up restore worker before it restores the combos;
// every change of a control is a request the GUI thread performs.
void addSourceItems(const SearchPages& pages, const SourceCatalog& catalog);

}  // namespace orvanix
