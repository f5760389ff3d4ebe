#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "app/restart.h"
#include "app/version_check.h"
#include "base/gui/message_port.h"

namespace orvanix {

class MainWindow;

// What the application shell uses beside the main window: the message boxes of
// the version check, the process control of the restart and the maker's host.
// One per main window, on the GUI thread; tests put fakes in.
class AppServices : public QObject {
    Q_OBJECT
public:
    explicit AppServices(QObject* parent);

    MessagePort& messages() { return *messages_; }
    void setMessages(std::unique_ptr<MessagePort> messages) { messages_ = std::move(messages); }

    ProcessPort& process() { return *process_; }
    void setProcess(std::unique_ptr<ProcessPort> process) { process_ = std::move(process); }

    // "host" or "host:port" of the maker's site; the endpoint table's by default.
    const std::string& makerHost() const { return makerHost_; }
    void setMakerHost(std::string host) { makerHost_ = std::move(host); }

signals:
    // The version check has ended with this verdict (a VersionVerdict).
    void versionCheckEnded(int verdict);

private:
    std::unique_ptr<MessagePort> messages_;
    std::unique_ptr<ProcessPort> process_;
    std::string makerHost_;
};

// The window's services (MainWindow::services()). GUI thread only.
AppServices& appServices(MainWindow& window);

}  // namespace orvanix
