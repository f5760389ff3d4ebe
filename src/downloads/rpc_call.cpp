/*
 * Helpers every download client shares: shaping the daemon address from the user's url, stripping
 * header text, one libcurl transfer with the common headers and redirects off, and turning a
 * transfer result into the message the user sees.
 */
#include "downloads/rpc_call.h"

#include "web/curl_handles.h"

namespace orvanix {

std::optional<HttpTarget> daemonAddress(std::string_view url, std::string_view rpcPath) {
    auto where = splitHttpUrl(url);
    if (!where) return std::nullopt;
    std::string path = where->target;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (!rpcPath.empty() && !path.ends_with(rpcPath)) {
        path = (path == "/" ? std::string() : path) + std::string(rpcPath);
    }
    where->target = path;
    return where;
}

HttpTarget withTarget(HttpTarget where, std::string target) {
    where.target = std::move(target);
    return where;
}

std::string headerSafe(std::string_view text) {
    std::string safe;
    for (const char c : text) {
        // Only bytes below 0x20 and DEL are dropped; bytes from 0x80 up stay, so UTF-8 text
        // survives.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) safe.push_back(c);
    }
    return safe;
}

TransferResult rpcCall(const RpcRequest& request, const StopToken* stop,
                       const TransferSettings& bounds) {
    CurlHeaderList headers;
    // headers owns the list whose pointer goes into transfer, and it lives until performTransfer
    // returns.
    for (const std::string& line : request.headers) headers.append(line);
    // libcurl would otherwise wait a second for "100 Continue" before a larger body.
    headers.append("Expect:");
    TransferRequest transfer;
    transfer.where = request.where;
    transfer.method = request.method;
    transfer.body = request.body;
    transfer.form = request.form;
    transfer.userAgent = "Orvanix";
    transfer.headers = headers.get();
    // A daemon that answers its bare address with a redirect (Transmission's 301
    // to its web page) must not turn the POST into a GET elsewhere.
    transfer.followRedirects = false;
    return performTransfer(transfer, stop, bounds);
}

std::string callFailure(const TransferResult& result, const HttpTarget& where) {
    // A stop is reported ahead of whatever curl code it left behind.
    if (result.stopped) return "已停止";
    const std::string address = where.host + ":" + std::to_string(where.port);
    switch (result.code) {
        case CURLE_OK:
            return {};
        case CURLE_COULDNT_RESOLVE_HOST:
            return "无法解析主机 " + where.host;
        case CURLE_OPERATION_TIMEDOUT:
            return "超时：" + address + " 没有应答";
        case CURLE_WRITE_ERROR:
            return "应答过长";
        case CURLE_GOT_NOTHING:
            return address + " 没有应答";
        default:
            // connected tells a connection that broke from one that was never made.
            return result.connected ? "与 " + address + " 的连接中断" : "无法连接 " + address;
    }
}

std::string unexpectedAnswer(const TransferResult& result) {
    std::string words;
    // Eighty bytes may end inside a multi-byte character, hence the trimming below.
    for (const char c : result.body.substr(0, 80)) {
        words.push_back(c == '\r' || c == '\n' || c == '\t' ? ' ' : c);
    }
    // Do not end inside a UTF-8 sequence.
    while (!words.empty() && (static_cast<unsigned char>(words.back()) & 0xC0) == 0x80)
        words.pop_back();
    // After the continuation bytes are gone, a trailing lead byte goes too; "ab" then E4 B8 is cut
    // back to "ab".
    if (!words.empty() && static_cast<unsigned char>(words.back()) >= 0xC0) words.pop_back();
    std::string text = "下载器的应答无法识别（HTTP " + std::to_string(result.status) + "）";
    if (!words.empty()) text += "：" + words;
    return text;
}

}  // namespace orvanix
