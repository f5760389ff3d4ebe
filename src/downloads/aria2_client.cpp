/*
 * Sends a magnet link or a torrent file to aria2 over JSON-RPC. When the item's info-hash is
 * known, it first asks tellActive and then tellWaiting whether that hash is already present. Each
 * call goes through rpc, which builds the JSON-RPC envelope, posts it through rpcCall with the
 * client's transfer bounds, and folds transport errors, malformed answers and JSON-RPC error
 * objects into one failure string. The daemon address is resolved once in the constructor, and add
 * fails at once if that produced nothing.
 */
#include "downloads/aria2_client.h"

#include <nlohmann/json.hpp>

#include "downloads/base64.h"
#include "downloads/rpc_call.h"

namespace orvanix {

namespace {

using nlohmann::json;

// The outcome of one call; result holds the answer's result member only when failure is empty.
struct Reply {
    json result;
    std::string failure;  // empty when a result came
};

Reply rpc(const HttpTarget& where, const TransferSettings& bounds, std::string_view method,
          json params, const StopToken* stop) {
    const json request{
        {"jsonrpc", "2.0"}, {"id", "orvanix"}, {"method", method}, {"params", params}};
    // The replace error handler substitutes invalid UTF-8 in links or names instead of throwing,
    // so such a byte does not abort the send.
    const std::string body = request.dump(-1, ' ', false, json::error_handler_t::replace);
    RpcRequest call{.where = where, .body = body, .form = nullptr, .headers = {}};
    call.headers.push_back("Content-Type: application/json");
    const TransferResult result = rpcCall(call, stop, bounds);
    if (std::string failure = callFailure(result, where); !failure.empty()) return {{}, failure};
    // Parsing with exceptions off turns a non-JSON body into a discarded value, which the
    // is_object check on the next line rejects.
    const json answer = json::parse(result.body, nullptr, false);
    if (!answer.is_object()) return {{}, unexpectedAnswer(result)};
    // An error member takes precedence over result. Its message is used when present; otherwise
    // the whole error value is dumped into the reason.
    if (const auto error = answer.find("error"); error != answer.end()) {
        const std::string message =
            error->is_object() ? error->value("message", std::string()) : std::string();
        // A wrong secret is HTTP 400 with "Unauthorized".
        if (message == "Unauthorized") return {{}, "登录失败"};
        return {{}, "aria2：" + (message.empty() ? error->dump() : message)};
    }
    if (!answer.contains("result")) return {{}, unexpectedAnswer(result)};
    return {answer["result"], {}};
}

// Whether a tellActive or tellWaiting list holds the hash.
bool listHolds(const json& list, const std::string& infoHash) {
    // A result that is not an array counts as not holding the hash rather than as a failure.
    if (!list.is_array()) return false;
    for (const json& download : list) {
        if (download.is_object() && download.value("infoHash", std::string()) == infoHash)
            return true;
    }
    return false;
}

}  // namespace

Aria2Client::Aria2Client(DownloaderSettings settings, TransferSettings bounds)
    : settings_(std::move(settings)), bounds_(std::move(bounds)) {
    // where_ stays empty when daemonAddress yields nothing for the URL; add checks it before any
    // call.
    where_ = daemonAddress(settings_.url, "/jsonrpc");
}

SendResult Aria2Client::add(const TorrentItem& item, const StopToken* stop) {
    if (!where_) return {SendOutcome::failed, "下载器地址无效"};
    const std::string token = "token:" + settings_.password;
    if (!item.infoHash.empty()) {
        // Only the infoHash field is requested, which keeps the returned lists small.
        const json keys = json::array({"infoHash"});
        const Reply active =
            rpc(*where_, bounds_, "aria2.tellActive", json::array({token, keys}), stop);
        if (!active.failure.empty()) return {SendOutcome::failed, active.failure};
        if (listHolds(active.result, item.infoHash))
            return {SendOutcome::duplicate, "已在下载列表中"};
        // Every waiting and paused download, however many.
        const Reply waiting =
            rpc(*where_, bounds_, "aria2.tellWaiting", json::array({token, 0, 100000, keys}), stop);
        if (!waiting.failure.empty()) return {SendOutcome::failed, waiting.failure};
        if (listHolds(waiting.result, item.infoHash))
            return {SendOutcome::duplicate, "已在下载列表中"};
    }
    json options = json::object();
    if (!settings_.savePath.empty()) options["dir"] = settings_.savePath;
    if (settings_.paused) options["pause"] = "true";
    // A magnet goes to addUri as a one-element URI list. Torrent bytes go to addTorrent
    // base64-encoded, with an empty URI list before the options.
    const Reply added =
        item.metainfo.empty()
            ? rpc(*where_, bounds_, "aria2.addUri",
                  json::array({token, json::array({item.magnet}), options}), stop)
            : rpc(*where_, bounds_, "aria2.addTorrent",
                  json::array({token, base64(item.metainfo), json::array(), options}), stop);
    if (!added.failure.empty()) return {SendOutcome::failed, added.failure};
    // A successful add answers with a string (the new download's GID); any other shape counts as
    // unrecognised.
    if (!added.result.is_string()) return {SendOutcome::failed, "aria2 的应答无法识别"};
    return {SendOutcome::sent, {}};
}

}  // namespace orvanix
