#pragma once

// One request's transfer, hop after hop, on a multi handle that may carry other
// transfers at the same time.

#include <chrono>
#include <string>

#include "web/curl_handles.h"
#include "web/curl_transfer.h"
#include "web/curl_transfer_body.h"

namespace orvanix {

// Redirects are followed here, not by libcurl, hop by hop.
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
    bool start(CURLM* multi);

    // The multi handle has finished this job's hop with `code`. Returns true when
    // the whole transfer is done, false when it goes on with a redirect hop (never
    // when `mayFollow` is false).
    bool hopDone(CURLM* multi, CURLcode code, bool mayFollow = true);

    // Ends a running hop from outside: stopped or silent for too long.
    void abort(CURLM* multi, CURLcode code);

    bool idleTooLong(std::chrono::steady_clock::time_point now) const {
        return added_ && now - state_.lastActivity > settings_.idleTimeout;
    }
    CURL* easy() const { return easy_.get(); }
    TransferResult& result() { return result_; }

private:
    bool setCommonOptions();
    bool addHop(CURLM* multi);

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

}  // namespace orvanix
