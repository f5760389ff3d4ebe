#include "web/curl_transfer.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "web/ascii.h"
#include "web/curl_global.h"
#include "web/curl_handles.h"

namespace orvanix {

namespace {

constexpr int poll_slice_ms = 50;  // how often a running transfer looks at its stop token

int defaultPort(bool secure) {
    return secure ? 443 : 80;
}

// Text before the first "#".
std::string_view withoutFragment(std::string_view text) {
    return text.substr(0, std::min(text.find('#'), text.size()));
}

// Whether text begins with "scheme:" (RFC 3986 scheme characters).
bool hasScheme(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

struct TransferState {
    std::string body;
    std::string headerBlock;
    std::size_t maxBodyBytes = 0;
    const StopToken* stop = nullptr;
    bool endAfterHead = false;  // stop once the final response's head is complete
    std::chrono::steady_clock::time_point lastActivity;  // when a byte last moved
    curl_off_t bytesSent = 0;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<TransferState*>(user);
    const std::size_t bytes = size * count;
    state.lastActivity = std::chrono::steady_clock::now();
    const std::size_t room = state.maxBodyBytes - std::min(state.maxBodyBytes, state.body.size());
    if (bytes > room) {
        state.body.append(data, room);
        return 0;  // the cap is reached: libcurl ends the transfer here
    }
    state.body.append(data, bytes);
    return bytes;
}

// A body whose length the server announces is received into one buffer of that
// size (up to the cap), instead of growing it step by step as the bytes come.
void reserveForLength(TransferState& state, std::string_view line) {
    constexpr std::string_view name = "content-length:";
    if (line.size() <= name.size() || !startsWithIgnoringCase(line, name)) return;
    std::size_t length = 0;
    for (const char c : line.substr(name.size())) {
        if (c == ' ' || c == '\t') continue;
        if (c < '0' || c > '9') break;
        length = std::min(length * 10 + static_cast<std::size_t>(c - '0'), state.maxBodyBytes);
    }
    state.body.reserve(std::min(length, state.maxBodyBytes));
}

std::size_t onHeaderLine(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<TransferState*>(user);
    const std::string_view line(data, size * count);
    state.lastActivity = std::chrono::steady_clock::now();
    // Each response (an interim 1xx, a proxy's CONNECT reply, the real one) starts
    // with its status line; only the last response's block is kept.
    if (line.starts_with("HTTP/")) state.headerBlock.clear();
    state.headerBlock.append(line);
    const bool interim = state.headerBlock.size() > 9 && state.headerBlock[9] == '1';
    if (!interim) reserveForLength(state, line);
    if (state.endAfterHead && (line == "\r\n" || line == "\n") && !interim) return 0;
    return line.size();
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
    auto& state = *static_cast<TransferState*>(user);
    if (uploaded != state.bytesSent) {
        state.bytesSent = uploaded;
        state.lastActivity = std::chrono::steady_clock::now();
    }
    return stopRequested(state.stop) ? 1 : 0;  // non-zero aborts the transfer
}

// Sets the per-request options of one hop.
void prepareHop(CURL* easy, const TransferRequest& request, HttpMethod method,
                const std::string& connectUrl, const std::string& target) {
    curlEasySetopt(easy, CURLOPT_URL, connectUrl.c_str());
    curlEasySetopt(easy, CURLOPT_REQUEST_TARGET, target.c_str());
    curlEasySetopt(easy, CURLOPT_CUSTOMREQUEST, nullptr);
    switch (method) {
        case HttpMethod::get:
            curlEasySetopt(easy, CURLOPT_HTTPGET, 1L);
            break;
        case HttpMethod::post:
            curlEasySetopt(easy, CURLOPT_POST, 1L);
            curlEasySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                           static_cast<curl_off_t>(request.body.size()));
            curlEasySetopt(easy, CURLOPT_POSTFIELDS,
                           request.body.empty() ? "" : request.body.data());
            break;
        case HttpMethod::head:
            if (request.body.empty()) {
                curlEasySetopt(easy, CURLOPT_NOBODY, 1L);
            } else {
                // A HEAD that carries a body goes out like a POST under the verb
                // HEAD; libcurl would then wait for a response body that never
                // comes, so the header callback ends the transfer after the head.
                curlEasySetopt(easy, CURLOPT_NOBODY, 0L);
                curlEasySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                               static_cast<curl_off_t>(request.body.size()));
                curlEasySetopt(easy, CURLOPT_POSTFIELDS, request.body.data());
                curlEasySetopt(easy, CURLOPT_CUSTOMREQUEST, "HEAD");
            }
            break;
    }
}

bool isRedirectStatus(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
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

    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        where.userInfo = std::string(authority.substr(0, at));
        authority = authority.substr(at + 1);
    }
    std::string_view host = authority;
    std::string_view portText;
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
        host = authority.substr(0, colon);
        portText = authority.substr(colon + 1);
    }
    if (!isUsableHost(host)) return std::nullopt;
    where.host = std::string(host);
    where.port = defaultPort(where.secure);
    if (!portText.empty()) {
        where.port = portNumber(portText);
        if (where.port == 0) return std::nullopt;
    }
    if (pathAndQuery.empty()) {
        where.target.assign(1, '/');
    } else if (pathAndQuery.front() == '?') {
        where.target.assign(1, '/').append(pathAndQuery);
    } else {
        where.target = std::string(pathAndQuery);
    }
    return where;
}

