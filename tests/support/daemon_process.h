#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace orvanix::test {

// A port on 127.0.0.1 that nothing listens on at the moment of asking.
int freeLoopbackPort();

// Waits until something accepts connections on 127.0.0.1:port.
bool waitForPort(int port, std::chrono::milliseconds timeout);

// A program run in a process group of its own, its output going to a log file.
// Whatever the test did, the group is ended when the object goes (SIGTERM, then
// SIGKILL when it lingers), so no daemon outlives its test.
class DaemonProcess {
public:
    DaemonProcess(const std::vector<std::string>& argv, const std::string& logFile);
    ~DaemonProcess();
    DaemonProcess(const DaemonProcess&) = delete;
    DaemonProcess& operator=(const DaemonProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // Ends the group now and waits for the process.
    void stop();

private:
    pid_t pid_ = -1;
};

}  // namespace orvanix::test
