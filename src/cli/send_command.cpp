#include "cli/send_command.h"

#include "downloads/downloader_settings.h"
#include "downloads/link_sending.h"
#include "search/search_tabs.h"
#include "web/ini_section.h"
#include "web/setting_values.h"

namespace orvanix {

namespace {

// Whether a line is the caption of a tab's link column ("磁链"), the first line
// that `orvanix-cli magnet ... | cut -f5` gives.
bool isLinkCaption(std::string_view line) {
    for (const SearchTabInfo& tab : searchTabs()) {
        if (line == tab.columns[static_cast<std::size_t>(tab.linkColumn)]) return true;
    }
    return false;
}

// The links of the command line, "-" standing for the lines of standard input.
// Blank lines and a caption line are skipped, so that a listing cut to its link
// column goes through as it is.
std::vector<std::string> linksOf(const std::vector<std::string>& args, std::istream& in) {
    std::vector<std::string> links;
    for (const std::string& arg : args) {
        if (arg != "-") {
            links.push_back(arg);
            continue;
        }
        std::string line;
        while (std::getline(in, line)) {
            const std::string_view link = trimmedLine(line);
            if (!link.empty() && !isLinkCaption(link)) links.emplace_back(link);
        }
    }
    return links;
}

}  // namespace

std::string sendCommandUsage() {
    return "  orvanix-cli send LINK...          sends magnet links and torrent file addresses to\n"
           "                                    the [downloader] of endpoints.ini; \"-\" reads\n"
           "                                    them from standard input, one a line\n";
}

int runSendCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err) {
    if (args.empty()) {
        err << "usage:\n" << sendCommandUsage();
        return 2;
    }
    std::vector<std::string> warnings;
    const auto settings = configuredDownloader(&warnings);
    for (const std::string& warning : warnings) err << warning << "\n";
    if (!settings) {
        err << "orvanix-cli send: " << kNoDownloaderText << "\n";
        return 2;
    }
    LinkSender sender(*settings, downloaderTransferSettings());
    std::vector<LinkOutcome> outcomes;
    for (const std::string& link : linksOf(args, in)) {
        outcomes.push_back(sender.send(link, nullptr));
        // The link may carry an indexer's key: shown as the lists show it.
        out << hideSecrets(link) << "\t" << outcomeText(outcomes.back().result) << "\n";
        out.flush();
    }
    err << sendSummary(outcomes, downloaderName(settings->kind)) << "\n";
    for (const LinkOutcome& outcome : outcomes) {
        if (!outcome.result.sent()) return 1;
    }
    return 0;
}

}  // namespace orvanix
