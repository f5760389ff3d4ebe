#pragma once

#include <functional>
#include <string_view>

namespace orvanix {

// Calls `line` for each line of the [section] of an INI text (section names match
// ignoring ASCII case; a section may come back more than once), with its 1-based
// line number and its text without surrounding blanks. Empty lines and comment
// lines (";" or "#") are left out.
void forEachSectionLine(std::string_view text, std::string_view section,
                        const std::function<void(int number, std::string_view line)>& line);

// A line's text without blanks, tabs and CRs at either end.
std::string_view trimmedLine(std::string_view text);

}  // namespace orvanix
