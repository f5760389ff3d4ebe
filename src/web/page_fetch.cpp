/*
 * Fetches one page with a plain GET. preparePageFetch turns the URL into a TransferRequest with
 * fixed headers, and each pageFetch overload passes it to performTransfer. The overloads differ
 * only in the settings used and in whether a failure reason is reported. Default settings are a
 * function-local static built on first use.
 */
#include "web/page_fetch.h"

#include "web/curl_handles.h"
#include "web/curl_transfer.h"
#include "web/fetch_failure.h"
#include "web/prepared_transfer.h"

namespace orvanix {

namespace {

constexpr const char* page_fetch_agent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

}  // namespace

std::string pageFetch(std::string_view url, const StopToken* stop) {
    static const TransferSettings defaults;
    return pageFetch(url, stop, defaults);
}

std::optional<PreparedTransfer> preparePageFetch(std::string_view url) {
    // An empty URL is rejected before splitHttpUrl is tried.
    const auto where = url.empty() ? std::nullopt : splitHttpUrl(url);
    if (!where) return std::nullopt;
    PreparedTransfer prepared;
    // request.headers is taken from prepared.headers, so the two travel together in one
    // PreparedTransfer.
    if (!prepared.headers.append("Accept: */*")) return std::nullopt;
    TransferRequest& request = prepared.request;
    request.where = *where;
    request.method = HttpMethod::get;
    request.http10 = true;
    request.userAgent = page_fetch_agent;
    request.headers = prepared.headers.get();
    request.followRedirects = true;
    return prepared;
}

namespace {

std::string fetch(std::string_view url, const StopToken* stop, const TransferSettings& settings,
                  std::string* failure) {
    // Cleared first so a success leaves no earlier reason; afterwards the reason is whatever
    // fetchFailure gives for the result.
    if (failure) failure->clear();
    const std::optional<PreparedTransfer> prepared = preparePageFetch(url);
    if (!prepared) {
        if (failure) *failure = "地址无效";
        return {};
    }
    TransferResult result = performTransfer(prepared->request, stop, settings);
    if (failure) *failure = fetchFailure(result, result.where);
    return std::move(result.body);
}

}  // namespace

std::string pageFetch(std::string_view url, const StopToken* stop,
                      const TransferSettings& settings) {
    return fetch(url, stop, settings, nullptr);
}

std::string pageFetch(std::string_view url, const StopToken* stop, std::string& failure) {
    static const TransferSettings defaults;
    return fetch(url, stop, defaults, &failure);
}

std::string_view textFromBuffer(std::string_view buffer) {
    // npos as the length takes the whole buffer when it has no zero byte.
    return buffer.substr(0, buffer.find('\0'));
}

}  // namespace orvanix
