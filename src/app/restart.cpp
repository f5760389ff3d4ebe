/*
 * Restarts the program by checking that the executable exists in the run directory, then filling
 * the batch template with its name and wait count. The batch is written to the first folder in
 * batchFolders that accepts it. A detached runner is then started, and this process ends. On
 * Windows the runner is cmd running the batch. Elsewhere it is a sh command that sleeps, starts
 * the executable and deletes the batch; the batch's text is not used there.
 */
#include "app/restart.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/text_encoding.h"
#include "base/write_failures.h"

namespace orvanix {

namespace {

constexpr std::string_view kBatchFile = "Restart.bat";

// The batch with its two placeholders.
constexpr std::string_view kBatchTemplate =
    "@echo off \r\n"
    "@ping 127.0.0.1 -n 秒数 >nul\r\n"
    "start \"\" \"<文件名>\"\r\n"
    "del Restart.bat";

// Replaces only the first occurrence; a placeholder that is absent leaves the text unchanged.
void replaceFirst(std::string& text, std::string_view placeholder, std::string_view value) {
    if (const auto at = text.find(placeholder); at != std::string::npos) {
        text.replace(at, placeholder.size(), value);
    }
}

bool writeBytes(const std::string& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // Closing flushes the stream, so the stream state after close also reflects whether the data
    // reached the file.
    return static_cast<bool>(file);
}

}  // namespace

std::string restartBatchText(std::string_view executableName, int waitCount) {
    std::string text(kBatchTemplate);
    replaceFirst(text, "<文件名>", executableName);
    replaceFirst(text, "秒数", std::to_string(waitCount));
    // A batch file is read in the system's code page: GBK.
    return utf8ToGb18030(text);
}

std::string batchExecutableName(const std::string& executableName) {
    return executableName;
}

RunnerCommand restartRunner(const std::string& executableName, const std::string& batch) {
#ifdef _WIN32
    (void)executableName;
    return {"cmd.exe", {"/c", batch}};
#else
    // The names travel as arguments, never as part of the script.
    return {"/bin/sh",
            {"-c", "sleep 1; ./\"$1\" & rm -f \"$2\"", "orvanix-restart", executableName, batch}};
#endif
}

RestartResult restartProgram(const std::string& runDirectory,
                             const std::vector<std::string>& batchFolders,
                             const std::string& executableName, ProcessPort& process) {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::path(runDirectory) / executableName;
    // An empty name, a missing file or a failed check all end here, before any file is written.
    if (executableName.empty() || !std::filesystem::is_regular_file(executable, error)) {
        return RestartResult::noExecutable;
    }

    const std::string text =
        restartBatchText(batchExecutableName(executableName), kRestartWaitCount);
    std::string batch;
    std::string lastTried;
    // If the folder list is empty, ENOENT is reported and lastTried stays empty.
    int lastError = ENOENT;  // no folder to try
    for (const std::string& folder : batchFolders) {
        lastTried = (std::filesystem::path(folder) / kBatchFile).string();
        if (writeBytes(lastTried, text)) {
            batch = lastTried;
            break;
        }
        // Each failing folder overwrites the error, so only the last folder's failure is reported.
        lastError = errno;
    }
    if (batch.empty()) {
        reportFailedWriteErrno(lastTried, lastError);
        return RestartResult::notWritten;
    }

    if (!process.startDetached(restartRunner(executableName, batch), runDirectory)) {
        // The written batch is removed when the runner could not start; a failure to remove it is
        // ignored.
        std::filesystem::remove(batch, error);
        return RestartResult::notStarted;
    }
    // Reached only after the runner started, which then launches the new copy after its wait.
    process.endNow();
    return RestartResult::started;
}

}  // namespace orvanix
