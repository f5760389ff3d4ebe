/*
 * Holds the single process state, created on first use, and reads the executable's path from
 * Linux's /proc/self/exe link.
 */
#include "base/process_state.h"

#include <filesystem>
#include <system_error>

namespace orvanix {

ProcessState& processState() {
    static ProcessState state;
    return state;
}

SplitPath splitExecutablePath(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

bool platformStartup(ProcessState& state) {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return false;
    auto [directory, name] = splitExecutablePath(exe.string());
    state.runDirectory = directory;
    state.executableName = name;
    // A root-level executable splits to an empty folder, so "/" is used; a failed change returns
    // false with folder and name already stored.
    std::filesystem::current_path(directory.empty() ? "/" : directory, error);
    return !error;
}

}  // namespace orvanix
