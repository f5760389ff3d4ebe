/*
 * Maps each Endpoint to a host string, starting from built-in defaults and overridden by "key =
 * value" lines of an [endpoints] section. Files are applied in order, so a later file wins for a
 * key it sets, and a key that is absent or has a bad value keeps its earlier host. fromEnvironment
 * takes the files from ORVANIX_ENDPOINTS or the default locations. endpoints() reads them once on
 * first use, printing any warnings to stderr, and endpointHost looks a host up by key.
 */
#include "web/endpoints.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/file_locations.h"
#include "web/ascii.h"
#include "web/ini_section.h"
#include "web/setting_values.h"

namespace orvanix {

namespace {

struct EndpointEntry {
    std::string_view key;
    std::string_view defaultHost;
};

// In the order of the Endpoint enumerators. Hosts whose real address is not known
// here are reserved names that never resolve: such a source yields no rows until an
// endpoints file names it.
constexpr std::array<EndpointEntry, endpointCount> endpoint_table{{
    {"web_search", "www.baidu.com"},
    {"share_api", "192.0.2.10"},
    {"share_site1", "share1.orvanix.invalid"},
    {"share_site2", "share2.orvanix.invalid"},
    {"netdisk", "pan.baidu.com"},
    {"magnet_bt", "magnet-bt.orvanix.invalid"},
    {"magnet_dht", "magnet-dht.orvanix.invalid"},
    {"shop", "s.taobao.com"},
    {"maker", "www.orvanix.invalid"},
    {"magnet_dmhy", "share.dmhy.org"},
    {"magnet_nyaa", "nyaa.si"},
    {"magnet_torrents_csv", "torrents-csv.com"},
    {"magnet_archive", "archive.org"},
}};

// ASCII only, with no locale, unlike isUsableHost, which also lets "~" and "%" through.
bool isHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

// What the warning says about a line of [endpoints] that is not used. A host is no
// secret and is shown; the value of an unknown key may be one (an API key written in
// the wrong section) and is not.
std::string whyIgnored(std::string_view line, bool hasEquals, std::string_view key,
                       std::optional<Endpoint> endpoint) {
    // A line without "=", or a known key with an unusable value, is quoted whole. Otherwise only
    // the key is named, so the value is not shown.
    if (endpoint || !hasEquals) return std::string(line);
    // Case-insensitive, so "Foo" still counts as a shipped setting name "foo" and gets the hint to
    // move it to [settings].
    const bool setting =
        std::any_of(std::begin(kShippedSettingNames), std::end(kShippedSettingNames),
                    [&](std::string_view name) { return equalsIgnoringCase(name, key); });
    if (setting) return std::string(key) + " 应写在 [settings] 中";
    return "未知的键 " + std::string(key);
}

}  // namespace

std::string_view endpointKey(Endpoint endpoint) {
    // The enum value indexes the table directly, so it must lie below endpointCount.
    return endpoint_table[static_cast<std::size_t>(endpoint)].key;
}

std::optional<Endpoint> endpointFromKey(std::string_view key) {
    for (std::size_t i = 0; i < endpoint_table.size(); ++i) {
        // Case-insensitive: "Share_API" finds the share_api entry.
        if (equalsIgnoringCase(endpoint_table[i].key, key)) return static_cast<Endpoint>(i);
    }
    return std::nullopt;
}

std::size_t endpointSchemeLength(std::string_view value) {
    for (const std::string_view scheme :
         {std::string_view("http://"), std::string_view("https://")}) {
        if (value.size() >= scheme.size() &&
            equalsIgnoringCase(value.substr(0, scheme.size()), scheme))
            return scheme.size();
    }
    return 0;
}

std::string endpointOrigin(std::string_view value, std::string_view scheme) {
    if (endpointSchemeLength(value) != 0) return std::string(value);
    std::string origin(scheme);
    origin.append("://").append(value);
    return origin;
}

bool isValidEndpointValue(std::string_view value) {
    value.remove_prefix(endpointSchemeLength(value));
    std::string_view host = value;
    std::string_view port;
    if (value.starts_with('[')) {
        const auto close = value.find(']');
        // close < 2 refuses "[]"; close cannot be 0 because the value starts with "[".
        if (close == std::string_view::npos || close < 2) return false;
        const std::string_view inner = value.substr(1, close - 1);
        if (!std::all_of(inner.begin(), inner.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
                       c == ':' || c == '.';
            })) {
            return false;
        }
        const std::string_view rest = value.substr(close + 1);
        if (rest.empty()) return true;
        // After "]", only ":port" may follow: "[::1]:8080" is accepted, while "[::1]/x" is
        // refused.
        return rest.front() == ':' && portNumber(rest.substr(1)) != 0;
    }
    // Splits at the first colon, so "h:1:2" hands "1:2" to portNumber. A path such as "h/x" fails
    // later because "/" is no host character.
    if (const auto colon = value.find(':'); colon != std::string_view::npos) {
        host = value.substr(0, colon);
        port = value.substr(colon + 1);
        if (portNumber(port) == 0) return false;
    }
    return !host.empty() && std::all_of(host.begin(), host.end(), isHostCharacter);
}

