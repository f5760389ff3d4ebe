#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "downloads/downloader_settings.h"
#include "support/daemon_process.h"
#include "support/temp_dir.h"

namespace orvanix::test {

// One of Debian's real torrent daemons on a free loopback port, with a profile
// folder of its own: its API on 127.0.0.1 only, a known user and password, DHT,
// peer exchange, local discovery and port mapping off, so nothing leaves the
// machine. It stops when the object goes.
class TorrentDaemon {
public:
    explicit TorrentDaemon(DownloaderKind kind);
    TorrentDaemon(const TorrentDaemon&) = delete;
    TorrentDaemon& operator=(const TorrentDaemon&) = delete;

    // Whether it came up and its API answers (its log says why not).
    // The log: what it wrote to standard output and error, and its own log file.
    bool ready() const { return ready_; }
    std::string log() const;
    void stop() { process_.reset(); }

    DownloaderKind kind() const { return kind_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const std::string& password() const { return password_; }
    // The [downloader] settings that reach it: its user and password, torrents
    // added paused, saved in its profile.
    DownloaderSettings settings() const;

    // The info-hashes of the torrents it lists now, read back through its own API
    // (not through the program's clients).
    std::vector<std::string> listedHashes() const;

private:
    void writeProfile();
    std::vector<std::string> command() const;

    DownloaderKind kind_;
    TempDir profile_;
    int port_ = 0;
    std::string username_ = "orvanix";
    std::string password_ = "Sesame-4711";
    std::unique_ptr<DaemonProcess> process_;
    bool ready_ = false;
};

// A tiny single-file torrent without trackers, and its info-hash.
struct TestTorrent {
    std::string bytes;
    std::string infoHash;  // lower-case hex
};
TestTorrent makeTestTorrent(std::string_view name, std::string_view content);

}  // namespace orvanix::test