namespace {

// The path with "." and ".." segments folded away, as a browser resolves a reference.
std::string withoutDotSegments(std::string_view path) {
    std::vector<std::string_view> segments;
    std::size_t start = 1;  // after the leading "/"
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        const bool last = end == path.size();
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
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
    location = withoutFragment(location);
    if (location.empty()) return std::nullopt;
    if (location.starts_with("//")) {
        return splitHttpUrl(std::string(from.secure ? "https:" : "http:") + std::string(location));
    }
    if (hasScheme(location)) return splitHttpUrl(location);
    HttpTarget next = from;
    if (location.front() == '/') {
        next.target = normalizedTarget(location);
        return next;
    }
    const std::string_view fromPath =
        std::string_view(from.target)
            .substr(0, std::min(from.target.find('?'), from.target.size()));
    if (location.front() == '?') {
        next.target = std::string(fromPath) + std::string(location);
    } else {
        const auto lastSlash = fromPath.rfind('/');
        const std::string_view directory = lastSlash == std::string_view::npos
                                               ? std::string_view("/")
                                               : fromPath.substr(0, lastSlash + 1);
        next.target = normalizedTarget(std::string(directory) + std::string(location));
    }
    return next;
}

std::optional<std::string> headerValue(std::string_view headerBlock, std::string_view name) {
    std::size_t start = headerBlock.find('\n');  // the status line is no header
    while (start != std::string_view::npos && start + 1 < headerBlock.size()) {
        ++start;
        const auto end = std::min(headerBlock.find('\n', start), headerBlock.size());
        std::string_view line = headerBlock.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.size() > name.size() && line[name.size()] == ':' &&
            equalsIgnoringCase(line.substr(0, name.size()), name)) {
            std::string_view value = line.substr(name.size() + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
                value.remove_suffix(1);
            return std::string(value);
        }
        start = end;
    }
    return std::nullopt;
}

namespace {

// One request's transfer, hop after hop (redirects are followed here, not by
// libcurl), on a multi handle that may carry other transfers at the same time.
class TransferJob {
public:
    TransferJob(const TransferRequest& request, const StopToken* stop,
                const TransferSettings& settings)
        : request_(request), settings_(settings), where_(request.where), method_(request.method) {
        state_.maxBodyBytes = settings.maxBodyBytes;
        state_.stop = stop;
    }
    TransferJob(const TransferJob&) = delete;
    TransferJob& operator=(const TransferJob&) = delete;

    // Sets the options and adds the first hop; false when the transfer cannot start
    // (its result then stays empty).
    bool start(CURLM* multi) {
        easy_ = makeCurlEasy();
        if (!easy_ || stopRequested(state_.stop) || !setCommonOptions()) return false;
        return addHop(multi);
    }

    // The multi handle has finished this job's hop with `code`. Returns true when
    // the whole transfer is done, false when it goes on with a redirect hop (never
    // when `mayFollow` is false).
    bool hopDone(CURLM* multi, CURLcode code, bool mayFollow = true) {
        curlMultiRemoveHandle(multi, easy_.get());
        added_ = false;
        if (code == CURLE_ABORTED_BY_CALLBACK) result_.stopped = true;
        result_.code = code;
        long status = 0;
        curlEasyGetinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
        long requestBytes = 0;
        curlEasyGetinfo(easy_.get(), CURLINFO_REQUEST_SIZE, &requestBytes);
        result_.connected = result_.connected || requestBytes > 0;
        result_.status = status;
        result_.body = std::move(state_.body);
        result_.headerBlock = std::move(state_.headerBlock);
        result_.where = where_;

        if (!mayFollow || result_.stopped || !request_.followRedirects ||
            !isRedirectStatus(status) || redirects_ >= settings_.maxRedirects) {
            return true;
        }
        const auto location = headerValue(result_.headerBlock, "Location");
        if (!location) return true;
        const auto next = resolveRedirect(where_, *location);
        if (!next) return true;
        if (where_.secure && !next->secure && !request_.followHttpsToHttp) return true;
        if ((status == 303 && method_ != HttpMethod::head) ||
            ((status == 301 || status == 302) && method_ == HttpMethod::post)) {
            method_ = HttpMethod::get;
        }
        where_ = *next;
        ++redirects_;
        if (!addHop(multi)) return true;
        return false;
    }

