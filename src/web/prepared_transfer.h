#pragma once

#include <optional>
#include <string_view>

#include "web/curl_handles.h"
#include "web/curl_transfer.h"
#include "web/request_extras.h"

namespace orvanix {

// A request ready for performTransfer(s), with the header list it points into.
struct PreparedTransfer {
    TransferRequest request;
    CurlHeaderList headers;
};

// The page fetch's GET of `url` (HTTP/1.0, its user agent, "Accept: */*"); nothing
// for an unusable address.
std::optional<PreparedTransfer> preparePageFetch(std::string_view url);

// The request routine's GET of `url` with every other argument omitted (HTTP/1.1,
// its browser headers, the process-wide cookie store); nothing for an unusable
// address.
std::optional<PreparedTransfer> preparePageTextRequest(std::string_view url);
// The same with headers of its own and, for a POST, the body (which must outlive
// the transfer).
std::optional<PreparedTransfer> preparePageTextRequest(std::string_view url,
                                                       const RequestExtras& extras);

}  // namespace orvanix
