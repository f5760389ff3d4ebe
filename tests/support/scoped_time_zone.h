#pragma once

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace orvanix::test {

// The process's local time zone set to `zone` (a TZ value such as "CST-8") while
// the object lives, and put back as it was when it goes.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = getenv("TZ")) saved_ = old;
        use(zone);
    }
    ~ScopedTimeZone() {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    void use(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

}  // namespace orvanix::test
