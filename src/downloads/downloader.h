#pragma once

#include <memory>
#include <string>

#include "downloads/downloader_settings.h"
#include "web/curl_transfer_settings.h"
#include "web/stop_token.h"

namespace orvanix {

// One thing to hand to a client: a magnet link, or a torrent file's bytes.
struct TorrentItem {
    std::string magnet;    // set for a magnet link
    std::string metainfo;  // set for a torrent file
    std::string infoHash;  // 40 lower-case hex digits, or empty when unknown
};

enum class SendOutcome { sent, duplicate, failed };

struct SendResult {
    SendOutcome outcome = SendOutcome::failed;
    std::string reason;  // UTF-8, for duplicate and failed: "登录失败", "已在下载列表中", …

    bool sent() const { return outcome == SendOutcome::sent; }
};

// A torrent client reached through its own API. One object serves the items of one
// send after another, keeping its login (cookie, session id) between them; it is
// used by one thread at a time.
class Downloader {
public:
    virtual ~Downloader() = default;
    virtual SendResult add(const TorrentItem& item, const StopToken* stop) = 0;
};

// The client the settings name; transfers keep to `bounds` (time-outs, body cap).
std::unique_ptr<Downloader> makeDownloader(const DownloaderSettings& settings,
                                           const TransferSettings& bounds = {});

// The bounds a send uses: the program's usual set-up time-out, but a client that
// says nothing for 30 seconds counts as gone, and its answers are small.
TransferSettings downloaderTransferSettings();

}  // namespace orvanix