    // Ends a running hop from outside: stopped or silent for too long.
    void abort(CURLM* multi, CURLcode code) {
        if (added_) (void)hopDone(multi, code, false);
        result_.code = code;
        if (code == CURLE_ABORTED_BY_CALLBACK) result_.stopped = true;
    }

    bool idleTooLong(std::chrono::steady_clock::time_point now) const {
        return added_ && now - state_.lastActivity > settings_.idleTimeout;
    }
    CURL* easy() const { return easy_.get(); }
    TransferResult& result() { return result_; }

private:
    bool setCommonOptions() {
        CURL* handle = easy_.get();
        curlEasySetopt(handle, CURLOPT_NOSIGNAL, 1L);
        curlEasySetopt(handle, CURLOPT_BUFFERSIZE, 256L * 1024);  // fewer rounds for big pages
        curlEasySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        curlEasySetopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
        curlEasySetopt(handle, CURLOPT_HTTP_VERSION,
                       request_.http10 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
        // An HTTP/1.0 request is one request per connection: a redirect hop never
        // reuses a connection the server may already be closing.
        if (request_.http10) curlEasySetopt(handle, CURLOPT_FORBID_REUSE, 1L);
        curlEasySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                       static_cast<long>(settings_.connectTimeout.count()));
        curlEasySetopt(handle, CURLOPT_USERAGENT, request_.userAgent.c_str());
        curlEasySetopt(handle, CURLOPT_HTTPHEADER, request_.headers);
        curlEasySetopt(handle, CURLOPT_WRITEFUNCTION, onBody);
        curlEasySetopt(handle, CURLOPT_WRITEDATA, &state_);
        curlEasySetopt(handle, CURLOPT_HEADERFUNCTION, onHeaderLine);
        curlEasySetopt(handle, CURLOPT_HEADERDATA, &state_);
        curlEasySetopt(handle, CURLOPT_NOPROGRESS, 0L);
        curlEasySetopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
        curlEasySetopt(handle, CURLOPT_XFERINFODATA, &state_);
        proxy_ = request_.proxyAddress.empty() ? "" : "http://" + request_.proxyAddress;
        curlEasySetopt(handle, CURLOPT_PROXY,
                       proxy_.c_str());  // "": no proxy, not even from the environment
        if (!settings_.caFile.empty()) {
            curlEasySetopt(handle, CURLOPT_CAINFO, settings_.caFile.c_str());
        }
        if (request_.cookieStore) {
            CURLSH* store = sharedCookieStore();
            if (store == nullptr) return false;
            curlEasySetopt(handle, CURLOPT_COOKIEFILE, "");  // cookie engine on, nothing loaded
            curlEasySetopt(handle, CURLOPT_SHARE, store);
        }
        return true;
    }

    bool addHop(CURLM* multi) {
        state_.body.clear();
        state_.headerBlock.clear();
        connectUrl_ = where_.connectUrl();
        // A plain request through a proxy names the whole address.
        const bool proxied = !request_.proxyAddress.empty() && !where_.secure;
        target_ = wireTarget(proxied ? where_.absoluteUrl() : where_.target);
        prepareHop(easy_.get(), request_, method_, connectUrl_, target_);
        state_.endAfterHead = method_ == HttpMethod::head && !request_.body.empty();
        state_.lastActivity = std::chrono::steady_clock::now();
        state_.bytesSent = 0;
        added_ = curlMultiAddHandle(multi, easy_.get()) == CURLM_OK;
        if (!added_) result_.code = CURLE_FAILED_INIT;
        return added_;
    }

