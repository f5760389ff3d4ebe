#pragma once

#include <functional>
#include <string>

// A write that fails is never silent: the first failed write of a run is told to
// the user once, naming the file and the reason. The window shows it in a message
// box, the command-line companion on standard error (the default).
namespace orvanix {

struct FailedWrite {
    std::string path;
    std::string reason;
};

// Who tells the user. May be called on any thread; the window's side hands the
// notice to the GUI thread.
using FailedWriteNotice = std::function<void(const FailedWrite&)>;
void setFailedWriteNotice(FailedWriteNotice notice);

// Records a failed write; the first of the run goes to the notice.
void reportFailedWrite(const std::string& path, const std::string& reason);
// The same, the reason taken from errno.
void reportFailedWriteErrno(const std::string& path, int error);

// The text the companion prints, and the default notice prints it on standard error.
std::string failedWriteText(const FailedWrite& failure);
// The default notice: that text on standard error. The window falls back to it
// when it is gone before the notice reaches it.
void printFailedWrite(const FailedWrite& failure);

// Forgets that a write failed in this run (tests).
void resetFailedWrites();

}  // namespace orvanix
