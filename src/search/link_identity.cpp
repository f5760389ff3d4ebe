/*
 * Reduces a link to a key under which links to the same resource compare equal. A magnet link
 * whose xt names a BitTorrent info hash becomes "btih:" plus 40 lower-case hex digits, whether the
 * hash was written in hex or in base32. A Baidu netdisk share link on pan or yun, with http, https
 * or no scheme, becomes "baidu:" plus its share id. Any other text is returned unchanged. Matching
 * is done byte by byte in ASCII, with no percent-decoding.
 */
#include "search/link_identity.h"

#include <optional>
#include <utility>

namespace orvanix {

namespace {

char lowered(char c) {
    // Only A–Z are lowered, so bytes of UTF-8 text pass through unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Only the text is lowered, so every prefix passed in must already be lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lowered(text[i]) != prefix[i]) return false;
    }
    return true;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = lowered(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The RFC 4648 base32 alphabet in either case: letters give 0–25 and digits 2–7 give 26–31. Other
// characters give −1.
int base32Value(char c) {
    c = lowered(c);
    if (c >= 'a' && c <= 'z') return c - 'a';
    return c >= '2' && c <= '7' ? c - '2' + 26 : -1;
}

// The 20 bytes of an info hash as lower-case hex; nothing for another text.
std::optional<std::string> hashHex(std::string_view hash) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    if (hash.size() == 40) {
        for (const char c : hash) {
            const int value = hexValue(c);
            if (value < 0) return std::nullopt;
            hex.push_back(kHex[value]);
        }
        return hex;
    }
    if (hash.size() != 32) return std::nullopt;
    // 32 letters of 5 bits are the 160 bits of the hash.
    unsigned bits = 0;
    int held = 0;
    for (const char c : hash) {
        const int value = base32Value(c);
        if (value < 0) return std::nullopt;
        bits = (bits << 5) | static_cast<unsigned>(value);
        held += 5;
        while (held >= 4) {
            held -= 4;
            hex.push_back(kHex[(bits >> held) & 15]);
        }
    }
    return hex;
}

// The info hash a magnet link names in its "xt=urn:btih:" parameter.
std::optional<std::string> magnetIdentity(std::string_view link) {
    if (!startsWithIgnoringCase(link, "magnet:?")) return std::nullopt;
    // Skips the 8 characters of "magnet:?".
    std::string_view rest = link.substr(8);
    while (!rest.empty()) {
        const std::size_t end = rest.find('&');
        const std::string_view parameter = rest.substr(0, end);
        constexpr std::string_view kTopic = "xt=urn:btih:";
        // The first xt whose hash parses wins. A malformed one is passed over and the scan goes
        // on.
        if (startsWithIgnoringCase(parameter, kTopic)) {
            if (auto hex = hashHex(parameter.substr(kTopic.size()))) return "btih:" + *hex;
        }
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return std::nullopt;
}

// The share id of a Baidu netdisk share link: "/s/1abc" (the "1" is not part of
// it) or "/share/init?surl=abc".
std::optional<std::string> shareIdentity(std::string_view link) {
    // The scheme is optional. Without it, the host must start the text.
    for (const std::string_view scheme : {"https://", "http://"}) {
        if (startsWithIgnoringCase(link, scheme)) {
            link.remove_prefix(scheme.size());
            break;
        }
    }
    bool known = false;
    // The host must follow directly, so an added subdomain or a port does not match.
    for (const std::string_view host : {"pan.baidu.com/", "yun.baidu.com/"}) {
        if (startsWithIgnoringCase(link, host)) {
            link.remove_prefix(host.size());
            known = true;
            break;
        }
    }
    if (!known) return std::nullopt;
    const auto until = [](std::string_view text, std::string_view stops) {
        return text.substr(0, text.find_first_of(stops));
    };
    std::string_view share;
    // "s/1" is compared case-sensitively. For example, "pan.baidu.com/s/1AbC?pwd=x" gives
    // "baidu:AbC".
    if (link.starts_with("s/1")) {
        share = until(link.substr(3), "?#&/");
    } else if (link.starts_with("share/init?")) {
        // Skips "share/init?" (11 characters) and drops any fragment.
        std::string_view query = until(link.substr(11), "#");
        while (!query.empty()) {
            const std::size_t end = query.find('&');
            const std::string_view parameter = query.substr(0, end);
            // The last surl wins. "share/init?surl=AbC" gives "baidu:AbC", the same key as
            // "/s/1AbC".
            if (parameter.starts_with("surl=")) share = parameter.substr(5);
            if (end == std::string_view::npos) break;
            query.remove_prefix(end + 1);
        }
    }
    if (share.empty()) return std::nullopt;
    return "baidu:" + std::string(share);
}

}  // namespace

std::string linkIdentity(std::string_view link) {
    // The magnet form is tried first, then the share form, and otherwise the link itself is the
    // key.
    if (auto magnet = magnetIdentity(link)) return std::move(*magnet);
    if (auto share = shareIdentity(link)) return std::move(*share);
    return std::string(link);
}

}  // namespace orvanix
