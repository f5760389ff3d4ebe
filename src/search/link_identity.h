#pragma once

#include <string>
#include <string_view>

namespace orvanix {

// What a link points at, for telling repeats apart ("合并重复", --unique): two
// links with the same identity lead to the same thing.
// - A magnet link is its info hash, whatever its display name and trackers: 40
//   hex digits or 32 base-32 letters (either case) give the same identity when
//   they are the same 20 bytes ("btih:" and lower-case hex).
// - A Baidu netdisk share is its share id, whichever of its addresses
//   ("https://pan.baidu.com/s/1abc", "https://pan.baidu.com/share/init?surl=abc")
//   and with or without "?pwd=" ("baidu:abc").
// - Any other link is itself.
// Links are UTF-8 (or ASCII, as such links are).
std::string linkIdentity(std::string_view link);

}  // namespace orvanix
