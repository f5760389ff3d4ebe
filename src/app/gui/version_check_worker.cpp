/*
 * Runs the version check on a detached thread that first waits for the start-up restore to end.
 * The thread then asks the GUI thread for the maker host and passes the port and the start-up lock
 * to runVersionCheck. Every request from the port is carried to the GUI thread through onGui. Each
 * request checks a QPointer to the window, so once the window is destroyed the requests return
 * empty values or do nothing.
 */
#include "app/gui/version_check_worker.h"

#include <QCoreApplication>
#include <QPointer>
#include <system_error>
#include <thread>

#include "app/gui/app_services.h"
#include "app/gui/main_window.h"
#include "app/version_check.h"
#include "base/gui/gui_call.h"
#include "base/gui/qstring_text.h"
#include "base/process_state.h"

namespace orvanix {

namespace {

// Runs work on the GUI thread through the application object, which outlives
// the window.
template <typename Work>
auto onGui(Work&& work) {
    return callOnGui(QCoreApplication::instance(), std::forward<Work>(work));
}

// The check's requests, each performed on the GUI thread; they do nothing once
// the window is gone.
class QtVersionCheckPort : public VersionCheckPort {
public:
    explicit QtVersionCheckPort(MainWindow& window) : window_(&window) {}

    std::optional<std::string> windowTitle() override {
        return onGui([&]() -> std::optional<std::string> {
            // A nullopt title tells the check that the window is gone.
            if (!window_) return std::nullopt;
            return toText(window_->windowTitle());
        });
    }
    void showNotice(const std::string& title, const std::string& text) override {
        onGui([&] {
            if (window_) appServices(*window_).messages().inform(fromText(title), fromText(text));
        });
    }
    void openInBrowser(const std::string& address) override {
        onGui([&] {
            if (window_) window_->shell().open(fromText(address));
        });
    }
    void closeWindow() override {
        onGui([&] {
            if (window_) window_->close();
        });
    }
    void reportEnd(VersionVerdict verdict) {
        onGui([&] {
            if (window_) emit appServices(*window_).versionCheckEnded(static_cast<int>(verdict));
        });
    }
    std::string makerHost() {
        // An empty string doubles as the sign that the window is gone; the worker stops on it
        // before running the check.
        return onGui([&] { return window_ ? appServices(*window_).makerHost() : std::string(); });
    }

private:
    // The QPointer turns null when the MainWindow is destroyed. It is only read inside the onGui
    // lambdas, on the GUI thread.
    QPointer<MainWindow> window_;
};

}  // namespace

bool startVersionCheck(MainWindow& window, ProcessState& state,
                       std::shared_future<void> restoreDone) {
    try {
        // The port is moved into the thread and the shared future is copied. The state is captured
        // by reference, so it must outlive the thread for its use of startupLock.
        std::thread([port = QtVersionCheckPort(window), &state, restoreDone]() mutable {
            // If the restore thread never started, its promise was broken, which makes this future
            // ready at once.
            restoreDone.wait();
            const std::string host = port.makerHost();
            if (host.empty()) return;  // the window is gone
            port.reportEnd(runVersionCheck(port, state.startupLock, host));
        }).detach();
        return true;
    } catch (const std::system_error&) {
        // Thread creation failure is reported as false; in that case no check runs.
        return false;
    }
}

}  // namespace orvanix
