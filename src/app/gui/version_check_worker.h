#pragma once

#include <future>

namespace orvanix {

class MainWindow;
struct ProcessState;

// Starts the version-check worker on a detached thread. It waits until
// `restoreDone` is ready (the start-up restore has shown the window and let go
// of the start-up lock), then runs the check under the start-up lock against the
// window's maker host. A maker's host that does not answer therefore delays only
// the check, never the window. Message boxes, the browser and the close go to
// the GUI thread; once the window is gone the worker does nothing more. When it
// ends it reports its verdict through AppServices::versionCheckEnded. Returns
// false when the thread could not be started.
bool startVersionCheck(MainWindow& window, ProcessState& state,
                       std::shared_future<void> restoreDone);

}  // namespace orvanix
