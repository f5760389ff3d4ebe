/*
 * Decides where the program's files live from the executable's folder and the environment, keeps
 * that decision for the whole process and prepares the user's folders. currentLocationInputs reads
 * the process state, and decideFileLocations turns it into paths without touching the disk.
 * fileLocations computes the decision lazily under the lock unless setFileLocations stored one
 * first. settleFileLocations stores the decision before it prepares files, so later callers see it
 * even when making folders or copying the site table fails.
 */
#include "base/file_locations.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "base/write_failures.h"

namespace orvanix {

namespace {

constexpr std::string_view kAppFolder = "/orvanix";

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// A base folder from its XDG variable, else from the home folder.
std::string baseFolder(const std::string& variable, const std::string& home,
                       const char* underHome) {
    // Only an absolute variable counts: with XDG_CONFIG_HOME empty or "cfg" and home "/home/u",
    // the result is "/home/u/.config".
    if (variable.starts_with('/')) return variable;
    return home + underHome;
}

std::string homeFolder() {
    if (std::string home = environment("HOME"); !home.empty()) return home;
    // Falls back to the password database. A failing lookup, including a buffer too small for the
    // entry, gives an empty folder.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

// Guards decided, which holds the process-wide decision once it has been computed or set.
std::mutex lock;
std::optional<FileLocations> decided;

bool makeFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error) return true;
    reportFailedWrite(folder, error.message());
    return false;
}

// The target is replaced only by a rename, once the whole copy is in "<to>.tmp", so an interrupted
// copy never leaves a partial table under the real name.
bool copyThroughTemporary(const std::string& from, const std::string& to) {
    const std::string temporary = to + ".tmp";
    std::error_code error;
    std::filesystem::copy_file(from, temporary, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (!error) std::filesystem::rename(temporary, to, error);
    if (!error) return true;
    // Whether the copy or the rename failed, the temporary file is removed and the failure is
    // reported against the target.
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    reportFailedWrite(to, error.message());
    return false;
}

}  // namespace

std::vector<std::string> FileLocations::inBoth(const std::string& name) const {
    if (portable) return {programFolder + "/" + name};
    return {programFolder + "/" + name, userFolder + "/" + name};
}

std::vector<std::string> FileLocations::restartFolders() const {
    if (portable) return {programFolder};
    return {userFolder, temporaryFolder};
}

FileLocations decideFileLocations(const LocationInputs& inputs) {
    FileLocations locations;
    locations.programFolder = inputs.programFolder;
    locations.temporaryFolder = inputs.temporaryFolder;
    locations.portable = inputs.programFolderWritable;
    if (locations.portable) {
        locations.userFolder = inputs.programFolder;
        locations.dataFolder = inputs.programFolder;
    } else {
        locations.userFolder =
            baseFolder(inputs.xdgConfigHome, inputs.home, "/.config") + std::string(kAppFolder);
        locations.dataFolder =
            baseFolder(inputs.xdgDataHome, inputs.home, "/.local/share") + std::string(kAppFolder);
    }
    return locations;
}

LocationInputs currentLocationInputs(const std::string& programFolder) {
    LocationInputs inputs;
    inputs.programFolder = programFolder;
    // The run directory "" stands for the root folder.
    const std::string folder = programFolder.empty() ? "/" : programFolder;
    // Both write and search permission are needed to create files in the folder.
    inputs.programFolderWritable = ::access(folder.c_str(), W_OK | X_OK) == 0;
    inputs.xdgConfigHome = environment("XDG_CONFIG_HOME");
    inputs.xdgDataHome = environment("XDG_DATA_HOME");
    inputs.home = homeFolder();
    inputs.temporaryFolder = environment("TMPDIR");
    // A relative or missing TMPDIR falls back to /tmp.
    if (!inputs.temporaryFolder.starts_with('/')) inputs.temporaryFolder = "/tmp";
    return inputs;
}

std::string executableFolder() {
    std::error_code error;
    // Reads the /proc/self/exe link. Where it cannot be read, the folder is empty.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

FileLocations fileLocations() {
    std::lock_guard guard(lock);
    // The first caller computes and keeps the decision, and every call returns a copy of it.
    if (!decided) decided = decideFileLocations(currentLocationInputs(executableFolder()));
    return *decided;
}

void setFileLocations(FileLocations locations) {
    std::lock_guard guard(lock);
    decided = std::move(locations);
}

void resetFileLocations() {
    std::lock_guard guard(lock);
    decided.reset();
}

bool prepareUserFiles(const FileLocations& locations) {
    if (locations.portable) return true;
    if (!makeFolder(locations.userFolder)) return false;
    if (!makeFolder(locations.dbFolder())) return false;
    std::error_code error;
    // An existing user table is never overwritten, and with no shipped table there is nothing to
    // copy; both count as success.
    if (std::filesystem::exists(locations.siteTableFile(), error) ||
        !std::filesystem::is_regular_file(locations.installedSiteTable(), error)) {
        return true;
    }
    return copyThroughTemporary(locations.installedSiteTable(), locations.siteTableFile());
}

void settleFileLocations(const std::string& programFolder) {
    const FileLocations locations = decideFileLocations(currentLocationInputs(programFolder));
    setFileLocations(locations);
    prepareUserFiles(locations);
}

}  // namespace orvanix
