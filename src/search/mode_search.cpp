#include "search/mode_search.h"

#include "sources/answer_rows.h"
#include "web/ascii.h"
#include "web/page_fetch.h"

namespace orvanix {

namespace {

// The host part of "host", "host:port" or "scheme://host[:port][/path]".
std::string_view hostName(std::string_view host) {
    if (const std::size_t scheme = host.find("://"); scheme != std::string_view::npos)
        host.remove_prefix(scheme + 3);
    host = host.substr(0, host.find('/'));
    if (!host.empty() && host.front() == '[') return host.substr(0, host.find(']') + 1);
    return host.substr(0, host.find(':'));
}

}  // namespace

bool sourceIsReady(const BoundSource& source) {
    if (!source.missingSettings.empty() || source.hosts.empty()) return false;
    std::string host = asciiLower(hostName(source.hosts.front()));
    while (host.ends_with(".")) host.pop_back();
    // The addresses kept for documentation never answer either.
    for (const std::string_view documentation : {"192.0.2.", "198.51.100.", "203.0.113."}) {
        if (host.rfind(documentation, 0) == 0) return false;
    }
    return !host.empty() && host != "invalid" && !host.ends_with(".invalid");
}

ModeSearch::ModeSearch(std::vector<BoundSource> sources, int sourceColumn)
    : sources_(std::move(sources)), sourceColumn_(sourceColumn) {
    for (const BoundSource& source : sources_) {
        sourceCells_.push_back(source.definition ? source.definition->name : "");
    }
}

void ModeSearch::prepare(const TabInputs& inputs, SearchPort&) {
    count_ = countFromText(inputs.count().text);
    nextSource_ = 0;
    pages_ = 0;
    page_ = 0;
    pagesBefore_ = 0;
    all_ = !sources_.empty() && inputs.mode().index == static_cast<int>(sources_.size());
}

std::optional<PageRequest> ModeSearch::nextPage(const TabInputs& inputs, SearchPort& port) {
    if (all_) return nextOfAll(inputs, port);
    while (page_ >= pages_) {
        // The running source is done (or none ran yet): the next one's turn.
        if (nextSource_ >= static_cast<int>(sources_.size())) return std::nullopt;
        const int candidate = nextSource_++;
        if (inputs.mode().index != candidate) continue;
        source_ = candidate;
        const SourceDefinition& source = running();
        if (!source.description.empty()) port.setStatus(kDescriptionPart, source.description);
        pagesBefore_ += pages_;
        pages_ = source.pageCount(count_);
        page_ = 0;
        // A source whose settings are not written asks nothing, and says why.
        const std::string missing = sources_[static_cast<std::size_t>(source_)].missingText();
        if (!missing.empty()) {
            port.setStatus(kDescriptionPart, missing);
            pages_ = 0;
        }
    }
    ++page_;
    return runningPage(inputs);
}

// The running source's page page_, with the keyword as the tab has it now.
PageRequest ModeSearch::runningPage(const TabInputs& inputs) const {
    const SourceDefinition& source = running();
    const std::string keyword = source.encodedKeyword(inputs.keyword());
    // A service that answers every record at once is asked for as many as the count.
    const std::string count = std::to_string(count_);
    TemplateValues values;
    values.keyword = keyword;
    values.count = count;
    values.page = page_ - 1 + source.firstPage;
    values.offset = (page_ - 1) * source.perPage;
    PageRequest request = sourcePage(sources_[static_cast<std::size_t>(source_)], values);
    request.source = source_;
    return request;
}

// Every page of every ready source, source after source; the pages are then asked
// for at once.
std::optional<PageRequest> ModeSearch::nextOfAll(const TabInputs& inputs, SearchPort& port) {
    while (page_ >= pages_) {
        if (nextSource_ >= static_cast<int>(sources_.size())) return std::nullopt;
        if (nextSource_ == 0) {
            std::string names;
            for (const BoundSource& source : sources_) {
                if (!sourceIsReady(source)) continue;
                names += (names.empty() ? "" : "、") + source.definition->name;
            }
            if (names.empty()) names = "没有可用的来源";
            port.setStatus(kDescriptionPart, "全部来源：" + names);
        }
        source_ = nextSource_++;
        if (!sourceIsReady(sources_[static_cast<std::size_t>(source_)])) continue;
        pagesBefore_ += pages_;
        pages_ = running().pageCount(count_);
        page_ = 0;
    }
    ++page_;
    PageRequest request = runningPage(inputs);
    request.route = running().route;
    request.healthName = running().name;
    return request;
}

const AnswerReader& ModeSearch::reader(const PageRequest& request) const {
    if (request.source < 0 || request.source >= static_cast<int>(sources_.size()))
        return *running().reader;
    return *sources_[static_cast<std::size_t>(request.source)].definition->reader;
}

AnswerRows ModeSearch::rowsOf(const PageRequest& request, std::string_view body,
                              const StopToken& stop) const {
    AnswerRows answer = SearchEngine::rowsOf(request, body, stop);
    if (stop.stopRequested()) return {};
    if (all_ && sourceColumn_ >= 0 && request.source >= 0) {
        // The source's name, before what the source itself says there (an
        // indexer's own name behind Torznab).
        const auto index = static_cast<std::size_t>(request.source);
        const auto column = static_cast<std::size_t>(sourceColumn_);
        for (RowCells& row : answer.rows) {
            if (row.size() <= column) row.resize(column + 1);
            std::string& cell = row[column];
            cell = cell.empty() ? sourceCells_[index] : sourceCells_[index] + " / " + cell;
        }
    }
    return answer;
}

const SourceDefinition& ModeSearch::running() const {
    return *sources_[static_cast<std::size_t>(source_)].definition;
}

FetchRoute ModeSearch::fetchRoute() const {
    return running().route;
}

bool ModeSearch::firstPageFirst() const {
    return !all_ && running().firstPageFirst;
}

int ModeSearch::delayMs() const {
    return running().delayMs;
}

}  // namespace orvanix
