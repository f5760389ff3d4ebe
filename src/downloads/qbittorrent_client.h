#pragma once

#include <optional>
#include <string>

#include "downloads/downloader.h"
#include "web/curl_transfer.h"

namespace orvanix {

// qBittorrent's Web API v2: a login that gives an SID cookie, then
// /api/v2/torrents/add as multipart/form-data.
class QbittorrentClient final : public Downloader {
public:
    QbittorrentClient(DownloaderSettings settings, TransferSettings bounds);
    SendResult add(const TorrentItem& item, const StopToken* stop) override;

private:
    // Empty when logged in; else why not.
    std::string logIn(const StopToken* stop);
    TransferResult postTorrent(const TorrentItem& item, const StopToken* stop);
    // Whether the daemon lists the torrent already; nullopt when it cannot say.
    std::optional<bool> knows(const std::string& infoHash, const StopToken* stop);
    HttpTarget api(std::string_view path) const;
    std::vector<std::string> headers() const;

    DownloaderSettings settings_;
    TransferSettings bounds_;
    std::optional<HttpTarget> base_;
    std::string cookie_;        // "SID=..." once logged in
    std::string loginRefused_;  // set once a login failed: never try again
};

}  // namespace orvanix
