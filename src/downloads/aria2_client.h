#pragma once

#include <optional>
#include <string>

#include "downloads/downloader.h"
#include "web/curl_transfer.h"

namespace orvanix {

// aria2's JSON-RPC: posted to /jsonrpc, the secret as the first parameter
// ("token:SECRET") of every call. aria2 takes a torrent it already has as a new
// download, so the hash is looked up among its downloads first.
class Aria2Client final : public Downloader {
public:
    Aria2Client(DownloaderSettings settings, TransferSettings bounds);
    SendResult add(const TorrentItem& item, const StopToken* stop) override;

private:
    DownloaderSettings settings_;
    TransferSettings bounds_;
    std::optional<HttpTarget> where_;
};

}  // namespace orvanix
