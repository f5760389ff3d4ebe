#include "base/ini_file.h"

#include <mutex>

#include "base/ini_file_text.h"
#include "base/whole_file.h"
#include "base/write_failures.h"

namespace orvanix {

namespace {

// Writers of this process take turns, so two writes never lose each other's value.
std::mutex& writeMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

std::string readIniValue(const std::string& path, std::string_view section, std::string_view key) {
    if (path.empty()) return {};
    const auto contents = readWholeFile(path);
    if (!contents) return {};
    return findIniValue(*contents, section, key).value_or(std::string());
}

bool writeIniValue(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value) {
    if (path.empty() || !isWritableIniName(section, key)) return false;
    std::lock_guard lock(writeMutex());
    const std::string file = replacedFile(path);
    const auto contents = readWholeFile(file);
    if (!contents) {  // never replace a file we could not read
        reportFailedWriteErrno(file, errno);
        return false;
    }
    const std::string updated = withIniValue(*contents, section, key, value);
    if (updated == *contents) return true;
    const int error = replaceWholeFile(file, updated);
    if (error != 0) reportFailedWriteErrno(file, error);
    return error == 0;
}

}  // namespace orvanix
