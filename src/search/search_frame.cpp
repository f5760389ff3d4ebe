#include "search/search_frame.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "search/search_texts.h"
#include "search/source_health.h"
#include "sources/answer_rows.h"
#include "web/fetch_failure.h"
#include "web/http_request.h"
#include "web/page_fetch.h"
#include "web/prepared_transfer.h"

namespace orvanix {

AnswerRows SearchEngine::rowsOf(const PageRequest& request, std::string_view body,
                                const StopToken& stop) const {
    return reader(request).read(body, request.label, stop);
}

std::string fetchPageBody(FetchRoute route, std::string_view address, const StopToken& stop,
                          std::string& failure) {
    switch (route) {
        case FetchRoute::pageTextRequest:
            return httpRequestRoutine(address, {.failure = &failure}, &stop);
        case FetchRoute::pageFetch:
            break;
    }
    return pageFetch(address, &stop, failure);
}

std::string fetchPageBody(FetchRoute route, std::string_view address, const RequestExtras& extras,
                          const StopToken& stop, std::string& failure) {
    if (extras.empty()) return fetchPageBody(route, address, stop, failure);
    if (!extras.refusal.empty()) {
        failure = extras.refusal;
        return {};
    }
    std::string headers = extras.headers;
    return httpRequestRoutine(address,
                              {.method = extras.post ? 1 : 0,
                               .postText = extras.body,
                               .extraHeaders = &headers,
                               .failure = &failure},
                              &stop);
}

namespace {

// Pages listed of pages planned, shown on the tab as they change.
class Progress {
public:
    Progress(const SearchEngine& engine, SearchPort& port) : engine_(engine), port_(port) {}
    // More pages may be planned now.
    void planned() {
        const int planned = engine_.plannedPages();
        // Each showing is a request to the window: only when something changed.
        if (done_ == shownDone_ && planned == shownPlanned_) return;
        shownDone_ = done_;
        shownPlanned_ = planned;
        port_.showProgress(done_, planned);
    }
    void listed() {
        ++done_;
        planned();
    }

private:
    const SearchEngine& engine_;
    SearchPort& port_;
    int done_ = 0;
    int shownDone_ = -1, shownPlanned_ = -2;
};

// What the pages of one search count as they are listed.
struct PageTally {
    SourceHealth health;
    Progress progress;
};

// Cuts one fetched page and lists its records. Returns false once stopped.
bool listBody(SearchEngine& engine, SearchPort& port, const StopToken& stop,
              const PageRequest& request, std::string_view body, std::string_view failure,
              PageTally& tally, std::string_view answeredAt = {}) {
    if (stop.stopRequested()) return false;
    AnswerRows answer = engine.rowsOf(request, body, stop);
    // A page the host answered may still say it refused, or not be readable.
    if (failure.empty() && !body.empty() && !answer.failure.empty()) failure = answer.failure;
    if (stop.stopRequested()) return false;
    // Numbered from the rows present when the page is added, so a list emptied
    // meanwhile starts again from 1.
    if (!answer.rows.empty()) port.addPage(answer.rows);
    const std::string_view where =
        answeredAt.empty() ? std::string_view(request.address) : answeredAt;
    tally.health.countPage(where, failure, static_cast<int>(answer.rows.size()), request.healthName,
                           answer.note);
    if (stop.stopRequested()) return false;
    tally.progress.listed();
    return !stop.stopRequested();
}

// After the page failed at `failed` with `failure`: while the host is gone or
// broken, the same page from the request's next mirror. Gives where the page was
// last asked for, with `body` and `failure` from there; each host that failed is
// counted in the health lines.
std::string askMirrors(FetchRoute route, const PageRequest& request, std::string failed,
                       const StopToken& stop, std::string& body, std::string& failure,
                       SourceHealth& health) {
    for (const std::string& mirror : request.mirrors) {
        if (stop.stopRequested() || !anotherHostMayAnswer(failure)) break;
        health.countPage(failed, failure, 0, request.healthName);
        failed = mirror;
        failure.clear();
        body = fetchPageBody(route, mirror, request.extras, stop, failure);
    }
    return failed;
}

// Fetches, cuts and lists one page. Returns false once stopped.
bool listPage(SearchEngine& engine, SearchPort& port, const StopToken& stop,
              const PageRequest& request, PageTally& tally) {
    std::string failure;
    const FetchRoute route = request.route.value_or(engine.fetchRoute());
    std::string body = fetchPageBody(route, request.address, request.extras, stop, failure);
    const std::string address =
        askMirrors(route, request, request.address, stop, body, failure, tally.health);
    return listBody(engine, port, stop, request, body, failure, tally, address);
}

// Fetches the pages at once and lists them as they arrive: in their order (a page
// is listed when it and every page before it are in), or else each as soon as it
// is in. Returns false once stopped.
bool listPagesAtOnce(SearchEngine& engine, SearchPort& port, const StopToken& stop,
                     std::span<const PageRequest> requests, const FetchSettings& fetch,
                     PageTally& tally, bool inOrder = true) {
    struct Arrived {
        std::string body;
        std::string failure;
        std::string answeredAt;  // empty: the request's own address
    };
    std::vector<std::optional<PreparedTransfer>> prepared;
    std::vector<TransferRequest> transfers;
    std::vector<std::size_t> pageOfTransfer;
    std::vector<std::optional<Arrived>> arrived(requests.size());
    for (std::size_t page = 0; page < requests.size(); ++page) {
        const PageRequest& request = requests[page];
        const FetchRoute route = request.route.value_or(engine.fetchRoute());
        if (!request.extras.refusal.empty()) {
            arrived[page] = Arrived{{}, request.extras.refusal, {}};
            continue;
        }
        prepared.push_back(
            !request.extras.empty() ? preparePageTextRequest(request.address, request.extras)
            : route == FetchRoute::pageTextRequest ? preparePageTextRequest(request.address)
                                                   : preparePageFetch(request.address));
        if (prepared.back()) {
            transfers.push_back(prepared.back()->request);
            pageOfTransfer.push_back(page);
        } else {
            arrived[page] = Arrived{{}, "地址无效", {}};
        }
    }
    std::size_t next = 0;
    std::size_t listed = 0;
    bool listing = true;
    auto listOne = [&](std::size_t page) {
        const Arrived got = std::move(*arrived[page]);
        arrived[page].reset();
        listing = listBody(engine, port, stop, requests[page], got.body, got.failure, tally,
                           got.answeredAt);
        ++listed;
    };
    auto listArrived = [&] {
        if (!inOrder) {
            for (std::size_t page = 0; listing && page < requests.size(); ++page) {
                if (arrived[page]) listOne(page);
            }
            return;
        }
        while (listing && next < requests.size() && arrived[next]) listOne(next++);
    };
    listArrived();
    // Pages whose host was gone or broken wait for their mirrors, asked once the
    // others are in, so that the rows stay in page order.
    std::vector<std::optional<Arrived>> forMirrors(requests.size());
    static const TransferSettings defaults;
    performTransfers(
        transfers, &stop, defaults, {fetch.parallel, fetch.perHost},
        [&](std::size_t index, TransferResult result) {
            if (!listing || stop.stopRequested()) return;
            const std::size_t page = pageOfTransfer[index];
            Arrived got{std::move(result.body), fetchFailure(result, result.where), {}};
            if (!requests[page].mirrors.empty() && anotherHostMayAnswer(got.failure)) {
                forMirrors[page] = std::move(got);
                return;
            }
            arrived[page] = std::move(got);
            listArrived();
        });
    for (std::size_t page = 0; page < requests.size() && listing; ++page) {
        if (!forMirrors[page] || stop.stopRequested()) continue;
        Arrived& got = *forMirrors[page];
        got.answeredAt =
            askMirrors(requests[page].route.value_or(engine.fetchRoute()), requests[page],
                       requests[page].address, stop, got.body, got.failure, tally.health);
        arrived[page] = std::move(got);
        listArrived();
    }
    return listing && listed == requests.size() && !stop.stopRequested();
}

// Waits `ms` milliseconds, in short steps so that a stop ends the wait soon.
void waitUnlessStopped(int ms, const StopToken& stop) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stop.stopRequested() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 20)));
    }
}

