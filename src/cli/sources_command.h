#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace orvanix {

// `orvanix-cli sources [check FILE... | try FILE --page SAVED.html ...]`: the tools
// for people who write source definitions. Returns the exit status: 0 when all is
// well, 1 when a definition has a problem, 2 for a wrong command line.
int runSourcesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The usage lines of the sources subcommand.
std::string sourcesCommandUsage();

}  // namespace orvanix
