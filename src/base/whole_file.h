#pragma once

#include <optional>
#include <string>
#include <string_view>

// Reading a file whole, and replacing one whole in a single step.
namespace orvanix {

// Whole contents of a file; std::nullopt when it exists but cannot be read.
// A missing file reads as empty text.
std::optional<std::string> readWholeFile(const std::string& path);

// The file that a write really replaces: the target of a symbolic link, so the
// link itself stays.
std::string replacedFile(const std::string& path);

// Writes `contents` to a new file beside `path` (flushed to the disk) and renames
// it over `path`. Returns 0, or the errno of the step that failed; then the new
// file is removed and `path` stays as it was (or absent).
int replaceWholeFile(const std::string& path, std::string_view contents);

}  // namespace orvanix
