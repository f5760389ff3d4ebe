#pragma once

#include <string>
#include <string_view>

#include "downloads/downloader.h"
#include "web/curl_transfer_settings.h"
#include "web/stop_token.h"

namespace orvanix {

// What a row's link turned out to be, ready for a client: a magnet link, or a
// torrent file fetched from an http(s) address and checked.
struct PreparedLink {
    TorrentItem item;
    std::string failure;  // why there is nothing to send (UTF-8); empty when there is

    bool ok() const { return failure.empty(); }
};

inline constexpr std::string_view kNotTorrentLinkText = "不是磁力或种子链接";

// A magnet link as it is (its hash read when it names one); an http(s) address
// fetched (redirects followed, a redirect to a magnet link taken as that link) and
// kept when the body is a torrent of at most 10 MiB; anything else is refused
// without a request.
PreparedLink prepareLink(std::string_view link, const StopToken* stop, TransferSettings bounds);

// Whether a link is one the program would hand on: magnet, http or https.
bool isSendableLink(std::string_view link);

}  // namespace orvanix
