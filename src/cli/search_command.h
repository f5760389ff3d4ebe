#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace orvanix {

struct SearchTabInfo;

// `orvanix-cli COMMAND KEYWORD [--count N] [--mode WORD] [--site NAME=ADDRESS]...`:
// the search of one of the window's tabs, run on this thread, with the options the
// tab's controls give (a mode only where the tab has a mode combo, sites only where
// it has a site list). Rows go to `out` (a caption line, then one line per row),
// status texts to `err`. Returns the exit status: 0 when the search ended, 2 for a
// wrong command line.
int runSearchCommand(const SearchTabInfo& tab, const std::vector<std::string>& args,
                     std::ostream& out, std::ostream& err);

// The usage lines of a tab's subcommand.
std::string searchCommandUsage(const SearchTabInfo& tab);

}  // namespace orvanix