    const TransferRequest& request_;
    const TransferSettings& settings_;
    HttpTarget where_;
    HttpMethod method_;
    int redirects_ = 0;
    CurlEasy easy_;
    TransferState state_;
    TransferResult result_;
    std::string proxy_;
    std::string connectUrl_;
    std::string target_;
    bool added_ = false;
};

// Drives the jobs on one multi handle: starts them as `canStart` allows, finishes
// their hops, ends them all at a stop and each one that is silent for too long.
// `finished` gets each job's index as it completes.
void driveJobs(std::vector<std::unique_ptr<TransferJob>>& jobs, const StopToken* stop,
               const std::function<bool(std::size_t)>& canStart,
               const std::function<void(std::size_t)>& finished) {
    CurlMulti multi(curlMultiInit());
    std::vector<bool> started(jobs.size(), false);
    std::vector<bool> running(jobs.size(), false);
    std::size_t done = 0;
    auto finish = [&](std::size_t i) {
        running[i] = false;
        ++done;
        finished(i);
    };
    if (!multi) {
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            jobs[i]->result().code = CURLE_FAILED_INIT;
            finish(i);
        }
        return;
    }
    while (done < jobs.size()) {
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            if (started[i] || !canStart(i)) continue;
            started[i] = true;
            running[i] = true;
            if (!jobs[i]->start(multi.get())) finish(i);
        }
        if (done == jobs.size()) break;
        int stillRunning = 0;
        const bool failed = curlMultiPerform(multi.get(), &stillRunning) != CURLM_OK;
        int queued = 0;
        while (CURLMsg* message = curlMultiInfoRead(multi.get(), &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            for (std::size_t i = 0; i < jobs.size(); ++i) {
                if (running[i] && jobs[i]->easy() == message->easy_handle) {
                    if (jobs[i]->hopDone(multi.get(), message->data.result)) finish(i);
                    break;
                }
            }
        }
        const auto now = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            if (!running[i]) continue;
            if (failed || stopRequested(stop)) {
                jobs[i]->abort(multi.get(), failed ? CURLE_FAILED_INIT : CURLE_ABORTED_BY_CALLBACK);
                finish(i);
            } else if (jobs[i]->idleTooLong(now)) {
                jobs[i]->abort(multi.get(), CURLE_OPERATION_TIMEDOUT);
                finish(i);
            }
        }
        if (stopRequested(stop)) {
            // What never started is stopped too.
            for (std::size_t i = 0; i < jobs.size(); ++i) {
                if (started[i]) continue;
                started[i] = true;
                jobs[i]->result().stopped = true;
                jobs[i]->result().code = CURLE_ABORTED_BY_CALLBACK;
                ++done;
                finished(i);
            }
            break;
        }
        if (done < jobs.size()) curlMultiPoll(multi.get(), nullptr, 0, poll_slice_ms, nullptr);
    }
}

}  // namespace

TransferResult performTransfer(const TransferRequest& request, const StopToken* stop,
                               const TransferSettings& settings) {
    std::vector<std::unique_ptr<TransferJob>> jobs;
    jobs.push_back(std::make_unique<TransferJob>(request, stop, settings));
    driveJobs(
        jobs, stop, [](std::size_t) { return true; }, [](std::size_t) {});
    return std::move(jobs.front()->result());
}

void performTransfers(std::span<const TransferRequest> requests, const StopToken* stop,
                      const TransferSettings& settings, TransferLimits limits,
                      const std::function<void(std::size_t, TransferResult)>& done) {
    std::vector<std::unique_ptr<TransferJob>> jobs;
    std::vector<std::string> hosts;
    for (const TransferRequest& request : requests) {
        jobs.push_back(std::make_unique<TransferJob>(request, stop, settings));
        hosts.push_back(request.where.host + ":" + std::to_string(request.where.port));
    }
    std::vector<bool> inFlight(requests.size(), false);
    auto count = [&](auto&& match) {
        int n = 0;
        for (std::size_t i = 0; i < inFlight.size(); ++i) n += inFlight[i] && match(i) ? 1 : 0;
        return n;
    };
    const int total = std::max(1, limits.total);
    const int perHost = std::max(1, limits.perHost);
    driveJobs(
        jobs, stop,
        [&](std::size_t i) {
            if (count([](std::size_t) { return true; }) >= total) return false;
            if (count([&](std::size_t k) { return hosts[k] == hosts[i]; }) >= perHost) return false;
            inFlight[i] = true;
            return true;
        },
        [&](std::size_t i) {
            inFlight[i] = false;
            done(i, std::move(jobs[i]->result()));
        });
}

}  // namespace orvanix
