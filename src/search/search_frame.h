#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "search/search_inputs.h"
#include "search/search_port.h"
#include "sources/answer_reader.h"
#include "web/fetch_settings.h"
#include "web/request_extras.h"
#include "web/stop_token.h"

namespace orvanix {

// One page a search fetches: its address and the label that the page's rows
// carry (the netdisk search's site name, for example).
struct PageRequest {
    std::string address;
    std::string label;
    // The same page at the source's other hosts, asked for in turn when the one
    // before could not be reached or answered with a server error.
    std::vector<std::string> mirrors = {};
    // Headers and a body of the source's own (sent by the request routine).
    RequestExtras extras = {};
    // The source that reads the page, for an engine that asks several at once
    // (-1: the engine's one source of the moment).
    int source = -1;
    // How the page is fetched, when not the engine's way.
    std::optional<FetchRoute> route = std::nullopt;
    // Named before the host in the health lines (a source's name), when not empty.
    std::string healthName = {};
};

// What differs from one search tab to another: which pages to fetch and how to
// cut them. The frame (runSearch) does the rest once for every tab.
class SearchEngine {
public:
    virtual ~SearchEngine() = default;
    // Runs after the list has been emptied: reads what the whole search needs.
    virtual void prepare(const TabInputs& inputs, SearchPort& port) {
        (void)inputs;
        (void)port;
    }
    // The next page to fetch, reading the inputs now; nothing ends the pages.
    virtual std::optional<PageRequest> nextPage(const TabInputs& inputs, SearchPort& port) = 0;
    // What reads a fetched page: the reader of the source that asked for it.
    virtual const AnswerReader& reader(const PageRequest& request) const = 0;
    // How the pages are fetched.
    virtual FetchRoute fetchRoute() const { return FetchRoute::pageFetch; }
    // Whether the first page must be complete before the others are asked for, as
    // when its reply sets the cookies that the later pages carry.
    virtual bool firstPageFirst() const { return false; }
    // Milliseconds to wait before each page after the first, for sites that turn
    // away clients asking too fast (one page after another only).
    virtual int delayMs() const { return 0; }
    // The rows of one fetched page, or the failure the answer itself states; by
    // default what reader() makes of it. Empty once stopped.
    virtual AnswerRows rowsOf(const PageRequest& request, std::string_view body,
                              const StopToken& stop) const;
    // The pages the search fetches, as far as known after the last nextPage;
    // -1 when the engine cannot tell.
    virtual int plannedPages() const { return -1; }
    // Whether, after prepare, the pages are all asked for at once and each page's
    // rows listed as soon as it is in, whatever the order (several sources at once).
    virtual bool listsAsTheyCome() const { return false; }
};

// A search worker's whole run: empties the list, fetches and cuts page after page,
// adding each page's rows in one step numbered from the row count of that step,
// then the end steps ("搜索完成", start button enabled, row count) and how each host
// did (port.showHealth). Once `stop` is
// set it returns at the next check and performs none of the end steps; a page
// fetch in progress is aborted through the same token.
//
// One page after another, the engine reads `inputs` as they are when it asks for
// each page, so an edit made meanwhile reaches the later pages. With `fetch`
// parallel the pages are fetched at the same time, within its limits; the inputs
// are then read once, when the search starts, while everything else (rows in page
// order, their numbers, the status texts and their order, the end steps, stop) is
// as in the run one page after another.
//
// An engine that lists as they come has every page asked for at once, within
// `fetch`'s limits (or, with those at one page at a time, kAllSourcesFetch's),
// from the inputs as they were when the search started.
void runSearch(SearchEngine& engine, const TabInputs& inputs, SearchPort& port,
               const StopToken& stop, const FetchSettings& fetch = {});

// The limits of a search that asks several sources at once when none are set.
inline constexpr FetchSettings kAllSourcesFetch{12, 3};

// The body of one page fetched the way `route` names (empty on failure, with the
// reason in `failure`, UTF-8; emptied when a page came).
std::string fetchPageBody(FetchRoute route, std::string_view address, const StopToken& stop,
                          std::string& failure);
// The same with the request's own headers and body, when it has any.
std::string fetchPageBody(FetchRoute route, std::string_view address, const RequestExtras& extras,
                          const StopToken& stop, std::string& failure);

}  // namespace orvanix
