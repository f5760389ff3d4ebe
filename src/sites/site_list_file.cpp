/*
 * Parses the bundled site list into records, line by line.
 */
#include "sites/site_list_file.h"

#include "base/text_encoding.h"

namespace orvanix {

std::vector<SiteRecord> parseSiteList(std::string_view utf8) {
    std::vector<SiteRecord> records;
    while (!utf8.empty()) {
        const auto end = utf8.find('\n');
        std::string_view line = utf8.substr(0, end);
        // With no newline left, the rest of the text is the last line and the loop ends.
        utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        const auto tab = line.find('\t');
        if (line.empty() || line.starts_with('#') || tab == std::string_view::npos) continue;
        // Only the first tab splits the line, so "a\tb\tc" gives the name "a" and the address
        // "b\tc".
        records.push_back({validUtf8(line.substr(0, tab)), validUtf8(line.substr(tab + 1))});
    }
    return records;
}

}  // namespace orvanix
