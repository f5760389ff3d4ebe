#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvanix {

// The SHA-1 of the bytes as 40 lower-case hex digits.
std::string sha1Hex(std::string_view bytes);

// The BitTorrent v1 info-hash a magnet link names ("xt=urn:btih:" with 40 hex
// digits or 32 base32 letters), as 40 lower-case hex digits; nullopt when it
// names none.
std::optional<std::string> magnetInfoHash(std::string_view link);

}  // namespace orvanix
