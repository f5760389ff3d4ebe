/*
 * Words transfer results for the user and sorts those words into failures that another host might
 * avoid. anotherHostMayAnswer recognizes fetchFailure's wording only by how it starts.
 */
#include "web/fetch_failure.h"

namespace orvanix {

bool anotherHostMayAnswer(std::string_view failure) {
    constexpr std::string_view kGone[] = {"无法解析主机", "无法连接", "超时", "服务器没有应答",
                                          "HTTP 5"};
    // Matching is by prefix, so "HTTP 5" catches every 5xx status and the host name after a
    // message does not matter; these strings must stay in step with fetchFailure's.
    for (const std::string_view start : kGone) {
        if (failure.starts_with(start)) return true;
    }
    return false;
}

std::string fetchFailure(const TransferResult& result, const HttpTarget& where) {
    if (result.stopped) return {};
    switch (result.code) {
        case CURLE_OK:
        case CURLE_WRITE_ERROR:  // the body reached its size cap
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
            return "无法解析主机 " + where.host;
        case CURLE_COULDNT_RESOLVE_PROXY:
            return "无法解析代理";
        case CURLE_COULDNT_CONNECT:
            return "无法连接 " + where.host;
        case CURLE_OPERATION_TIMEDOUT:
            return "超时";
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
            return "安全连接失败";
        case CURLE_GOT_NOTHING:
            return "服务器没有应答";
        default:
            return result.connected ? "传输中断" : "无法连接 " + where.host;
    }
    if (result.status >= 400) return "HTTP " + std::to_string(result.status);
    return {};
}

}  // namespace orvanix
