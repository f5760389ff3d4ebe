/*
 * Chooses the client class for the configured kind and supplies the transfer bounds that sends
 * use.
 */
#include "downloads/downloader.h"

#include "downloads/aria2_client.h"
#include "downloads/qbittorrent_client.h"
#include "downloads/transmission_client.h"

namespace orvanix {

std::unique_ptr<Downloader> makeDownloader(const DownloaderSettings& settings,
                                           const TransferSettings& bounds) {
    switch (settings.kind) {
        case DownloaderKind::qbittorrent:
            return std::make_unique<QbittorrentClient>(settings, bounds);
        case DownloaderKind::transmission:
            return std::make_unique<TransmissionClient>(settings, bounds);
        case DownloaderKind::aria2:
            return std::make_unique<Aria2Client>(settings, bounds);
    }
    // Reached only for a kind value outside the three enumerators; the caller then gets nullptr.
    return nullptr;
}

TransferSettings downloaderTransferSettings() {
    TransferSettings bounds;
    // Only these two fields are set; every other field keeps the TransferSettings defaults.
    bounds.idleTimeout = std::chrono::seconds(30);
    // The daemons' answers are a few lines of JSON; a torrent list can be longer.
    bounds.maxBodyBytes = std::size_t{16} << 20;
    return bounds;
}

}  // namespace orvanix
