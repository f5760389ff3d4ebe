/*
 * Keeps one process-wide notice and a flag saying whether a failure has been told, both under one
 * mutex. reportFailedWrite sets the flag and copies the notice under the lock, then calls the copy
 * outside it, so a notice that reports again or replaces the notice does not deadlock.
 */
#include "base/write_failures.h"

#include <cstdio>
#include <mutex>
#include <system_error>

namespace orvanix {

namespace {

std::mutex lock;
FailedWriteNotice notice = printFailedWrite;
bool told = false;

}  // namespace

std::string failedWriteText(const FailedWrite& failure) {
    return "could not write " + failure.path + ": " + failure.reason +
           " (changes made in this run may not be kept)";
}

void printFailedWrite(const FailedWrite& failure) {
    std::fprintf(stderr, "orvanix: %s\n", failedWriteText(failure).c_str());
}

void setFailedWriteNotice(FailedWriteNotice newNotice) {
    std::lock_guard guard(lock);
    // An empty function restores the default notice.
    notice = newNotice ? std::move(newNotice) : FailedWriteNotice(printFailedWrite);
}

void reportFailedWrite(const std::string& path, const std::string& reason) {
    FailedWriteNotice tell;
    {
        std::lock_guard guard(lock);
        if (told) return;
        told = true;
        tell = notice;
    }
    tell(FailedWrite{path, reason});
}

void reportFailedWriteErrno(const std::string& path, int error) {
    reportFailedWrite(path, std::error_code(error, std::generic_category()).message());
}

void resetFailedWrites() {
    std::lock_guard guard(lock);
    told = false;
}

}  // namespace orvanix
