/*
 * Starts a real torrent daemon of a chosen kind as a child process for tests, and builds small
 * torrents to hand it. The constructor picks a loopback port, writes the daemon's profile, starts
 * the process and waits for the port to open. The profile is a config file for qBittorrent and
 * Transmission and nothing for aria2, whose options all go on the command line. settings() gives
 * the program the daemon's address and login. listedHashes() asks the daemon over its own HTTP API
 * which torrents it holds, using the local post() and basicAuth() helpers. The PBKDF2 and base64
 * helpers only put credentials into the forms the daemons read.
 */
#include "torrent_daemons.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "web/curl_handles.h"
#include "web/curl_transfer.h"

namespace orvanix::test {

namespace {

using nlohmann::json;

// EVP_EncodeBlock writes 4 characters for each started group of 3 bytes, plus a closing NUL. The
// buffer leaves room for that NUL and is then cut to the returned length; for 16 bytes the buffer
// is 25 characters and the result 24.
std::string encode64(const unsigned char* bytes, std::size_t size) {
    std::string text(4 * ((size + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes,
                                  static_cast<int>(size));
    text.resize(static_cast<std::size_t>(n));
    return text;
}

// Gives 40 lower-case hex characters, the high nibble of each byte first, so a byte 0xa7 becomes
// "a7"; info-hashes are compared in this form.
std::string hexSha1(std::string_view bytes) {
    std::array<unsigned char, SHA_DIGEST_LENGTH> digest{};
    SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
    std::string hex;
    for (const unsigned char b : digest) {
        hex.push_back("0123456789abcdef"[b >> 4]);
        hex.push_back("0123456789abcdef"[b & 15]);
    }
    return hex;
}

// What qBittorrent keeps of its Web UI password: PBKDF2-HMAC-SHA512, 100000
// rounds, a 16-byte salt and a 64-byte key, both in base64.
std::string qbittorrentPasswordHash(const std::string& password) {
    // The salt is random on each call, so two profiles built from the same password hold different
    // hashes.
    std::array<unsigned char, 16> salt{};
    RAND_bytes(salt.data(), static_cast<int>(salt.size()));
    std::array<unsigned char, 64> key{};
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                      static_cast<int>(salt.size()), 100000, EVP_sha512(),
                      static_cast<int>(key.size()), key.data());
    // The 16-byte salt gives 24 base64 characters and the 64-byte key 88, joined by a colon inside
    // the @ByteArray(...) wrapper.
    return "@ByteArray(" + encode64(salt.data(), salt.size()) + ":" +
           encode64(key.data(), key.size()) + ")";
}

// Sends one HTTP request with the given header lines; despite the name it sends a GET when asked,
// as listedHashes does for qBittorrent. The url must parse, since splitHttpUrl's result is
// dereferenced unchecked.
TransferResult post(const std::string& url, const std::string& body,
                    const std::vector<std::string>& lines, HttpMethod method = HttpMethod::post) {
    // The list owns the header lines and request.headers only points into it, so it must outlive
    // performTransfer, which it does as a local here.
    CurlHeaderList headers;
    for (const std::string& line : lines) headers.append(line);
    TransferRequest request;
    request.where = *splitHttpUrl(url);
    request.method = method;
    request.body = body;
    request.headers = headers.get();
    // Redirects are not followed, so each answer and its headers, such as a session id or a
    // cookie, come from the daemon itself.
    request.followRedirects = false;
    TransferSettings bounds;
    // Short limits make a hanging daemon fail the test within seconds.
    bounds.connectTimeout = std::chrono::seconds(5);
    bounds.idleTimeout = std::chrono::seconds(10);
    return performTransfer(request, nullptr, bounds);
}

// Builds HTTP Basic credentials: "user:password" in base64 after the header name, so "a:b" becomes
// "YTpi".
std::string basicAuth(const std::string& user, const std::string& password) {
    const std::string pair = user + ":" + password;
    return "Authorization: Basic " +
           encode64(reinterpret_cast<const unsigned char*>(pair.data()), pair.size());
}

}  // namespace

// Bencodes a single-file torrent with one piece, whose hash is the SHA-1 of the whole content, so
// the content must fit in 16384 bytes to be valid. Keys are written in sorted order, as bencode
// requires. For name "a.txt" and content "hello" the info part begins
// "d6:lengthi5e4:name5:a.txt12:piece lengthi16384e6:pieces20:", then the 20 raw hash bytes and
// "e".
TestTorrent makeTestTorrent(std::string_view name, std::string_view content) {
    std::array<unsigned char, SHA_DIGEST_LENGTH> piece{};
    SHA1(reinterpret_cast<const unsigned char*>(content.data()), content.size(), piece.data());
    const std::string info =
        "d6:lengthi" + std::to_string(content.size()) + "e4:name" + std::to_string(name.size()) +
        ":" + std::string(name) + "12:piece lengthi16384e6:pieces20:" +
        std::string(reinterpret_cast<const char*>(piece.data()), piece.size()) + "e";
    // The outer dictionary has only "created by" before "info" and no announce key, so the torrent
    // names no tracker. The info-hash is taken over exactly the info bytes embedded here.
    return {"d10:created by7:orvanix4:info" + info + "e", hexSha1(info)};
}

// The port is chosen first because both the profile and the command line name it.
TorrentDaemon::TorrentDaemon(DownloaderKind kind) : kind_(kind) {
    port_ = freeLoopbackPort();
    writeProfile();
    // process_ is declared after profile_, so it is destroyed first and the daemon stops before
    // its profile folder goes.
    process_ = std::make_unique<DaemonProcess>(command(), profile_.file("daemon.log"));
    // ready_ needs both a started process and a port that accepts connections within 20 seconds.
    ready_ = process_->started() && waitForPort(port_, std::chrono::seconds(20));
}

std::string TorrentDaemon::log() const {
    // qBittorrent keeps its own log in its profile.
    return readBytes(profile_.file("daemon.log")) +
           readBytes(profile_.file("qBittorrent/data/logs/qbittorrent.log"));
}

void TorrentDaemon::writeProfile() {
    // The downloads folder is made for every kind, since each configuration points its save
    // directory there.
    std::filesystem::create_directories(profile_.file("downloads"));
    switch (kind_) {
        case DownloaderKind::qbittorrent: {
            // qBittorrent reads this folder under the --profile path that command() passes. Its
            // peer port comes from a second freeLoopbackPort call, apart from the Web UI port_.
            const std::string folder = profile_.file("qBittorrent/config");
            std::filesystem::create_directories(folder);
            // The legal notice accepted, the Web UI on loopback with a known login,
            // no way for the daemon to find or invite peers, and no download of
            // its IP geolocation database (on by default, from the internet).
            writeBytes(
                folder + "/qBittorrent.conf",
                "[LegalNotice]\nAccepted=true\n\n"
                "[BitTorrent]\nSession\\DHTEnabled=false\nSession\\PeXEnabled=false\n"
                "Session\\LSDEnabled=false\nSession\\InterfaceAddress=127.0.0.1\nSession\\Port=" +
                    std::to_string(freeLoopbackPort()) +
                    "\nSession\\DefaultSavePath=" + profile_.file("downloads") +
                    "\n\n[Network]\nPortForwardingEnabled=false\n\n"
                    "[Preferences]\nConnection\\UPnP=false\nConnection\\ResolvePeerCountries="
                    "false\n"
                    "WebUI\\Address=127.0.0.1\n"
                    "WebUI\\Port=" +
                    std::to_string(port_) + "\nWebUI\\UPnP=false\nWebUI\\Username=" + username_ +
                    "\nWebUI\\Password_PBKDF2=\"" + qbittorrentPasswordHash(password_) + "\"\n");
            break;
        }
        case DownloaderKind::transmission: {
            // Transmission reads settings.json from the folder given with -g. Its RPC requires the
            // known login, the address and host whitelists are off, and the peer port is a
            // separate free port. start-added-torrents false keeps torrents added over RPC from
            // starting.
            const json settings{{"rpc-port", port_},
                                {"rpc-bind-address", "127.0.0.1"},
                                {"rpc-authentication-required", true},
                                {"rpc-username", username_},
                                {"rpc-password", password_},
                                {"rpc-whitelist-enabled", false},
                                {"rpc-host-whitelist-enabled", false},
                                {"dht-enabled", false},
                                {"pex-enabled", false},
                                {"lpd-enabled", false},
                                {"utp-enabled", false},
                                {"port-forwarding-enabled", false},
                                {"peer-port", freeLoopbackPort()},
                                {"bind-address-ipv4", "127.0.0.1"},
                                {"start-added-torrents", false},
                                {"download-dir", profile_.file("downloads")},
                                {"incomplete-dir-enabled", false}};
            writeBytes(profile_.file("settings.json"), settings.dump(2));
            break;
        }
        // aria2 needs no profile file: command() passes all its options, and --no-conf keeps any
        // user config out.
        case DownloaderKind::aria2:
            break;
    }
}

std::vector<std::string> TorrentDaemon::command() const {
    switch (kind_) {
        case DownloaderKind::qbittorrent:
            return {"qbittorrent-nox", "--profile=" + profile_.path()};
        case DownloaderKind::transmission:
            // -f keeps transmission-daemon in the foreground, so it stays the started child
            // process, and -g points it at the profile holding settings.json.
            return {"transmission-daemon", "-f", "-g", profile_.path()};
        case DownloaderKind::aria2:
            // The RPC secret is the password, RPC is kept off other interfaces, and the peer port
            // is one more free loopback port.
            return {"aria2c",
                    "--enable-rpc",
                    "--rpc-listen-all=false",
                    "--rpc-listen-port=" + std::to_string(port_),
                    "--rpc-secret=" + password_,
                    "--enable-dht=false",
                    "--enable-dht6=false",
                    "--bt-enable-lpd=false",
                    "--enable-peer-exchange=false",
                    "--listen-port=" + std::to_string(freeLoopbackPort()),
                    "--dir=" + profile_.file("downloads"),
                    "--no-conf=true",
                    "--quiet=true"};
    }
    // Reached only for a kind value outside the three cases, giving an empty command.
    return {};
}

DownloaderSettings TorrentDaemon::settings() const {
    DownloaderSettings settings;
    settings.kind = kind_;
    settings.url = url();
    // aria2 authenticates with the secret token alone, so it gets no username and the password
    // serves as that token.
    settings.username = kind_ == DownloaderKind::aria2 ? "" : username_;
    settings.password = password_;
    settings.savePath = profile_.file("downloads");
    settings.paused = true;
    return settings;
}

// Reads hashes straight from the daemon. A refused login or an unparsable answer gives an empty or
// shorter list, not an error.
std::vector<std::string> TorrentDaemon::listedHashes() const {
    std::vector<std::string> hashes;
    switch (kind_) {
        case DownloaderKind::qbittorrent: {
            // qBittorrent's Web API takes a form login and answers with a session cookie. The
            // Referer names the Web UI's own address on each request.
            const TransferResult login = post(
                url() + "/api/v2/auth/login", "username=" + username_ + "&password=" + password_,
                {"Referer: " + url(), "Content-Type: application/x-www-form-urlencoded"});
            const auto cookie = headerValue(login.headerBlock, "set-cookie");
            // A refused login sets no cookie, so nothing is listed.
            if (!cookie) return hashes;
            const TransferResult list =
                post(url() + "/api/v2/torrents/info", "",
                     {"Referer: " + url(), "Cookie: " + cookie->substr(0, cookie->find(';'))},
                     HttpMethod::get);
            // Parsing without exceptions turns a bad body into a discarded value, and elements
            // that are not objects are skipped.
            for (const json& torrent : json::parse(list.body, nullptr, false)) {
                if (torrent.is_object()) hashes.push_back(torrent.value("hash", ""));
            }
            break;
        }
        case DownloaderKind::transmission: {
            const std::string body =
                R"({"method":"torrent-get","arguments":{"fields":["hashString"]}})";
            // The first call is answered with an X-Transmission-Session-Id header. The call is
            // then repeated with that header added to the Basic login.
            std::vector<std::string> lines{basicAuth(username_, password_)};
            TransferResult answer = post(url() + "/transmission/rpc", body, lines);
            if (const auto id = headerValue(answer.headerBlock, "X-Transmission-Session-Id")) {
                lines.push_back("X-Transmission-Session-Id: " + *id);
                answer = post(url() + "/transmission/rpc", body, lines);
            }
            const json reply = json::parse(answer.body, nullptr, false);
            // A body that is not a JSON object, such as an error page, yields an empty list.
            if (!reply.is_object()) return hashes;
            for (const json& torrent : reply["arguments"]["torrents"]) {
                hashes.push_back(torrent.value("hashString", ""));
            }
            break;
        }
        case DownloaderKind::aria2: {
            // tellActive lists running downloads and tellWaiting the paused and queued ones, where
            // torrents added paused land; stopped downloads are not queried.
            for (const char* method : {"aria2.tellActive", "aria2.tellWaiting"}) {
                // Every aria2 RPC takes "token:" plus the secret as its first parameter.
                json params = json::array({"token:" + password_});
                if (std::string_view(method) == "aria2.tellWaiting") {
                    // tellWaiting also takes an offset and a count, here the first 1000 entries.
                    params.push_back(0);
                    params.push_back(1000);
                }
                const json call{
                    {"jsonrpc", "2.0"}, {"id", "t"}, {"method", method}, {"params", params}};
                const TransferResult answer = post(url() + "/jsonrpc", call.dump(), {});
                const json reply = json::parse(answer.body, nullptr, false);
                // A failed call skips only its own list, so the other call's hashes still count.
                if (!reply.is_object() || !reply.contains("result")) continue;
                for (const json& download : reply["result"]) {
                    // Only BitTorrent downloads carry an infoHash; other downloads are left out.
                    if (download.contains("infoHash")) hashes.push_back(download["infoHash"]);
                }
            }
            break;
        }
    }
    return hashes;
}

}  // namespace orvanix::test
