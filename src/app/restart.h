#pragma once

#include <string>
#include <string_view>
#include <vector>

// The restart after a skin change: the batch file Restart.bat in the run
// directory, and the helper that carries out its steps.
namespace orvanix {

// How long the batch waits before it starts the program again, in echo requests
// to the loopback address (about one second).
inline constexpr int kRestartWaitCount = 2;

// The batch file's bytes (GB18030, as the system's code page reads them) for an
// executable name: four lines joined by CR LF,
// none after the last. The name and the wait count each replace their
// placeholder of the template once.
std::string restartBatchText(std::string_view executableName, int waitCount);

// The executable's name as the batch names it: its short (8.3) form where
// the platform has one. Linux has none, so the name itself.
std::string batchExecutableName(const std::string& executableName);

// A program to start, with its arguments, in the run directory.
struct RunnerCommand {
    std::string program;
    std::vector<std::string> arguments;
};

// What carries out the batch's steps: on Windows the batch itself; elsewhere a
// shell that waits about one second, starts the executable from the run
// directory and deletes the batch file `batch`.
RunnerCommand restartRunner(const std::string& executableName, const std::string& batch);

// What the restart asks of the operating system. Tests put a recording fake in
// its place.
class ProcessPort {
public:
    virtual ~ProcessPort() = default;
    // Starts a program in a directory without waiting for it, detached from this
    // process; false when it could not be started.
    virtual bool startDetached(const RunnerCommand& command, const std::string& directory) = 0;
    // Ends this process at once with status 0; nothing else of it runs.
    virtual void endNow() = 0;
};

enum class RestartResult {
    noExecutable,  // no file of the executable's name in the run directory
    notWritten,    // Restart.bat could be written in none of the folders
    notStarted,    // its runner could not be started (the batch is removed again)
    started,       // the runner runs and the process was ended
};

// Restarts the program: when the executable is in the run directory, writes
// Restart.bat in the first of `batchFolders` where it can be written (the run
// directory in the portable layout; else the user's folder, then a temporary
// one), starts its runner in the run directory and ends the process. Whenever a
// step fails the program runs on; the stored skin applies at its next start.
RestartResult restartProgram(const std::string& runDirectory,
                             const std::vector<std::string>& batchFolders,
                             const std::string& executableName, ProcessPort& process);

}  // namespace orvanix
