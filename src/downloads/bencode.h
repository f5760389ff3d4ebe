#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvanix {

// The largest torrent file the program takes: metainfo of even huge torrents is a
// few MiB, so anything beyond this is not a torrent it should hand on.
inline constexpr std::size_t kMaxTorrentBytes = std::size_t{10} << 20;

// Where the bencoded value starting at `at` ends (one past its last byte); nullopt
// when the bytes there are not one well-formed value. Nesting is bounded, so
// hostile input cannot exhaust the stack.
std::optional<std::size_t> bencodeValueEnd(std::string_view bytes, std::size_t at = 0);

// What a fetched body turned out to be.
struct TorrentCheck {
    std::string infoHash;  // 40 lower-case hex digits; empty when not a torrent
    std::string reason;    // why it is not one (UTF-8); empty when it is

    bool ok() const { return reason.empty(); }
};

// Whether the bytes are a torrent file: at most kMaxTorrentBytes, one bencoded
// dictionary and nothing after it, holding an "info" dictionary, whose SHA-1 is
// the info-hash.
TorrentCheck checkTorrent(std::string_view bytes);

}  // namespace orvanix
