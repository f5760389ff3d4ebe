#pragma once

#include <string>
#include <string_view>

namespace orvanix {

// What a page request carries beyond its address: header lines of its own and a
// body to POST. Empty: a plain GET.
struct RequestExtras {
    bool post = false;
    std::string headers;  // "Name: value" lines, CR LF between them
    std::string body;
    // Why the request must not go out at all (UTF-8); empty: it may.
    std::string refusal = {};

    bool empty() const { return !post && headers.empty() && refusal.empty(); }
};

// A header value that would hold a line break or a zero byte: sent, a CR or LF would
// start a header (or a body) of the value's making, and a zero byte would cut it.
inline bool breaksHeaderLine(std::string_view value) {
    return value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}
inline constexpr std::string_view kHeaderBreakRefusal = "请求头含有换行或零字节";

}  // namespace orvanix
