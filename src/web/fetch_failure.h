#pragma once

#include <string>
#include <string_view>

#include "web/curl_transfer.h"

namespace orvanix {

// Why a page could not be had, in words a user reads (UTF-8): "无法解析主机 HOST",
// "无法连接 HOST", "超时", "HTTP 500" and the like; empty when the transfer gave
// a page (a body cut at the size cap and a stopped transfer count as given).
std::string fetchFailure(const TransferResult& result, const HttpTarget& where);

// Whether a failure as fetchFailure words it says that the host is gone or
// broken (no such name, no connection, time-out, no answer, HTTP 5xx), so the
// same page may be had from another host of the source.
bool anotherHostMayAnswer(std::string_view failure);

}  // namespace orvanix
