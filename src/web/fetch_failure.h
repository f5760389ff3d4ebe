#pragma once

#include <string>

#include "web/curl_transfer.h"

namespace orvanix {

// Why a page could not be had, in words a user reads (UTF-8): "无法解析主机 HOST",
// "无法连接 HOST", "超时", "HTTP 500" and the like; empty when the transfer gave
// a page (a body cut at the size cap and a stopped transfer count as given).
std::string fetchFailure(const TransferResult& result, const HttpTarget& where);

}  // namespace orvanix
