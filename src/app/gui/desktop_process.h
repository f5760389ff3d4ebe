#pragma once

#include "app/restart.h"

namespace orvanix {

// The real operating system: detached processes and the immediate end.
class DesktopProcess : public ProcessPort {
public:
    bool startDetached(const RunnerCommand& command, const std::string& directory) override;
    [[noreturn]] void endNow() override;
};

}  // namespace orvanix
