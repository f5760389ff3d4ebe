/*
 * Sends torrents to qBittorrent's Web API v2 by logging in once for an SID cookie, then posting
 * each torrent as a multipart form that carries that cookie and a Referer header. add drives the
 * flow: it logs in when no cookie is held, posts, and on a 403 clears the cookie, logs in and
 * posts once more. When the daemon answers "Fails." or 415, add asks torrents/info whether the
 * hash is listed, to tell a duplicate from a refusal. A refused login is kept in loginRefused_ and
 * returned on every later call without another request.
 */
#include "downloads/qbittorrent_client.h"

#include <nlohmann/json.hpp>

#include "downloads/rpc_call.h"
#include "web/curl_mime_form.h"
#include "web/url_coding.h"

namespace orvanix {

namespace {

// The SID cookie of a login's reply, as "SID=value"; empty when none came.
std::string sessionCookie(std::string_view headerBlock) {
    // Each turn steps past a newline and takes the line up to its CR, so the status line before
    // the first newline is never examined; when no CR follows, substr clamps the line to the end
    // of the block.
    std::size_t at = 0;
    while ((at = headerBlock.find('\n', at)) != std::string_view::npos) {
        ++at;
        const std::string_view line = headerBlock.substr(at, headerBlock.find('\r', at) - at);
        constexpr std::string_view kName = "set-cookie:";
        // A line no longer than the name holds no value to read.
        if (line.size() <= kName.size()) continue;
        std::string name(line.substr(0, kName.size()));
        // Header names are compared lowercased, so "Set-Cookie:" and "SET-COOKIE:" both match.
        for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (name != kName) continue;
        std::string_view value = line.substr(kName.size());
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        if (!value.starts_with("SID=")) continue;
        // The value is cut at the first ';', so "SID=abc; HttpOnly; path=/" gives "SID=abc".
        return headerSafe(value.substr(0, value.find(';')));
    }
    return {};
}

bool saysOk(const TransferResult& result) {
    return result.status == 200 && result.body.starts_with("Ok.");
}

bool saysFails(const TransferResult& result) {
    return result.status == 200 && result.body.starts_with("Fails.");
}

}  // namespace

QbittorrentClient::QbittorrentClient(DownloaderSettings settings, TransferSettings bounds)
    : settings_(std::move(settings)), bounds_(std::move(bounds)) {
    // An empty rpcPath leaves the user's path as it is, apart from trailing slashes; base_ is
    // nullopt for an unusable url, which add checks before api() or headers() dereference it.
    base_ = daemonAddress(settings_.url, "");
}

HttpTarget QbittorrentClient::api(std::string_view path) const {
    // A bare "/" root is dropped so paths never start with "//"; a target "/qbt" and the path
    // "/api/v2/auth/login" give "/qbt/api/v2/auth/login".
    const std::string root = base_->target == "/" ? std::string() : base_->target;
    return withTarget(*base_, root + std::string(path));
}

std::vector<std::string> QbittorrentClient::headers() const {
    // The Web UI's CSRF check wants the request to come from its own pages.
    std::vector<std::string> lines{"Referer: " +
                                   headerSafe(withTarget(*base_, base_->target).absoluteUrl())};
    // Before the first login only the Referer is sent.
    if (!cookie_.empty()) lines.push_back("Cookie: " + cookie_);
    return lines;
}

std::string QbittorrentClient::logIn(const StopToken* stop) {
    // A stored refusal is returned at once, with no request made.
    if (!loginRefused_.empty()) return loginRefused_;
    // Every byte of the values percent-encoded: nothing in them can end a field.
    const std::string body = "username=" + urlEncoding(settings_.username, TextEncoding::utf8) +
                             "&password=" + urlEncoding(settings_.password, TextEncoding::utf8);
    RpcRequest request{
        .where = api("/api/v2/auth/login"), .body = body, .form = nullptr, .headers = headers()};
    request.headers.push_back("Content-Type: application/x-www-form-urlencoded");
    const TransferResult result = rpcCall(request, stop, bounds_);
    // Transport failures are not stored, so the next add tries to log in again.
    if (std::string failure = callFailure(result, request.where); !failure.empty()) return failure;
    // An "Ok." without an SID cookie is neither "Fails." nor a 403, so it ends in
    // unexpectedAnswer.
    if (saysOk(result)) {
        cookie_ = sessionCookie(result.headerBlock);
        if (!cookie_.empty()) return {};
    }
    // A refused login is never repeated: five in a row ban this address for an hour.
    if (saysFails(result)) {
        loginRefused_ = "登录失败";
    } else if (result.status == 403) {
        loginRefused_ = "登录失败：qBittorrent 暂时封禁了本机地址";
    } else {
        // Other answers are not remembered either, so a later add logs in again.
        return unexpectedAnswer(result);
    }
    return loginRefused_;
}

TransferResult QbittorrentClient::postTorrent(const TorrentItem& item, const StopToken* stop) {
    CurlMimeForm form;
    // Empty metainfo means a magnet link, sent as the urls field; otherwise the torrent bytes go
    // up as a file named after the info hash.
    if (item.metainfo.empty()) {
        form.addField("urls", item.magnet);
    } else {
        form.addFile("torrents", item.infoHash + ".torrent", "application/x-bittorrent",
                     item.metainfo);
    }
    if (!settings_.savePath.empty()) form.addField("savepath", settings_.savePath);
    if (!settings_.category.empty()) form.addField("category", settings_.category);
    // qBittorrent 5 calls "paused" "stopped"; each version ignores the other's word.
    const char* paused = settings_.paused ? "true" : "false";
    form.addField("paused", paused);
    form.addField("stopped", paused);
    // form is a local, so the curl_mime it hands out stays valid through the rpcCall below.
    const RpcRequest request{.where = api("/api/v2/torrents/add"),
                             .body = {},
                             .form = form.form(),
                             .headers = headers()};
    return rpcCall(request, stop, bounds_);
}

std::optional<bool> QbittorrentClient::knows(const std::string& infoHash, const StopToken* stop) {
    // An empty hash, as for a magnet link whose hash was not read, cannot be looked up.
    if (infoHash.empty()) return std::nullopt;
    const RpcRequest request{.method = HttpMethod::get,
                             .where = api("/api/v2/torrents/info?hashes=" + infoHash),
                             .body = {},
                             .form = nullptr,
                             .headers = headers()};
    const TransferResult result = rpcCall(request, stop, bounds_);
    if (result.status != 200) return std::nullopt;
    // Parsing with exceptions off gives a discarded value on bad JSON, which fails the array test.
    const auto list = nlohmann::json::parse(result.body, nullptr, false);
    if (!list.is_array()) return std::nullopt;
    // A non-empty array means the daemon lists that hash.
    return !list.empty();
}

SendResult QbittorrentClient::add(const TorrentItem& item, const StopToken* stop) {
    if (!base_) return {SendOutcome::failed, "下载器地址无效"};
    if (cookie_.empty()) {
        if (std::string failure = logIn(stop); !failure.empty())
            return {SendOutcome::failed, failure};
    }
    TransferResult result = postTorrent(item, stop);
    // A 403 from the post means the cookie no longer counts, since a refused login never reaches
    // this point.
    if (result.status == 403) {
        // The session lapsed (the daemon restarted, or its time-out passed): once more.
        cookie_.clear();
        if (std::string failure = logIn(stop); !failure.empty())
            return {SendOutcome::failed, failure};
        result = postTorrent(item, stop);
    }
    // api("") only supplies the host and port that the failure text names.
    if (std::string failure = callFailure(result, api("")); !failure.empty()) {
        return {SendOutcome::failed, failure};
    }
    if (saysOk(result)) return {SendOutcome::sent, {}};
    if (saysFails(result) || result.status == 415) {
        // It answers the same to a torrent it already has and to one it cannot use.
        if (knows(item.infoHash, stop) == true) return {SendOutcome::duplicate, "已在下载列表中"};
        return {SendOutcome::failed, "qBittorrent 未能添加这个种子"};
    }
    return {SendOutcome::failed, unexpectedAnswer(result)};
}

}  // namespace orvanix
