/*
 * Sends torrents to Transmission's JSON RPC: add builds a torrent-add request, call posts it with
 * the session id and Basic auth, and add maps the status and the JSON "result" to sent, duplicate
 * or failed. sessionId_ is kept between calls, so only the first request of a session, or the
 * first after a daemon restart, costs an extra 409 round.
 */
#include "downloads/transmission_client.h"

#include <nlohmann/json.hpp>

#include "downloads/base64.h"
#include "downloads/rpc_call.h"

namespace orvanix {

TransmissionClient::TransmissionClient(DownloaderSettings settings, TransferSettings bounds)
    : settings_(std::move(settings)), bounds_(std::move(bounds)) {
    // "/transmission/rpc" is appended when the url has no path of its own; nullopt here makes add
    // fail before call dereferences where_.
    where_ = daemonAddress(settings_.url, "/transmission/rpc");
}

TransferResult TransmissionClient::call(const std::string& body, const StopToken* stop) {
    TransferResult result;
    // The first answer of a session is 409 with the id to send; a daemon that
    // restarted answers 409 again, so one more round is allowed each time.
    for (int round = 0; round < 2; ++round) {
        RpcRequest request{.where = *where_, .body = body, .form = nullptr, .headers = {}};
        request.headers.push_back("Content-Type: application/json");
        if (!sessionId_.empty()) {
            request.headers.push_back("X-Transmission-Session-Id: " + sessionId_);
        }
        if (!settings_.username.empty()) {
            request.headers.push_back("Authorization: Basic " +
                                      base64(settings_.username + ":" + settings_.password));
        }
        result = rpcCall(request, stop, bounds_);
        if (result.status != 409) break;
        const auto id = headerValue(result.headerBlock, "X-Transmission-Session-Id");
        // A 409 without a usable id ends the loop and is returned.
        if (!id || id->empty()) break;
        sessionId_ = headerSafe(*id);
    }
    return result;
}

SendResult TransmissionClient::add(const TorrentItem& item, const StopToken* stop) {
    if (!where_) return {SendOutcome::failed, "下载器地址无效"};
    nlohmann::json arguments;
    // A magnet link goes as filename; torrent bytes go base64-encoded as metainfo.
    if (item.metainfo.empty()) {
        arguments["filename"] = item.magnet;
    } else {
        arguments["metainfo"] = base64(item.metainfo);
    }
    if (!settings_.savePath.empty()) arguments["download-dir"] = settings_.savePath;
    if (!settings_.category.empty())
        arguments["labels"] = nlohmann::json::array({settings_.category});
    arguments["paused"] = settings_.paused;
    const nlohmann::json request{{"method", "torrent-add"}, {"arguments", arguments}};
    // Invalid UTF-8 in a link is replaced, not thrown about.
    const std::string body = request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    const TransferResult result = call(body, stop);
    if (std::string failure = callFailure(result, *where_); !failure.empty()) {
        return {SendOutcome::failed, failure};
    }
    if (result.status == 401) return {SendOutcome::failed, "登录失败"};
    if (result.status == 403)
        return {SendOutcome::failed, "Transmission 不接受本机地址（rpc-whitelist）"};
    const auto answer = nlohmann::json::parse(result.body, nullptr, false);
    // Parsing with exceptions off gives a discarded value on bad JSON, which fails the object
    // test.
    if (result.status != 200 || !answer.is_object() || !answer.contains("result") ||
        !answer["result"].is_string()) {
        return {SendOutcome::failed, unexpectedAnswer(result)};
    }
    const std::string said = answer["result"].get<std::string>();
    if (said != "success") return {SendOutcome::failed, "Transmission：" + said};
    // A missing arguments member yields an empty object, so neither key is found and the answer
    // counts as unexpected.
    const auto& args = answer.value("arguments", nlohmann::json::object());
    // torrent-duplicate is tested before torrent-added.
    if (args.contains("torrent-duplicate")) return {SendOutcome::duplicate, "已在下载列表中"};
    if (args.contains("torrent-added")) return {SendOutcome::sent, {}};
    return {SendOutcome::failed, unexpectedAnswer(result)};
}

}  // namespace orvanix
