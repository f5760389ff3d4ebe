#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace orvanix {

// `orvanix-cli send LINK...` or `orvanix-cli send -` (links one a line from `in`):
// hands each magnet link or torrent file address to the [downloader] of the
// endpoints files and prints "LINK<TAB>已发送" or the reason, a line each. Returns
// 0 when every link went, 1 when any did not, 2 for a wrong command line or no
// downloader.
int runSendCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);

// The usage lines of the send subcommand.
std::string sendCommandUsage();

}  // namespace orvanix
