/*
 * Reads a file whole with POSIX reads, and replaces one by writing a uniquely named file beside
 * it, flushing that with fsync and renaming it over the target. FileDescriptor closes each
 * descriptor on every return path, and its close() lets the writer see a failed close before the
 * rename. replacedFile resolves a symbolic link, so a caller that passes its result to
 * replaceWholeFile keeps the link.
 */
#include "base/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

namespace orvanix {

namespace {

// Closes a file descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (it can report a
    // failed delayed write).
    bool close() {
        const int fd = fd_;
        // The descriptor is given up before closing, so the destructor never closes it a second
        // time, even when this close fails.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0) {
            // An interrupted write is retried; a short write leaves the rest of bytes for the next
            // turn.
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        // A missing file is empty text rather than an error, so a first run with no files yet
        // reads as empty.
        if (errno == ENOENT) return std::string();
        return std::nullopt;
    }
    std::string contents;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got == 0) return contents;
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
}

std::string replacedFile(const std::string& path) {
    std::error_code error;
    // On an error, such as a missing path, is_symlink gives false, and the path is used as given.
    if (!std::filesystem::is_symlink(path, error)) return path;
    const auto target = std::filesystem::weakly_canonical(path, error);
    return error ? path : target.string();
}

int replaceWholeFile(const std::string& path, std::string_view contents) {
    // The pid and counter keep the temporary name unique across threads and processes, e.g.
    // "config.ini.tmp.4242.0"; O_EXCL refuses a file that already exists.
    static std::atomic<unsigned> counter{0};
    const std::string temp =
        path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
    struct stat old {};
    // The new file keeps the old one's permission bits, or 0666 for a new one; the umask narrows
    // both.
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0666;
    FileDescriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (file.get() < 0) return errno;
    // Each step runs only if the last one succeeded, so the data is on the disk before the rename
    // makes it the file.
    const bool written = writeAll(file.get(), contents) && ::fsync(file.get()) == 0 && file.close();
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        // errno is kept before unlink, which could overwrite it.
        const int error = errno;
        ::unlink(temp.c_str());
        return error;
    }
    return 0;
}

}  // namespace orvanix
