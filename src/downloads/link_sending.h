#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "downloads/downloader.h"
#include "downloads/downloader_settings.h"

namespace orvanix {

// One link's fate.
struct LinkOutcome {
    std::string link;
    SendResult result;
};

// Sends links one after another to one client, logging in once for all of them.
// The window's worker and the companion both use it.
class LinkSender {
public:
    LinkSender(const DownloaderSettings& settings, TransferSettings bounds);
    // Prepares (fetches a torrent file) and sends one link. Reasons never hold a
    // remembered secret.
    LinkOutcome send(std::string_view link, const StopToken* stop);

private:
    std::unique_ptr<Downloader> downloader_;
    TransferSettings bounds_;
};

// The status bar's words for a send (UTF-8): "已发送 3 条到 qBittorrent" when all
// went, the reason when none went for one reason, else both counts and the first
// reason.
std::string sendSummary(std::span<const LinkOutcome> outcomes, std::string_view clientName);

// One line per link for the tooltip: "已发送", or the reason, after the link.
std::string sendDetails(std::span<const LinkOutcome> outcomes);

// "已发送" or the reason.
std::string outcomeText(const SendResult& result);

}  // namespace orvanix
