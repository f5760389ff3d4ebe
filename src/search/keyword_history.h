#pragma once

#include <string>
#include <string_view>
#include <vector>

// The keywords searched on each tab, newest first, kept in history.ini (the INI
// rules of config.ini): one section per tab, named as the tab's section of
// config.ini, keys "1" (the newest) to "20". An empty value ends the list.
namespace orvanix {

inline constexpr std::size_t kKeywordHistoryLimit = 20;

// The list of a tab's section; empty when the file or section is missing.
std::vector<std::string> readKeywordHistory(const std::string& path, std::string_view section);

// `history` with `keyword` put first: an equal keyword further down goes, the
// list is cut to the limit. A keyword of blanks only is not kept.
std::vector<std::string> withKeyword(std::vector<std::string> history, std::string_view keyword);

// Writes the list as the tab's section, in one whole-file replacement: keys "1"
// to "N", and keys a longer list used before set empty. False (the failure
// reported as a failed write) when the file could not be read or written.
bool writeKeywordHistory(const std::string& path, std::string_view section,
                         const std::vector<std::string>& history);

}  // namespace orvanix
