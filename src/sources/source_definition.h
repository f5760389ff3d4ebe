#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sources/answer_reader.h"
#include "sources/cell_steps.h"
#include "sources/page_template.h"
#include "sources/record_rules.h"
#include "sources/source_request.h"
#include "sources/structured_rules.h"

namespace orvanix {

// The tab a source serves.
enum class SourceTab { netdisk, magnet, share, goods };

std::string_view sourceTabName(SourceTab tab);
std::optional<SourceTab> sourceTabNamed(std::string_view name);

// How the keyword travels in the address.
enum class KeywordCoding {
    utf8,     // its UTF-8 bytes, every one percent-encoded
    gb18030,  // its GB18030 bytes (GBK's for every character GBK has), percent-encoded
};

// One column as the file describes it, markers already in the bytes they are
// matched against.
struct ColumnDefinition {
    int column = 0;
    CutFrom from = CutFrom::record;
    std::string left, right;
    std::vector<CellStep> steps;
};

// One source: a mode of a tab, read from a definition file. Not copied (its
// record rule points into it); held by shared pointer.
struct SourceDefinition {
    SourceDefinition() = default;
    SourceDefinition(const SourceDefinition&) = delete;
    SourceDefinition& operator=(const SourceDefinition&) = delete;

    std::string file;  // where it was read, as messages name it
    std::string id;
    SourceTab tab = SourceTab::magnet;
    std::string name;         // UTF-8, the mode combo's item
    std::string description;  // status part 5 while it runs; empty: none

    // Hosts: the endpoint key's value first (when a key is named), then the mirrors.
    std::string endpointKey;
    std::vector<std::string> mirrors;
    // Or the host (or base address) from endpoints.ini's [settings].
    std::string hostSetting;
    // Every setting the source needs before it can ask (host, address, request).
    std::vector<std::string> settings;
    SourceRequest request;

    PageTemplate startAddress;  // the goods tab's address before its page offset
    PageTemplate address;
    KeywordCoding keyword = KeywordCoding::utf8;
    int firstPage = 1;
    int perPage = 0;           // count / perPage pages (the goods count is read once)
    bool pagePerSite = false;  // instead: one page per ticked site (the netdisk tab)
    bool onePage = false;      // instead: one answer holds every record, whatever the count

    FetchRoute route = FetchRoute::pageFetch;
    bool firstPageFirst = false;
    int delayMs = 0;

    bool pageIsUtf8 = false;  // the page's encoding, which record markers are written in
    std::string recordLeft, recordRight;
    int maxRecords = 0;
    bool maxIsDefault = false;  // no `max:` in a user's definition
    std::vector<ColumnDefinition> columns;
    // Records from JSON, XML or HTML by path instead of markers.
    std::optional<StructuredSource> structured;

    // The tables markers are cut with, and the reader of the answers; made by
    // finish().
    std::vector<FieldRule> fields;
    RecordRule records;
    std::shared_ptr<const AnswerReader> reader;
    void finish();

    // The number of pages a search asks for at a count (not for a per-site source).
    int pageCount(int count) const {
        if (onePage) return 1;
        return count > 0 && perPage > 0 ? count / perPage : 0;
    }
    // The keyword as the address carries it.
    std::string encodedKeyword(std::string_view keyword) const;
    // The columns its rows fill, ascending, each once: those its markers cut and
    // those its fields give (so a list can tell which of a tab's added columns a
    // source has anything for).
    std::vector<int> filledColumns() const;
};

}  // namespace orvanix
