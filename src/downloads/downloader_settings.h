#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanix {

enum class DownloaderKind { qbittorrent, transmission, aria2 };

// The user's torrent client: the [downloader] section of the endpoints files.
struct DownloaderSettings {
    DownloaderKind kind = DownloaderKind::qbittorrent;
    std::string url;       // "http://127.0.0.1:8080", with or without the kind's RPC path
    std::string username;  // qBittorrent and Transmission
    std::string password;  // the password, or aria2's secret; never shown
    std::string savePath;  // empty: the client's default
    std::string category;  // qBittorrent's category (or label); empty: none
    bool paused = false;   // add the torrents stopped
};

// The client's name as users know it: "qBittorrent", "Transmission", "aria2".
std::string_view downloaderName(DownloaderKind kind);

// The [downloader] section of INI texts, a later text's keys over an earlier one's;
// nothing when no text names a kind and an address. A line that cannot be used is
// ignored, with a warning naming it. The password and secret are remembered as
// secrets (rememberSecret), so that no output shows them.
std::optional<DownloaderSettings> downloaderSettingsFromIniTexts(
    const std::vector<std::string>& texts, std::vector<std::string>* warnings = nullptr);
std::optional<DownloaderSettings> downloaderSettingsFromFiles(
    const std::vector<std::string>& paths, std::vector<std::string>* warnings = nullptr);

// The process's endpoints files (endpointsFiles()) read now: a section edited
// while the program runs counts from the next send on.
std::optional<DownloaderSettings> configuredDownloader(
    std::vector<std::string>* warnings = nullptr);

// What the window and the companion say when there is no [downloader] (UTF-8).
inline constexpr std::string_view kNoDownloaderText =
    "在 endpoints.ini 的 [downloader] 中设置下载器";

}  // namespace orvanix
