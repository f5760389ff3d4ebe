/*
 * Runs libcurl transfers on a multi handle, either one request or a batch. driveJobs is the loop
 * both share. It starts jobs when a caller's predicate allows, and hands completed hops back to
 * each TransferJob. It aborts jobs on a stop, on a failed perform, or when a job is idle too long,
 * and reports each finished index. performTransfers uses the predicate and the callback to cap
 * transfers in flight, both overall and per host and port.
 */
#include "web/curl_transfer.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "web/curl_transfer_job.h"

namespace orvanix {

namespace {

constexpr int poll_slice_ms = 50;  // how often a running transfer looks at its stop token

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
    // Without a multi handle no job starts; each one is marked failed and reported, and canStart
    // is never asked.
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
            // A job that cannot start is finished at once. Its started flag stays true, so it is
            // never tried again.
            if (!jobs[i]->start(multi.get())) finish(i);
        }
        // If every job has already finished, for example because all failed to start, the perform
        // and the wait below are skipped.
        if (done == jobs.size()) break;
        int stillRunning = 0;
        const bool failed = curlMultiPerform(multi.get(), &stillRunning) != CURLM_OK;
        int queued = 0;
        while (CURLMsg* message = curlMultiInfoRead(multi.get(), &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            for (std::size_t i = 0; i < jobs.size(); ++i) {
                if (running[i] && jobs[i]->easy() == message->easy_handle) {
                    // hopDone returns false while the job goes on with another hop, which leaves
                    // it running for a later message. The search stops at the first matching job.
                    if (jobs[i]->hopDone(multi.get(), message->data.result)) finish(i);
                    break;
                }
            }
        }
        const auto now = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            if (!running[i]) continue;
            // A failed perform ends every running job with CURLE_FAILED_INIT; a stop ends them
            // with CURLE_ABORTED_BY_CALLBACK.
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
                // These jobs never ran, so done is counted here directly instead of through
                // finish.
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
    // Limits below 1 are raised to 1, so a total of 0 still lets one transfer run at a time.
    const int total = std::max(1, limits.total);
    const int perHost = std::max(1, limits.perHost);
    driveJobs(
        jobs, stop,
        [&](std::size_t i) {
            if (count([](std::size_t) { return true; }) >= total) return false;
            // Jobs are asked in index order, so earlier requests get free slots first. A job
            // refused here is asked again on the next pass of the loop.
            if (count([&](std::size_t k) { return hosts[k] == hosts[i]; }) >= perHost) return false;
            // The job is marked in flight when it is allowed and cleared in the completion
            // callback, so both counts cover exactly the running jobs.
            inFlight[i] = true;
            return true;
        },
        [&](std::size_t i) {
            inFlight[i] = false;
            done(i, std::move(jobs[i]->result()));
        });
}

}  // namespace orvanix
