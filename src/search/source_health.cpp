/*
 * Tallies each host's pages, failures and rows during a search, and turns them into one line per
 * host in the order the hosts first appeared. A named source is kept apart from an unnamed one at
 * the same host.
 */
#include "search/source_health.h"

#include <algorithm>

#include "web/curl_transfer.h"
#include "web/setting_values.h"

namespace orvanix {

namespace {

std::string hostOf(std::string_view address) {
    const auto where = splitHttpUrl(address);
    // An address that cannot be split is shown as its first 60 characters.
    if (!where) return std::string(address.substr(0, 60));
    // The port is shown only when it is not the scheme's default: http on 8080 gives "host:8080",
    // and https on 443 gives just "host".
    const bool defaultPort = where->port == (where->secure ? 443 : 80);
    return defaultPort ? where->host : where->host + ":" + std::to_string(where->port);
}

}  // namespace

void SourceHealth::countPage(std::string_view address, std::string_view failure, int rows,
                             std::string_view name, std::string_view note) {
    // A named source becomes "name（host）", so one host used under two names is counted twice.
    const std::string host =
        name.empty() ? hostOf(address) : std::string(name) + "（" + hostOf(address) + "）";
    auto found = std::find_if(sources_.begin(), sources_.end(),
                              [&](const Source& source) { return source.host == host; });
    if (found == sources_.end())
        found = sources_.insert(sources_.end(), Source{host, 0, 0, {}, 0, {}});
    ++found->pages;
    found->rows += rows;
    if (!failure.empty()) {
        // Every failure is counted, but only the first failure's text is kept.
        if (found->failed++ == 0) found->firstFailure = std::string(failure);
    }
    // Only the first non-empty note is kept.
    if (!note.empty() && found->firstNote.empty()) found->firstNote = std::string(note);
}

std::vector<std::string> SourceHealth::lines() const {
    std::vector<std::string> lines;
    for (const Source& source : sources_) {
        std::string line = source.host + ": " + std::to_string(source.pages) + " 页";
        if (source.failed > 0) {
            line += " / " + std::to_string(source.failed) + " 失败: " + source.firstFailure;
        }
        line += " / " + std::to_string(source.rows) + " 行";
        if (!source.firstNote.empty()) line += "（" + source.firstNote + "）";
        lines.push_back(hideSecrets(line));
    }
    return lines;
}

}  // namespace orvanix
