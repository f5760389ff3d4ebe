#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvanix {

// The hosts the program talks to. Each has a compiled-in default; the [endpoints]
// section of an INI file may override any of them with "host" or "host:port", or
// either after "http://" or "https://" (keys as in endpointKey): the file named by
// the environment variable ORVANIX_ENDPOINTS, or else the endpoints.ini beside the
// executable. A value with its scheme replaces the scheme a source's address is
// written with, so a public https service can be pointed at a plain local server.
enum class Endpoint {
    webSearch,          // "web_search": the web search page queried per netdisk site
    shareApi,           // "share_api": the web-search endpoint of the first share source (an IP)
    shareSite1,         // "share_site1"
    shareSite2,         // "share_site2"
    netdisk,            // "netdisk": the netdisk site (share home pages)
    magnetBt,           // "magnet_bt"
    magnetDht,          // "magnet_dht"
    shop,               // "shop": the goods-search endpoint
    maker,              // "maker": the maker's site (usage page, version file, feedback page)
    magnetDmhy,         // "magnet_dmhy": 动漫花园's RSS search
    magnetNyaa,         // "magnet_nyaa": nyaa's RSS search
    magnetTorrentsCsv,  // "magnet_torrents_csv": Torrents-CSV's JSON search
    magnetArchive,      // "magnet_archive": the Internet Archive's advanced search
};
inline constexpr std::size_t endpointCount = 13;

std::string_view endpointKey(Endpoint endpoint);
std::optional<Endpoint> endpointFromKey(std::string_view key);

// A table of hosts, value type.
class Endpoints {
public:
    Endpoints();  // the compiled-in defaults

    const std::string& host(Endpoint endpoint) const {
        return hosts_[static_cast<std::size_t>(endpoint)];
    }
    void setHost(Endpoint endpoint, std::string host) {
        hosts_[static_cast<std::size_t>(endpoint)] = std::move(host);
    }

    // What was wrong in a file: one line each, naming the file and the line.
    using Warnings = std::vector<std::string>;

    // The defaults overridden by the [endpoints] section of this INI text (section and
    // key names match ignoring ASCII case). A line of that section without "=", with
    // an unknown key or with an unusable value is ignored, with a warning naming it
    // (`file` is the name the warning gives). Other sections are not looked at.
    static Endpoints fromIniText(std::string_view text, Warnings* warnings = nullptr,
                                 std::string_view file = "endpoints.ini");
    // The same from a file; the defaults when it cannot be read.
    static Endpoints fromIniFile(const std::string& path, Warnings* warnings = nullptr);
    // This table overridden by the [endpoints] section of a file, if it can be read.
    void applyIniFile(const std::string& path, Warnings* warnings = nullptr);
    // The defaults overridden by each of `endpointsFiles()` in turn.
    static Endpoints fromEnvironment(Warnings* warnings = nullptr);
    static Endpoints fromFiles(const std::vector<std::string>& paths, Warnings* warnings);

private:
    void applyIniText(std::string_view text, Warnings* warnings, std::string_view file);

    std::array<std::string, endpointCount> hosts_;
};

// The process-wide table, read from the environment once, on first use (thread-safe);
// what was wrong in its file goes to standard error then, a line each.
const Endpoints& endpoints();

// The settings files of the hosts (and of the fetch mode), read in this order: the
// file ORVANIX_ENDPOINTS names alone, else the endpoints.ini beside the program
// (the system-wide default), then the user's own when the user's files live
// elsewhere (see file_locations.h).
std::vector<std::string> endpointsFiles();

// Shorthands for the process-wide table.
inline const std::string& endpointHost(Endpoint endpoint) {
    return endpoints().host(endpoint);
}
// The host for a key such as "maker"; empty for an unknown key.
std::string endpointHost(std::string_view key);

// Whether a value is usable as an override: "host" or "host:port" with a port 1..65535,
// host made of letters, digits, '.', '-', '_' (or a bracketed IPv6 literal), perhaps
// after "http://" or "https://".
bool isValidEndpointValue(std::string_view value);

// The length of the "http://" or "https://" a host value starts with (either case),
// 0 when it names no scheme.
std::size_t endpointSchemeLength(std::string_view value);
// The start of an address at a host value: the value itself when it carries its
// scheme, else `scheme` + "://" + the value ("http://www.orvanix.invalid").
std::string endpointOrigin(std::string_view value, std::string_view scheme = "http");

}  // namespace orvanix