Endpoints::Endpoints() {
    for (std::size_t i = 0; i < endpoint_table.size(); ++i) {
        hosts_[i] = std::string(endpoint_table[i].defaultHost);
    }
}

Endpoints Endpoints::fromIniText(std::string_view text, Warnings* warnings, std::string_view file) {
    Endpoints table;
    table.applyIniText(text, warnings, file);
    return table;
}

void Endpoints::applyIniText(std::string_view text, Warnings* warnings, std::string_view file) {
    // number is the line's position in the whole text, which is used in the warning.
    forEachSectionLine(text, "endpoints", [&](int number, std::string_view line) {
        const auto equals = line.find('=');
        const std::string_view key = equals == std::string_view::npos
                                         ? std::string_view()
                                         : trimmedLine(line.substr(0, equals));
        const auto endpoint =
            equals == std::string_view::npos ? std::nullopt : endpointFromKey(key);
        const std::string_view value = equals == std::string_view::npos
                                           ? std::string_view()
                                           : trimmedLine(line.substr(equals + 1));
        // A known key with a bad value keeps its previous host and yields a warning, as an unknown
        // key does.
        if (endpoint && isValidEndpointValue(value)) {
            setHost(*endpoint, std::string(value));
        } else if (warnings) {
            warnings->push_back(std::string(file) + " 第 " + std::to_string(number) +
                                " 行被忽略：" +
                                whyIgnored(line, equals != std::string_view::npos, key, endpoint));
        }
    });
}

Endpoints Endpoints::fromIniFile(const std::string& path, Warnings* warnings) {
    Endpoints table;
    table.applyIniFile(path, warnings);
    return table;
}

void Endpoints::applyIniFile(const std::string& path, Warnings* warnings) {
    std::ifstream file(path, std::ios::binary);
    // A missing or unreadable file is skipped without any warning.
    if (!file) return;
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    applyIniText(text, warnings, path);
}

Endpoints Endpoints::fromEnvironment(Warnings* warnings) {
    return fromFiles(endpointsFiles(), warnings);
}

Endpoints Endpoints::fromFiles(const std::vector<std::string>& paths, Warnings* warnings) {
    Endpoints table;
    // Later paths override earlier ones key by key; keys that no file sets keep their built-in
    // default.
    for (const std::string& path : paths) table.applyIniFile(path, warnings);
    return table;
}

std::vector<std::string> endpointsFiles() {
    const char* path = std::getenv("ORVANIX_ENDPOINTS");
    // A non-empty variable replaces the default file list entirely instead of adding to it.
    if (path != nullptr && *path != '\0') return {path};
    return fileLocations().endpointsFiles();
}

const Endpoints& endpoints() {
    // Built once, on the first call; later changes to the files or the variable are not seen by
    // the running process.
    static const Endpoints table = [] {
        Endpoints::Warnings warnings;
        Endpoints read = Endpoints::fromEnvironment(&warnings);
        for (const std::string& warning : warnings) {
            std::fprintf(stderr, "orvanix: %s\n", warning.c_str());
        }
        return read;
    }();
    return table;
}

std::string endpointHost(std::string_view key) {
    const auto endpoint = endpointFromKey(key);
    // An unknown key yields an empty string rather than a default host.
    return endpoint ? endpoints().host(*endpoint) : std::string();
}

}  // namespace orvanix
