#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sources/source_definition.h"

namespace orvanix {

// A definition file larger than this is not read.
inline constexpr std::size_t kMaxDefinitionBytes = 1024 * 1024;

// What is wrong with a definition, and where (line and column from 1).
struct DefinitionProblem {
    std::string file;
    int line = 1;
    int column = 1;
    std::string reason;

    // "FILE:LINE:COLUMN: reason"
    std::string text() const;
};

struct LoadedDefinition {
    std::shared_ptr<SourceDefinition> definition;  // null when there is a problem
    std::optional<DefinitionProblem> problem;
};

// Where a definition comes from: a user's definition without `records: max:` lists
// at most kDefaultMaxRecords records of a page; a shipped one, all of them.
enum class DefinitionOrigin { user, shipped };

// Reads one definition from its text (YAML), treating it as untrusted: the first
// thing wrong is reported and nothing is made. `file` is the name messages give.
LoadedDefinition loadDefinition(std::string_view text, std::string_view file,
                                DefinitionOrigin origin = DefinitionOrigin::user);

// The same from a file, which must be readable and at most kMaxDefinitionBytes.
LoadedDefinition loadDefinitionFile(const std::string& path);

}  // namespace orvanix
