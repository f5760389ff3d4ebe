#pragma once

// The columns a tab has beyond its built-in ones, which definitions name by their
// caption rather than by a number that could change as columns are added.

#include <span>
#include <string_view>

#include "sources/source_definition.h"

namespace orvanix {

struct AddedColumn {
    std::string_view caption;  // UTF-8, as the list's header shows it
    int column;                // its index among the tab's columns (0 is 序号)
};

// The added columns of a tab, in the order of their indices; none for a tab
// without any.
std::span<const AddedColumn> addedColumns(SourceTab tab);

}  // namespace orvanix
