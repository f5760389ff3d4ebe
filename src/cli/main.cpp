// orvanix-cli: the searches of the Orvanix window, run from a terminal.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "base/file_locations.h"
#include "base/heap_tuning.h"
#include "base/process_state.h"
#include "cli/search_command.h"
#include "cli/send_command.h"
#include "cli/sources_command.h"
#include "search/search_tabs.h"
#include "web/endpoints.h"

namespace {

// One block for each search tab that has an engine, then the sources and send subcommands, then
// each endpoint key with its default host.
void printUsage(std::ostream& out) {
    out << "usage: orvanix-cli SUBCOMMAND ...\n";
    for (const orvanix::SearchTabInfo& tab : orvanix::searchTabs()) {
        if (tab.makeEngine) out << orvanix::searchCommandUsage(tab);
    }
    out << orvanix::sourcesCommandUsage();
    out << orvanix::sendCommandUsage();
    out << "  orvanix-cli SUBCOMMAND --help   that subcommand's options\n"
           "  orvanix-cli --version\n"
           "Rows go to standard output as UTF-8: a caption line, then one line per row,\n"
           "cells separated by tabs (tab, CR, LF and backslash written as \\t, \\r, \\n, \\\\),\n"
           "or with --format json one JSON object per row. Status texts go to standard\n"
           "error, then one line per host saying how its pages went. Hosts come from the\n"
           "[endpoints] section of the INI file named by ORVANIX_ENDPOINTS, or else of the\n"
           "endpoints.ini beside the program and then of the user's own endpoints.ini\n"
           "(~/.config/orvanix when the program's folder is read-only); its keys and\n"
           "their defaults:\n";
    // A default-constructed Endpoints gives each key's default. The loop casts each index below
    // endpointCount to Endpoint, so the enum's values must run from 0 with no gaps.
    const orvanix::Endpoints defaults;
    for (std::size_t i = 0; i < orvanix::endpointCount; ++i) {
        const auto endpoint = static_cast<orvanix::Endpoint>(i);
        out << "  " << orvanix::endpointKey(endpoint) << "=" << defaults.host(endpoint) << "\n";
    }
}

bool isHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace orvanix;
    keepPageMemory();
    // From here on, output goes only through the C++ streams; mixing in stdio output could come
    // out of order.
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    // With no arguments, usage goes to standard error and the exit status is 2; with --help or -h
    // it goes to standard output and the status is 0.
    if (args.empty() || isHelp(args[0])) {
        printUsage(args.empty() ? std::cerr : std::cout);
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--version") {
        std::cout << "orvanix-cli " << ORVANIX_VERSION << "\n";
        return 0;
    }

    // The site table and the ticks are found where the window finds them. The
    // window runs in its own folder; the companion goes back to the folder it was
    // started in, so that every path on its command line (and in ORVANIX_ENDPOINTS
    // or ORVANIX_SOURCES) is read as the user typed it.
    std::error_code noFolder;
    // The folder is recorded before startup moves the process to the program's folder. If it
    // cannot be read, noFolder is set and the folder is not restored.
    const std::filesystem::path startFolder = std::filesystem::current_path(noFolder);
    ProcessState& state = processState();
    platformStartup(state);
    settleFileLocations(state.runDirectory);
    // The database folder is taken only after the file locations are settled from the run
    // directory.
    state.dbDirectory = fileLocations().dbFolder();
    if (!noFolder) std::filesystem::current_path(startFolder, noFolder);

    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "sources") {
        // Help is given only when it is the sole word after the subcommand; "sources x --help"
        // goes to the command itself.
        if (rest.size() == 1 && isHelp(rest[0])) {
            std::cout << "usage:\n" << sourcesCommandUsage();
            return 0;
        }
        return runSourcesCommand(rest, std::cout, std::cerr);
    }
    if (args[0] == "send") {
        if (rest.size() == 1 && isHelp(rest[0])) {
            std::cout << "usage:\n" << sendCommandUsage();
            return 0;
        }
        return runSendCommand(rest, std::cin, std::cout, std::cerr);
    }
    // "sources" and "send" are checked first, so a tab with either name is never reached. A tab
    // without an engine never matches and ends as an unknown subcommand.
    for (const SearchTabInfo& tab : searchTabs()) {
        if (args[0] != tab.command || !tab.makeEngine) continue;
        if (rest.size() == 1 && isHelp(rest[0])) {
            std::cout << "usage:\n" << searchCommandUsage(tab);
            return 0;
        }
        return runSearchCommand(tab, rest, std::cout, std::cerr);
    }
    // An unknown subcommand gets the same exit status, 2, as a call with no arguments.
    std::cerr << "orvanix-cli: unknown subcommand \"" << args[0] << "\"\n";
    printUsage(std::cerr);
    return 2;
}
