#pragma once

#include <optional>
#include <string>

#include "downloads/downloader.h"
#include "web/curl_transfer.h"

namespace orvanix {

// Transmission's RPC: JSON posted to /transmission/rpc, with the session id its
// first answer (409) gives sent back on every request after.
class TransmissionClient final : public Downloader {
public:
    TransmissionClient(DownloaderSettings settings, TransferSettings bounds);
    SendResult add(const TorrentItem& item, const StopToken* stop) override;

private:
    TransferResult call(const std::string& body, const StopToken* stop);

    DownloaderSettings settings_;
    TransferSettings bounds_;
    std::optional<HttpTarget> where_;
    std::string sessionId_;
};

}  // namespace orvanix
