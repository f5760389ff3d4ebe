#include "downloads/torrent_fetch.h"

#include "downloads/bencode.h"
#include "downloads/info_hash.h"
#include "downloads/rpc_call.h"
#include "web/curl_handles.h"
#include "web/curl_transfer.h"

namespace orvanix {

namespace {

bool startsWithCaseless(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != start[i]) return false;
    }
    return true;
}

PreparedLink magnetItem(std::string_view link) {
    // A link goes into JSON and form fields, never into a header, but a line
    // break in it is never part of a real link either.
    if (link.find_first_of("\r\n") != std::string_view::npos)
        return {{}, std::string(kNotTorrentLinkText)};
    PreparedLink prepared;
    prepared.item.magnet = std::string(link);
    prepared.item.infoHash = magnetInfoHash(link).value_or("");
    return prepared;
}

}  // namespace

bool isSendableLink(std::string_view link) {
    return startsWithCaseless(link, "magnet:?") || startsWithCaseless(link, "http://") ||
           startsWithCaseless(link, "https://");
}

PreparedLink prepareLink(std::string_view link, const StopToken* stop, TransferSettings bounds) {
    if (startsWithCaseless(link, "magnet:?")) return magnetItem(link);
    const auto where = isSendableLink(link) ? splitHttpUrl(link) : std::nullopt;
    if (!where) return {{}, std::string(kNotTorrentLinkText)};

    // One byte over the cap tells a body that is too long from one that just fits.
    bounds.maxBodyBytes = kMaxTorrentBytes + 1;
    TransferRequest request;
    request.where = *where;
    request.userAgent = "Orvanix";
    const TransferResult result = performTransfer(request, stop, bounds);
    if (result.status >= 300 && result.status < 400) {
        // Indexers often answer a download address with a redirect to the magnet link.
        const auto location = headerValue(result.headerBlock, "Location");
        if (location && startsWithCaseless(*location, "magnet:?")) return magnetItem(*location);
    }
    if (result.body.size() > kMaxTorrentBytes) return {{}, "种子文件超过 10 MiB"};
    if (std::string failure = callFailure(result, result.where); !failure.empty()) {
        return {{}, failure};
    }
    if (result.status != 200)
        return {{}, "获取种子文件失败：HTTP " + std::to_string(result.status)};
    const TorrentCheck check = checkTorrent(result.body);
    if (!check.ok()) {
        std::string reason = check.reason;
        if (const auto type = headerValue(result.headerBlock, "Content-Type")) {
            reason += "（" + headerSafe(type->substr(0, 60)) + "）";
        }
        return {{}, reason};
    }
    PreparedLink prepared;
    prepared.item.metainfo = result.body;
    prepared.item.infoHash = check.infoHash;
    return prepared;
}

}  // namespace orvanix
