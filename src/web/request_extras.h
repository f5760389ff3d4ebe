#pragma once

#include <string>

namespace orvanix {

// What a page request carries beyond its address: header lines of its own and a
// body to POST. Empty: a plain GET.
struct RequestExtras {
    bool post = false;
    std::string headers;  // "Name: value" lines, CR LF between them
    std::string body;

    bool empty() const { return !post && headers.empty(); }
};

}  // namespace orvanix
