/*
 * Runs one request as a chain of hops on a multi handle shared with other transfers. start creates
 * the easy handle, sets the options every hop shares and adds the first hop. When the multi loop
 * reports that a hop has finished, hopDone takes the handle out, moves the received head and body
 * into the result and asks redirectHop about a next hop; if there is one, the same easy handle
 * goes back in with a new target and method. The callbacks reach state_ through pointers set once
 * in setCommonOptions, and addHop resets that state before each hop.
 */
#include "web/curl_transfer_job.h"

#include <utility>

#include "web/curl_global.h"
#include "web/curl_transfer_redirect.h"

namespace orvanix {

namespace {

// Sets the per-request options of one hop.
void prepareHop(CURL* easy, const TransferRequest& request, HttpMethod method,
                const std::string& connectUrl, const std::string& target) {
    // The connection URL always ends in "/"; the request target that goes on the wire is set apart
    // from it on the next line.
    curlEasySetopt(easy, CURLOPT_URL, connectUrl.c_str());
    curlEasySetopt(easy, CURLOPT_REQUEST_TARGET, target.c_str());
    // Clears any custom verb from an earlier hop, so that a HEAD-with-body hop redirected to a GET
    // really goes out as GET.
    curlEasySetopt(easy, CURLOPT_CUSTOMREQUEST, nullptr);
    switch (method) {
        case HttpMethod::get:
            curlEasySetopt(easy, CURLOPT_HTTPGET, 1L);
            break;
        case HttpMethod::post:
            if (request.form) {
                // A multipart form takes precedence; `body` is not sent in that case.
                curlEasySetopt(easy, CURLOPT_MIMEPOST, request.form);
                break;
            }
            curlEasySetopt(easy, CURLOPT_POST, 1L);
            curlEasySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                           static_cast<curl_off_t>(request.body.size()));
            // An empty view may have a null data pointer, so a literal "" is passed instead; with
            // a size of 0 no body bytes go out.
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

}  // namespace

// Fails when no handle can be made, a stop is already requested or the cookie store is
// unavailable. A failed addHop also fails, leaving CURLE_FAILED_INIT in the result.
bool TransferJob::start(CURLM* multi) {
    easy_ = makeCurlEasy();
    if (!easy_ || stopRequested(state_.stop) || !setCommonOptions()) return false;
    return addHop(multi);
}

bool TransferJob::hopDone(CURLM* multi, CURLcode code, bool mayFollow) {
    curlMultiRemoveHandle(multi, easy_.get());
    added_ = false;
    // Only the progress callback's stop, or abort() with this code, yields
    // CURLE_ABORTED_BY_CALLBACK; hitting the body cap ends the hop with another code.
    if (code == CURLE_ABORTED_BY_CALLBACK) result_.stopped = true;
    result_.code = code;
    long status = 0;
    curlEasyGetinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
    long requestBytes = 0;
    curlEasyGetinfo(easy_.get(), CURLINFO_REQUEST_SIZE, &requestBytes);
    // Once any hop has sent request bytes, connected stays true, even when a later redirect hop
    // fails to connect.
    result_.connected = result_.connected || requestBytes > 0;
    result_.status = status;
    // The result keeps only the last hop's head and body. addHop clears the moved-from state
    // before the next hop.
    result_.body = std::move(state_.body);
    result_.headerBlock = std::move(state_.headerBlock);
    result_.where = where_;

    // With maxRedirects 3, hops 1 to 3 may follow; once redirects_ reaches 3, the fourth 3xx
    // response becomes the final result as it is.
    if (!mayFollow || result_.stopped || redirects_ >= settings_.maxRedirects) return true;
    // Reads result_.headerBlock, because state_'s copy was moved out just above.
    const auto next = redirectHop(request_, where_, method_, status, result_.headerBlock);
    if (!next) return true;
    where_ = next->where;
    method_ = next->method;
    ++redirects_;
    // If the next hop cannot be added, the transfer ends with the redirect response already
    // recorded and code CURLE_FAILED_INIT.
    if (!addHop(multi)) return true;
    return false;
}

void TransferJob::abort(CURLM* multi, CURLcode code) {
    // mayFollow false makes sure no redirect hop is added while aborting. The code is then set
    // even when no hop was in the multi handle.
    if (added_) (void)hopDone(multi, code, false);
    result_.code = code;
    if (code == CURLE_ABORTED_BY_CALLBACK) result_.stopped = true;
}

bool TransferJob::setCommonOptions() {
    CURL* handle = easy_.get();
    curlEasySetopt(handle, CURLOPT_NOSIGNAL, 1L);
    curlEasySetopt(handle, CURLOPT_BUFFERSIZE, 256L * 1024);  // fewer rounds for big pages
    curlEasySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Off because redirects are followed hop by hop in hopDone, which applies the job's own rules
    // on downgrades and methods.
    curlEasySetopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curlEasySetopt(handle, CURLOPT_HTTP_VERSION,
                   request_.http10 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
    // An HTTP/1.0 request is one request per connection: a redirect hop never
    // reuses a connection the server may already be closing.
    if (request_.http10) curlEasySetopt(handle, CURLOPT_FORBID_REUSE, 1L);
    curlEasySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(settings_.connectTimeout.count()));
    curlEasySetopt(handle, CURLOPT_USERAGENT, request_.userAgent.c_str());
    // The list is not copied here: the caller's header list must outlive the transfer.
    curlEasySetopt(handle, CURLOPT_HTTPHEADER, request_.headers);
    curlEasySetopt(handle, CURLOPT_WRITEFUNCTION, onBody);
    // The callbacks hold &state_, so the job must stay at one address; copying is deleted for this
    // reason.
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
        // Without the shared store, the transfer does not start at all rather than running without
        // cookies.
        if (store == nullptr) return false;
        curlEasySetopt(handle, CURLOPT_COOKIEFILE, "");  // cookie engine on, nothing loaded
        curlEasySetopt(handle, CURLOPT_SHARE, store);
    }
    return true;
}

bool TransferJob::addHop(CURLM* multi) {
    state_.body.clear();
    state_.headerBlock.clear();
    connectUrl_ = where_.connectUrl();
    // A plain request through a proxy names the whole address.
    const bool proxied = !request_.proxyAddress.empty() && !where_.secure;
    target_ = wireTarget(proxied ? where_.absoluteUrl() : where_.target);
    prepareHop(easy_.get(), request_, method_, connectUrl_, target_);
    // Matches the HEAD-with-body branch of prepareHop, which is the only case where the head alone
    // ends the hop.
    state_.endAfterHead = method_ == HttpMethod::head && !request_.body.empty();
    // The idle clock starts fresh for each hop rather than from the previous hop's last byte.
    state_.lastActivity = std::chrono::steady_clock::now();
    state_.bytesSent = 0;
    // added_ gates both idleTooLong and the handle removal in abort.
    added_ = curlMultiAddHandle(multi, easy_.get()) == CURLM_OK;
    if (!added_) result_.code = CURLE_FAILED_INIT;
    return added_;
}

}  // namespace orvanix
