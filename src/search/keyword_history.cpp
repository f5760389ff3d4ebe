/*
 * Reads, edits and writes each tab's keyword list in an INI file stored as GB18030. Sections and
 * values are converted from UTF-8 before lookup and writing, and back to UTF-8 on reading. Reading
 * walks keys 1, 2, … and stops at the first missing or empty value or at the limit. withKeyword
 * edits a list in memory only. writeKeywordHistory re-reads the file, sets every key the old or
 * new list covers and writes nothing if the text is unchanged.
 */
#include "search/keyword_history.h"

#include <algorithm>
#include <cerrno>

#include "base/ini_file_text.h"
#include "base/text_encoding.h"
#include "base/whole_file.h"
#include "base/write_failures.h"

namespace orvanix {

namespace {

// Keys are 1-based: place 0 is key "1", and place 19 is key "20".
std::string keyOf(std::size_t place) {
    return std::to_string(place + 1);
}

std::vector<std::string> historyIn(std::string_view contents, std::string_view section) {
    std::vector<std::string> history;
    for (std::size_t place = 0; place < kKeywordHistoryLimit; ++place) {
        const std::string value = findIniValue(contents, section, keyOf(place)).value_or("");
        // A gap ends the list, so keys after an empty one are never read.
        if (value.empty()) break;
        history.push_back(gb18030ToUtf8(value));
    }
    return history;
}

}  // namespace

std::vector<std::string> readKeywordHistory(const std::string& path, std::string_view section) {
    const auto contents = readWholeFile(path);
    return contents ? historyIn(*contents, utf8ToGb18030(section)) : std::vector<std::string>{};
}

std::vector<std::string> withKeyword(std::vector<std::string> history, std::string_view keyword) {
    // An empty or blank-only keyword leaves the list as it was.
    if (keyword.find_first_not_of(" \t") == std::string_view::npos) return history;
    // A line break would end the value in the file; such a keyword is kept as far
    // as the file can hold it.
    const std::string kept(keyword.substr(0, keyword.find_first_of("\r\n")));
    // Erasing equal entries before inserting moves a repeated keyword to the top. For example, [b,
    // a, c] with a gives [a, b, c], never a duplicate.
    std::erase(history, kept);
    history.insert(history.begin(), kept);
    if (history.size() > kKeywordHistoryLimit) history.resize(kKeywordHistoryLimit);
    return history;
}

bool writeKeywordHistory(const std::string& path, std::string_view section,
                         const std::vector<std::string>& history) {
    const std::string file = replacedFile(path);
    const auto contents = readWholeFile(file);
    if (!contents) {
        reportFailedWriteErrno(file, errno);
        return false;
    }
    // history.ini is GB18030, as it has always been.
    const std::string storedSection = utf8ToGb18030(section);
    // places covers the longer of the file's list and the new one, capped at 20. For example, 5
    // keys in the file and a new list of 3 write keys 1–3 and empty keys 4 and 5.
    const std::size_t before = historyIn(*contents, storedSection).size();
    std::string updated = *contents;
    const std::size_t places = std::min(std::max(before, history.size()), kKeywordHistoryLimit);
    for (std::size_t place = 0; place < places; ++place) {
        updated =
            withIniValue(updated, storedSection, keyOf(place),
                         place < history.size() ? utf8ToGb18030(history[place]) : std::string());
    }
    // If nothing changed, the file is not written and the call reports success.
    if (updated == *contents) return true;
    const int error = replaceWholeFile(file, updated);
    if (error != 0) reportFailedWriteErrno(file, error);
    return error == 0;
}

}  // namespace orvanix
