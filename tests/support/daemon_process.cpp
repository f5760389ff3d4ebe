/*
 * Starts a test daemon with fork and execvp in a process group of its own, with stdout and stderr
 * sent to a truncated log file and stdin read from /dev/null, and ends the whole group on stop or
 * destruction. freeLoopbackPort and waitForPort let a test pick a port for the daemon and then
 * wait until it listens there. stop can be called any number of times, because it sets pid_ to -1
 * once the child is reaped.
 */
#include "support/daemon_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace orvanix::test {

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

// Binds to port 0, reads back the port the kernel chose and closes the socket, so the port is free
// only at that moment; returns 0 when socket, bind or getsockname fails.
int freeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address = loopback(0);
    int port = 0;
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

// Tries a fresh connect every 50 ms until one succeeds or the deadline passes; a zero timeout
// returns false without trying.
bool waitForPort(int port, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(port);
        const bool up = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        if (up) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

DaemonProcess::DaemonProcess(const std::vector<std::string>& argv, const std::string& logFile) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    // execvp needs a null-terminated array; the pointers borrow argv's strings, which stay alive
    // through the fork and exec.
    args.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        // Child side: a group of its own, so that kill(-pid_) reaches the daemon and anything it
        // spawns.
        setpgid(0, 0);
        const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (log >= 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
            close(log);
        }
        const int nothing = open("/dev/null", O_RDONLY);
        if (nothing >= 0) dup2(nothing, STDIN_FILENO);
        execvp(args[0], args.data());
        // Exit code 127 when exec fails; _exit keeps the forked copy from running the parent's
        // destructors and atexit handlers.
        _exit(127);
    }
    // Also from this side, so that a stop right after the fork finds the group.
    if (pid_ > 0) setpgid(pid_, pid_);
}

DaemonProcess::~DaemonProcess() {
    stop();
}

void DaemonProcess::stop() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGTERM);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    // waitpid returns 0 while the child still runs; once it reaps the child or fails, the loop
    // ends.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(-pid_, SIGKILL);  // anything the daemon left in its group
    pid_ = -1;
}

}  // namespace orvanix::test
