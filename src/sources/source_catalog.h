#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sources/source_definition.h"

namespace orvanix {

using SourcePointer = std::shared_ptr<const SourceDefinition>;

// Every source the program knows: the shipped definitions, then the files of the
// source folders in turn (each folder's *.yaml in name order). A file with the id of
// a source read before replaces it; a new id adds a source. A file with a problem
// is left out and its problem kept, one line "FILE:LINE:COLUMN: reason" each.
class SourceCatalog {
public:
    static SourceCatalog read(std::span<const std::string> folders);

    // Shipped sources first (replacements in their place), then the added ones.
    const std::vector<SourcePointer>& sources() const { return sources_; }
    SourcePointer find(std::string_view id) const;
    // The sources of a tab in that order.
    std::vector<SourcePointer> ofTab(SourceTab tab) const;
    // Whether an id is one that ships with the program.
    bool isShipped(std::string_view id) const;
    const std::vector<std::string>& problems() const { return problems_; }

    // Adds a source, or puts it in the place of the one with its id.
    void add(SourcePointer source);

private:
    std::vector<SourcePointer> sources_;
    std::vector<std::string> shippedIds_;
    std::vector<std::string> problems_;
};

// The folders definition files are read from, in order: sources/ beside the
// program, the user's sources/ (when the user's files live elsewhere), then the
// folder ORVANIX_SOURCES names (when set).
std::vector<std::string> sourceFolders();

// The process-wide catalog, read on first use (thread-safe); its problems go to
// standard error then, a line each.
std::shared_ptr<const SourceCatalog> sourceCatalog();
// Puts another catalog in its place (tests; a reload).
void useSourceCatalog(std::shared_ptr<const SourceCatalog> catalog);

}  // namespace orvanix
