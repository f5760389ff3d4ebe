#pragma once

// What every client needs to talk HTTP to its daemon: the daemon's address, one
// POST or GET with extra headers, and the reason a call failed in the words the
// window shows.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "web/curl_transfer.h"

namespace orvanix {

// The daemon's address from the user's url, with `rpcPath` ("/transmission/rpc",
// "/jsonrpc") put in place when the url has no path of its own, and `rpcPath`
// left out when it already ends with it. nullopt for an unusable url.
std::optional<HttpTarget> daemonAddress(std::string_view url, std::string_view rpcPath);

// The same address with another target (path and query).
HttpTarget withTarget(HttpTarget where, std::string target);

// Text fit for one header line: CR, LF and other control bytes removed.
std::string headerSafe(std::string_view text);

struct RpcRequest {
    HttpMethod method = HttpMethod::post;
    HttpTarget where;
    std::string_view body;
    curl_mime* form = nullptr;
    std::vector<std::string> headers;  // "Name: value" lines, already headerSafe
};

TransferResult rpcCall(const RpcRequest& request, const StopToken* stop,
                       const TransferSettings& bounds);

// Why a call gave no usable answer, or empty when it gave one (any status):
// "无法连接 HOST:PORT", "超时", "已停止", "无法解析主机 HOST", "连接中断".
std::string callFailure(const TransferResult& result, const HttpTarget& where);

// "HTTP 500" and the first words of a body that is not what was expected, so a
// user sees what the daemon said (cut, one line).
std::string unexpectedAnswer(const TransferResult& result);

}  // namespace orvanix
