/*
 * Converts the ticked site names to and from GB18030 lines that each end in CR LF. The read and
 * write functions wrap that text with file input and output, and the write goes through a
 * temporary file and a rename.
 */
#include "sites/checked_sites.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/file_locations.h"
#include "base/text_encoding.h"
#include "base/write_failures.h"
#include "web/text_split.h"

namespace orvanix {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::string checkedSitesPath() {
    return fileLocations().checkedSitesFile();
}

std::string checkedSitesText(const std::vector<std::string>& tickedNames) {
    std::string text;
    for (const std::string& name : tickedNames) {
        text += utf8ToGb18030(name);
        text += kLineEnd;
    }
    return text;
}

std::vector<std::string> splitCheckedSites(std::string_view text) {
    std::vector<std::string> names = splitText(text, kLineEnd);
    for (std::string& name : names) name = gb18030ToUtf8(name);
    return names;
}

std::vector<std::string> readCheckedSites(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    // Read in binary so that the CR LF pairs and the GB18030 bytes arrive unchanged.
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) return {};
    // The file is text: it ends at a zero byte, if there is one.
    return splitCheckedSites(std::string_view(bytes).substr(0, bytes.find('\0')));
}

bool writeCheckedSites(const std::string& path, const std::vector<std::string>& tickedNames) {
    const std::string text = checkedSitesText(tickedNames);
    // The temporary file sits beside the target, for example "xz.db.tmp".
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) {
            reportFailedWriteErrno(path, errno);
            return false;
        }
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the buffered text, so checking the stream afterwards catches a failed
        // flush as well as a failed write.
        file.close();
        if (!file) {
            reportFailedWriteErrno(path, errno);
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code error;
    // The old file is replaced only once the whole text has been written; until then it stays
    // untouched.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        reportFailedWrite(path, error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace orvanix
