/*
 * Decides whether a finished response leads to another hop, where it goes, and with which method.
 * redirectHop checks the request's flags and the status, then reads Location from the last head.
 * It resolves that against the current target with resolveRedirect and picks the next method.
 * References may be absolute, scheme-relative, absolute-path, query-only or relative; dot segments
 * are folded in the path, but the query is left as it is.
 */
#include "web/curl_transfer_redirect.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace orvanix {

namespace {

// Whether text begins with "scheme:" (RFC 3986 scheme characters).
bool hasScheme(std::string_view text) {
    const auto colon = text.find(':');
    // "mailto:x" counts as having a scheme. "/a:b" does not, because its first character is not a
    // letter. "localhost:8080/x" counts as scheme "localhost" and is then refused by splitHttpUrl.
    if (colon == std::string_view::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

bool isRedirectStatus(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The path with "." and ".." segments folded away, as a browser resolves a reference.
std::string withoutDotSegments(std::string_view path) {
    std::vector<std::string_view> segments;
    // The first character is skipped unchecked, so the path must begin with "/"; every caller
    // builds it that way.
    std::size_t start = 1;  // after the leading "/"
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        const bool last = end == path.size();
        // Example: "/a/b/../c" gives segments a, b, then pop b, then c, so "/a/c". A ".." above
        // the root is dropped: "/.." gives "/".
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
            // A trailing "." or ".." leaves an empty last segment, so "/a/b/.." becomes "/a/" with
            // its slash kept.
            if (last) segments.emplace_back();
        } else if (segment == ".") {
            if (last) segments.emplace_back();
        } else {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string out;
    for (const auto& segment : segments) out.append(1, '/').append(segment);
    return out.empty() ? std::string(1, '/') : out;
}

// Folds dot segments in the path part of a target, leaving the query alone.
std::string normalizedTarget(std::string_view target) {
    const auto query = std::min(target.find('?'), target.size());
    return withoutDotSegments(target.substr(0, query)) + std::string(target.substr(query));
}

}  // namespace

std::optional<HttpTarget> resolveRedirect(const HttpTarget& from, std::string_view location) {
    location = location.substr(0, location.find('#'));  // without the fragment
    // A Location holding only a fragment, such as "#top", is empty here and is not followed.
    if (location.empty()) return std::nullopt;
    if (location.starts_with("//")) {
        // A scheme-relative reference keeps the scheme of the request it came from.
        return splitHttpUrl(std::string(from.secure ? "https:" : "http:") + std::string(location));
    }
    if (hasScheme(location)) return splitHttpUrl(location);
    // References without a host keep the scheme, user info, host and port of the current hop.
    HttpTarget next = from;
    if (location.front() == '/') {
        next.target = normalizedTarget(location);
        return next;
    }
    const std::string_view fromPath =
        std::string_view(from.target)
            .substr(0, std::min(from.target.find('?'), from.target.size()));
    if (location.front() == '?') {
        // A query-only reference keeps the path and replaces the query: "/a/b?x" with "?y" gives
        // "/a/b?y", without normalizing.
        next.target = std::string(fromPath) + std::string(location);
    } else {
        const auto lastSlash = fromPath.rfind('/');
        const std::string_view directory = lastSlash == std::string_view::npos
                                               ? std::string_view("/")
                                               : fromPath.substr(0, lastSlash + 1);
        // Example: from "/a/b?x", the reference "c/../d" gets directory "/a/", which gives
        // "/a/c/../d" and then "/a/d".
        next.target = normalizedTarget(std::string(directory) + std::string(location));
    }
    return next;
}

std::optional<RedirectHop> redirectHop(const TransferRequest& request, const HttpTarget& from,
                                       HttpMethod method, long status,
                                       std::string_view headerBlock) {
    if (!request.followRedirects || !isRedirectStatus(status)) return std::nullopt;
    const auto location = headerValue(headerBlock, "Location");
    if (!location) return std::nullopt;
    const auto next = resolveRedirect(from, *location);
    if (!next) return std::nullopt;
    // This check comes after resolving, so it applies to absolute and scheme-relative Locations
    // alike.
    if (from.secure && !next->secure && !request.followHttpsToHttp) return std::nullopt;
    // 303 turns GET and POST into GET while HEAD stays HEAD. 301 and 302 change only POST. 307 and
    // 308 keep any method.
    if ((status == 303 && method != HttpMethod::head) ||
        ((status == 301 || status == 302) && method == HttpMethod::post)) {
        method = HttpMethod::get;
    }
    return RedirectHop{*next, method};
}

}  // namespace orvanix