// The pages one after another, each asked for when the one before is listed.
bool listPagesInTurn(SearchEngine& engine, const TabInputs& inputs, SearchPort& port,
                     const StopToken& stop, PageTally& tally) {
    bool first = true;
    while (!stop.stopRequested()) {
        const std::optional<PageRequest> request = engine.nextPage(inputs, port);
        if (stop.stopRequested()) return false;
        if (!request) return true;
        tally.progress.planned();
        if (!first) waitUnlessStopped(engine.delayMs(), stop);
        first = false;
        if (stop.stopRequested()) return false;
        if (!listPage(engine, port, stop, *request, tally)) return false;
    }
    return false;
}

// All the pages, read once, then fetched at the same time; listed in their order,
// or as they come.
bool listPagesInParallel(SearchEngine& engine, const TabInputs& inputs, SearchPort& port,
                         const StopToken& stop, const FetchSettings& fetch, PageTally& tally,
                         bool inOrder = true) {
    std::vector<PageRequest> requests;
    while (!stop.stopRequested()) {
        std::optional<PageRequest> request = engine.nextPage(inputs, port);
        if (!request) break;
        requests.push_back(std::move(*request));
    }
    if (stop.stopRequested()) return false;
    if (!requests.empty()) tally.progress.planned();
    std::span<const PageRequest> rest = requests;
    if (engine.firstPageFirst() && !rest.empty()) {
        if (!listPage(engine, port, stop, rest.front(), tally)) return false;
        rest = rest.subspan(1);
    }
    return listPagesAtOnce(engine, port, stop, rest, fetch, tally, inOrder);
}

}  // namespace

void runSearch(SearchEngine& engine, const TabInputs& inputs, SearchPort& port,
               const StopToken& stop, const FetchSettings& fetch) {
    if (stop.stopRequested()) return;
    port.clearRows();
    // Pages asked for at once all see the inputs of one moment, the start.
    const TabInputs atStart(inputs.snapshot());
    const TabInputs& read = fetch.isParallel() ? atStart : inputs;
    engine.prepare(read, port);
    PageTally tally{{}, Progress(engine, port)};
    bool ended = false;
    if (engine.listsAsTheyCome()) {
        // Several sources at once: each one's rows as soon as they are in, so that a
        // slow source holds back no other.
        const FetchSettings limits = fetch.isParallel() ? fetch : kAllSourcesFetch;
        ended = listPagesInParallel(engine, atStart, port, stop, limits, tally, false);
    } else {
        ended = fetch.isParallel() ? listPagesInParallel(engine, read, port, stop, fetch, tally)
                                   : listPagesInTurn(engine, read, port, stop, tally);
    }
    if (!ended || stop.stopRequested()) return;
    port.endProgress();
    port.setStatus(kStatusPart, search_text::kFinished);
    port.enableStart();
    port.setStatus(kRowCountPart, std::to_string(port.rowCount()));
    port.showHealth(tally.health.lines());
}

}  // namespace orvanix
