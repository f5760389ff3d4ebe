#include "search/search_frame.h"

#include <algorithm>

#include "search/search_texts.h"
#include "search/source_health.h"
#include "web/escape_decoding.h"
#include "web/http_request.h"
#include "web/page_fetch.h"
#include "web/text_cut.h"
#include "web/url_coding.h"

namespace orvanix {

std::vector<std::string> SearchEngine::cutRecords(std::string_view page) const {
    const RecordRule& rule = records();
    return allTextsBetween(page, rule.left, rule.right);
}

RowCells SearchEngine::rowOf(std::string_view record, const PageRequest& request) const {
    return cellsByRules(record, records().fields, request.label);
}

RowCells cellsByRules(std::string_view record, std::span<const FieldRule> fields,
                      std::string_view label) {
    int columns = 1;
    for (const FieldRule& field : fields) columns = std::max(columns, field.column + 1);
    RowCells cells(static_cast<std::size_t>(columns));
    // The decoded forms are made on first use, once per record.
    std::optional<std::string> percentDecoded;
    std::optional<std::string> escapeDecoded;
    for (const FieldRule& field : fields) {
        std::string& cell = cells[static_cast<std::size_t>(field.column)];
        std::string_view source = record;
        switch (field.from) {
            case CutFrom::label:
                cell = label;
                continue;
            case CutFrom::percentDecoded:
                if (!percentDecoded) percentDecoded = percentDecoding(record);
                source = *percentDecoded;
                break;
            case CutFrom::escapeDecoded:
                if (!escapeDecoded) escapeDecoded = escapeDecoding(record);
                source = *escapeDecoded;
                break;
            case CutFrom::record:
                break;
        }
        cell = textBetween(source, field.left, field.right);
        if (field.finish) cell = field.finish(std::move(cell));
    }
    return cells;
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

namespace {

// Fetches and cuts one page and lists its records. Returns false once stopped.
bool listPage(SearchEngine& engine, SearchPort& port, const StopToken& stop,
              const PageRequest& request, SourceHealth& health) {
    std::string failure;
    const std::string body = fetchPageBody(engine.fetchRoute(), request.address, stop, failure);
    if (stop.stopRequested()) return false;
    const std::vector<std::string> records = engine.cutRecords(textFromBuffer(body));
    std::vector<RowCells> rows;
    rows.reserve(records.size());
    for (const std::string& record : records) {
        if (stop.stopRequested()) return false;
        rows.push_back(engine.rowOf(record, request));
    }
    // Numbered from the rows present when the page is added, so a list emptied
    // meanwhile starts again from 1.
    if (!rows.empty()) port.addPage(rows);
    health.countPage(request.address, failure, static_cast<int>(rows.size()));
    return !stop.stopRequested();
}

}  // namespace

void runSearch(SearchEngine& engine, SearchPort& port, const StopToken& stop) {
    if (stop.stopRequested()) return;
    port.clearRows();
    engine.prepare(port);
    SourceHealth health;
    while (!stop.stopRequested()) {
        const std::optional<PageRequest> request = engine.nextPage(port);
        if (stop.stopRequested()) return;
        if (!request) break;
        if (!listPage(engine, port, stop, *request, health)) return;
    }
    if (stop.stopRequested()) return;
    port.setStatus(kStatusPart, search_text::kFinished);
    port.enableStart();
    port.setStatus(kRowCountPart, std::to_string(port.rowCount()));
    port.showHealth(health.lines());
}

}  // namespace orvanix
