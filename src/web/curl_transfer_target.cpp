// The addresses of HTTP requests: splitting an absolute address into the
// connection and the request target, and writing them back out.
#include <algorithm>
#include <cctype>
#include <string>

#include "web/ascii.h"
#include "web/curl_transfer.h"

namespace orvanix {

namespace {

int defaultPort(bool secure) {
    return secure ? 443 : 80;
}

// Text before the first "#".
std::string_view withoutFragment(std::string_view text) {
    return text.substr(0, std::min(text.find('#'), text.size()));
}

}  // namespace

std::string HttpTarget::connectUrl() const {
    std::string url = secure ? "https://" : "http://";
    if (!userInfo.empty()) url += userInfo + "@";
    url += host + ":" + std::to_string(port) + "/";
    return url;
}

std::string HttpTarget::absoluteUrl() const {
    std::string url = secure ? "https://" : "http://";
    url += host;
    if (port != defaultPort(secure)) url.append(1, ':').append(std::to_string(port));
    return url + target;
}

bool isUsableHost(std::string_view host) {
    if (host.empty()) return false;
    if (host.front() == '[') {
        // "[]" is refused by the size check; at least one character must sit between the brackets.
        if (host.size() < 3 || host.back() != ']') return false;
        return std::all_of(host.begin() + 1, host.end() - 1, [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
        });
    }
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' ||
               c == '~' || c == '%';
    });
}

std::string percentEncodeControls(std::string_view text, bool alsoSpace) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // With alsoSpace, "a b\n" becomes "a%20b%0A". Bytes from 0x80 up pass through unchanged.
        if (byte < 0x20 || byte == 0x7F || (alsoSpace && byte == 0x20)) {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

std::string wireTarget(std::string_view target) {
    return percentEncodeControls(target, true);
}

std::optional<HttpTarget> splitHttpUrl(std::string_view url) {
    url = withoutFragment(url);
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    HttpTarget where;
    const std::string_view scheme = url.substr(0, schemeEnd);
    if (equalsIgnoringCase(scheme, "https")) {
        where.secure = true;
    } else if (!equalsIgnoringCase(scheme, "http")) {
        return std::nullopt;
    }
    const std::string_view rest = url.substr(schemeEnd + 3);
    const auto authorityEnd = std::min(rest.find_first_of("/?"), rest.size());
    std::string_view authority = rest.substr(0, authorityEnd);
    const std::string_view pathAndQuery = rest.substr(authorityEnd);

    // Splitting at the last "@" keeps earlier "@" bytes in the user info: "u@x:p@h" gives user
    // info "u@x:p" and host "h".
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        where.userInfo = std::string(authority.substr(0, at));
        authority = authority.substr(at + 1);
    }
    std::string_view host = authority;
    std::string_view portText;
    // "[::1]:8080" gives host "[::1]" and port 8080. "[::1]x" is refused because only ":" may
    // follow the bracket.
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(0, close + 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            portText = after.substr(1);
        }
    } else if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
        // "h:" leaves an empty port text and therefore the scheme's default port.
        host = authority.substr(0, colon);
        portText = authority.substr(colon + 1);
    }
    if (!isUsableHost(host)) return std::nullopt;
    where.host = std::string(host);
    where.port = defaultPort(where.secure);
    if (!portText.empty()) {
        where.port = portNumber(portText);
        // A result of 0 from portNumber counts as a bad port.
        if (where.port == 0) return std::nullopt;
    }
    // The target always starts with "/", which resolveRedirect relies on when it takes the
    // directory of a path.
    if (pathAndQuery.empty()) {
        where.target.assign(1, '/');
    } else if (pathAndQuery.front() == '?') {
        where.target.assign(1, '/').append(pathAndQuery);
    } else {
        where.target = std::string(pathAndQuery);
    }
    return where;
}

}  // namespace orvanix
