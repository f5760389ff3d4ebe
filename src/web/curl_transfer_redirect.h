#pragma once

// Which response a transfer follows to another address, and where to.

#include <optional>
#include <string_view>

#include "web/curl_transfer.h"

namespace orvanix {

// The next hop of a redirect: where it goes and with which method.
struct RedirectHop {
    HttpTarget where;
    HttpMethod method = HttpMethod::get;
};

// Where a response with `status` and `headerBlock` to a `method` request sent to
// `from` redirects, when the request follows redirects there: 301, 302 and 303
// turn a POST into a GET (303 any method but HEAD), 307 and 308 keep it. nullopt
// when the transfer ends with this response.
std::optional<RedirectHop> redirectHop(const TransferRequest& request, const HttpTarget& from,
                                       HttpMethod method, long status,
                                       std::string_view headerBlock);

}  // namespace orvanix
