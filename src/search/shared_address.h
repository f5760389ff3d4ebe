#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace orvanix {

// An address that one thread sets and workers read at each page: the goods
// search's address, written by the window's start steps and header clicks while
// a worker that runs already reads the new value for its next page.
class SharedAddress {
public:
    SharedAddress() = default;
    explicit SharedAddress(std::string address) : address_(std::move(address)) {}

    void set(std::string address) {
        std::lock_guard lock(mutex_);
        address_ = std::move(address);
    }
    std::string get() const {
        std::lock_guard lock(mutex_);
        return address_;
    }

private:
    mutable std::mutex mutex_;
    std::string address_;
};

}  // namespace orvanix
