#pragma once

#include <string>
#include <vector>

#include "app/restart.h"

namespace orvanix::test {

// Records what the restart asks of the operating system; the process goes on.
class FakeProcess : public ProcessPort {
public:
    struct Log {
        bool startAnswer = true;  // what startDetached reports
        std::vector<RunnerCommand> started;
        std::vector<std::string> directories;
        int ended = 0;
    };
    explicit FakeProcess(Log& log) : log_(log) {}

    bool startDetached(const RunnerCommand& command, const std::string& directory) override {
        log_.started.push_back(command);
        log_.directories.push_back(directory);
        return log_.startAnswer;
    }
    void endNow() override { ++log_.ended; }

private:
    Log& log_;
};

}  // namespace orvanix::test
