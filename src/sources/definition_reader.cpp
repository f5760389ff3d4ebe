/*
 * Holds the shared checks that a DefinitionReader uses to turn a parsed YAML tree into a
 * SourceDefinition, and reads its top keys, hosts, pages, fetch options and marker records. read
 * works through the sections in a fixed order and stops at the first that fails. Every check
 * reports through fail, which keeps only the first problem, and then returns an empty optional or
 * false so the caller stops too. An unknown key or step gets the nearest known name by edit
 * distance as a suggestion. Markers are turned into the page's own bytes here, so that matching
 * can compare bytes directly.
 */
#include "sources/definition_reader.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "base/text_encoding.h"
#include "sources/answer_rows.h"
#include "web/endpoints.h"

namespace orvanix {

namespace {

// The keys a definition may have at its top level; knownKeys refuses any other.
constexpr std::string_view kTopKeys[] = {"id",       "tab",     "name",    "description",
                                         "hosts",    "keyword", "pages",   "fetch",
                                         "encoding", "records", "columns", "request"};
constexpr std::string_view kHostKeys[] = {"endpoint", "mirrors", "setting"};
constexpr std::string_view kPageKeys[] = {"start",    "address",  "first",
                                          "per_page", "per_site", "once"};
constexpr std::string_view kFetchKeys[] = {"route", "first_page_first", "delay_ms"};
constexpr std::string_view kRecordKeys[] = {"left", "right", "max"};

// Edit distance, kept in a single row that is reused for each character of `a`. For example,
// "pgaes" and "pages" are 2 apart: two substitutions.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // `diagonal` holds the previous row's value at j-1 before that cell is overwritten.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Ids are 1 to 64 bytes of lower-case ASCII letters, digits, '-' and '_'; "My-Id" is refused for
// its capitals.
bool validId(std::string_view id) {
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

}  // namespace

std::string quoted(std::string_view text) {
    std::string result(1, '"');
    result.append(text).push_back('"');
    return result;
}

// A strict `<` makes the earlier candidate win a tie. An empty `known` list gives an empty view.
std::string_view nearestName(std::string_view name, std::span<const std::string_view> known) {
    std::string_view best;
    std::size_t bestDistance = static_cast<std::size_t>(-1);
    for (const std::string_view candidate : known) {
        const std::size_t distance = editDistance(name, candidate);
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

// Only the first problem is kept, so the checks after a failure cannot replace it. A null mark
// points at 1:1.
void DefinitionReader::fail(const YAML::Mark& mark, std::string reason) {
    if (problem_) return;
    const int line = mark.is_null() ? 1 : mark.line + 1;
    const int column = mark.is_null() ? 1 : mark.column + 1;
    problem_ = DefinitionProblem{file_, line, column, std::move(reason)};
}

bool DefinitionReader::isMap(const YAML::Node& node, std::string_view what) {
    if (node.IsMap()) return true;
    fail(node.Mark(), std::string(what) + " must be a map of keys");
    return false;
}

bool DefinitionReader::knownKeys(const YAML::Node& map, std::span<const std::string_view> known) {
    for (const auto& entry : map) {
        const std::string key = entry.first.IsScalar() ? entry.first.Scalar() : std::string();
        if (std::find(known.begin(), known.end(), key) != known.end()) continue;
        fail(entry.first.Mark(), "unknown key " + quoted(key) + " (did you mean " +
                                     quoted(nearestName(key, known)) + "?)");
        return false;
    }
    return true;
}

// An absent optional key reads as empty text, so callers cannot tell absent from empty. A missing
// required key is reported at its parent map.
std::optional<std::string> DefinitionReader::text(const YAML::Node& map, const char* key,
                                                  bool required) {
    const YAML::Node node = map[key];
    if (!node) {
        if (required) fail(map.Mark(), std::string("missing key ") + quoted(key));
        return required ? std::nullopt : std::optional<std::string>(std::string());
    }
    if (!node.IsScalar()) {
        fail(node.Mark(), quoted(key) + " must be a text");
        return std::nullopt;
    }
    return node.Scalar();
}

// The fallback is returned without a range check. "+5", "3.5" and "1e3" are refused because
// from_chars takes no plus sign and must use up the whole text.
std::optional<int> DefinitionReader::number(const YAML::Node& map, const char* key, int low,
                                            int high, int fallback) {
    const YAML::Node node = map[key];
    if (!node) return fallback;
    const std::string value = node.IsScalar() ? node.Scalar() : std::string();
    int result = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
        result < low || result > high) {
        fail(node.Mark(), quoted(key) + " must be a whole number from " + std::to_string(low) +
                              " to " + std::to_string(high));
        return std::nullopt;
    }
    return result;
}

// Only the exact texts "true" and "false" are accepted; "yes" or "True" is refused.
std::optional<bool> DefinitionReader::flag(const YAML::Node& map, const char* key, bool fallback) {
    const YAML::Node node = map[key];
    if (!node) return fallback;
    const std::string value = node.IsScalar() ? node.Scalar() : std::string();
    if (value == "true") return true;
    if (value == "false") return false;
    fail(node.Mark(), quoted(key) + " must be true or false");
    return std::nullopt;
}

// GB18030 bytes are used only when converting them back gives the same UTF-8; otherwise the text
// is refused as not writable in GBK.
std::optional<std::string> DefinitionReader::inEncoding(const YAML::Node& node,
                                                        std::string_view utf8, bool utf8Wanted,
                                                        std::string_view what) {
    // The YAML reader gives valid UTF-8; a GBK page's bytes may not hold a character.
    if (utf8Wanted) return std::string(utf8);
    std::string gb18030 = utf8ToGb18030(utf8);
    if (gb18030ToUtf8(gb18030) == utf8) return gb18030;
    fail(node.Mark(), std::string(what) + " " + quoted(utf8) + " cannot be written in GBK");
    return std::nullopt;
}

// A parse error points at the brace itself, using the offset `at` within the text. A quoted
// scalar's mark sits on its opening quote, which has tag "!", so one more column is added. For
// text spanning lines the mark stays at the start of the scalar.
std::optional<PageTemplate> DefinitionReader::pageTemplate(const YAML::Node& node) {
    if (!node.IsScalar()) {
        fail(node.Mark(), "an address template must be a text");
        return std::nullopt;
    }
    std::string error;
    std::size_t at = 0;
    std::optional<PageTemplate> parsed = parsePageTemplate(node.Scalar(), error, at);
    if (!parsed) {
        YAML::Mark mark = node.Mark();
        // A plain or quoted scalar on one line: point at the brace itself.
        if (node.Scalar().find('\n') == std::string::npos) {
            mark.column += static_cast<int>(at) + (node.Tag() == "!" ? 1 : 0);
        }
        fail(mark, error +
                       "; known: {host} {keyword} {page} {offset} {count} "
                       "{site_address} {site_name} {sort} {start} {setting:NAME}");
    }
    return parsed;
}

// Sections are read in order and the first failure returns null, leaving the problem in problem_.
std::shared_ptr<SourceDefinition> DefinitionReader::read(const YAML::Node& root) {
    if (!isMap(root, "a definition") || !knownKeys(root, kTopKeys)) return nullptr;
    auto source = std::make_shared<SourceDefinition>();
    source->file = file_;
    const std::optional<std::string> id = text(root, "id", true);
    if (!id) return nullptr;
    if (!validId(*id)) {
        fail(root["id"].Mark(), "an id is 1 to 64 of a-z, 0-9, \"-\" and \"_\"");
        return nullptr;
    }
    source->id = *id;
    const std::optional<std::string> tab = text(root, "tab", true);
    if (!tab) return nullptr;
    const std::optional<SourceTab> tabValue = sourceTabNamed(*tab);
    if (!tabValue) {
        fail(root["tab"].Mark(),
             "unknown tab " + quoted(*tab) + "; use netdisk, magnet, share or goods");
        return nullptr;
    }
    source->tab = *tabValue;
    const std::optional<std::string> name = text(root, "name", true);
    if (!name) return nullptr;
    if (name->empty()) {
        fail(root["name"].Mark(), "empty name");
        return nullptr;
    }
    source->name = *name;
    const std::optional<std::string> description = text(root, "description", false);
    if (!description) return nullptr;
    if (!description->empty()) {
        source->description = *description;
    }
    const std::optional<std::string> keyword = text(root, "keyword", false);
    if (!keyword) return nullptr;
    // An absent keyword or "utf-8" leaves the default coding; only "gbk" changes it.
    if (*keyword == "gbk") {
        source->keyword = KeywordCoding::gb18030;
    } else if (!keyword->empty() && *keyword != "utf-8") {
        fail(root["keyword"].Mark(),
             "unknown keyword encoding " + quoted(*keyword) + "; use utf-8 or gbk");
        return nullptr;
    }
    const std::optional<std::string> encoding = text(root, "encoding", false);
    if (!encoding) return nullptr;
    // An absent encoding or "gbk" leaves pageIsUtf8 as it was; only "utf-8" sets it.
    if (*encoding == "utf-8") {
        source->pageIsUtf8 = true;
    } else if (!encoding->empty() && *encoding != "gbk") {
        fail(root["encoding"].Mark(),
             "unknown page encoding " + quoted(*encoding) + "; use gbk or utf-8");
        return nullptr;
    }
    // The order matters. readRecords and readColumns need pageIsUtf8 for their markers,
    // readColumns needs `structured` from readRecords, and columnIndex needs `tab`.
    if (!readHosts(root, *source) || !readPages(root, *source) || !readFetch(root, *source) ||
        !readRecords(root, *source) || !readColumns(root, *source) || !readRequest(root, *source)) {
        return nullptr;
    }
    // finish runs only after every section has been read without a problem.
    source->finish();
    return source;
}

// At least one source of hosts is required: an endpoint key that endpointFromKey knows, a setting
// name or a mirror.
bool DefinitionReader::readHosts(const YAML::Node& root, SourceDefinition& source) {
    const YAML::Node hosts = root["hosts"];
    if (!hosts) {
        fail(root.Mark(), "missing key \"hosts\"");
        return false;
    }
    if (!isMap(hosts, "\"hosts\"") || !knownKeys(hosts, kHostKeys)) return false;
    const std::optional<std::string> endpoint = text(hosts, "endpoint", false);
    if (!endpoint) return false;
    if (!endpoint->empty() && !endpointFromKey(*endpoint)) {
        fail(hosts["endpoint"].Mark(), "unknown endpoint key " + quoted(*endpoint));
        return false;
    }
    source.endpointKey = *endpoint;
    const std::optional<std::string> setting = text(hosts, "setting", false);
    if (!setting) return false;
    source.hostSetting = *setting;
    if (const YAML::Node mirrors = hosts["mirrors"]) {
        if (!mirrors.IsSequence()) {
            fail(mirrors.Mark(), "\"mirrors\" must be a list of hosts");
            return false;
        }
        for (const YAML::Node& mirror : mirrors) {
            const std::string host = mirror.IsScalar() ? mirror.Scalar() : std::string();
            // A mirror with a slash, blank, tab or brace is refused, so URLs and templates are
            // kept out; "example.org:8080" passes.
            if (host.empty() || host.find_first_of("/ \t{}") != std::string::npos) {
                fail(mirror.Mark(), "a mirror is a host or host:port, got " + quoted(host));
                return false;
            }
            source.mirrors.push_back(host);
        }
    }
    if (source.endpointKey.empty() && source.mirrors.empty() && source.hostSetting.empty()) {
        fail(hosts.Mark(), "no host: name an \"endpoint\", a \"setting\" or list \"mirrors\"");
        return false;
    }
    return true;
}

bool DefinitionReader::readPages(const YAML::Node& root, SourceDefinition& source) {
    const YAML::Node pages = root["pages"];
    if (!pages) {
        fail(root.Mark(), "missing key \"pages\"");
        return false;
    }
    if (!isMap(pages, "\"pages\"") || !knownKeys(pages, kPageKeys)) return false;
    if (!pages["address"]) {
        fail(pages.Mark(), "missing key \"address\"");
        return false;
    }
    std::optional<PageTemplate> address = pageTemplate(pages["address"]);
    if (!address) return false;
    source.address = std::move(*address);
    if (const YAML::Node start = pages["start"]) {
        std::optional<PageTemplate> parsed = pageTemplate(start);
        if (!parsed) return false;
        source.startAddress = std::move(*parsed);
    } else if (usesPlaceholder(source.address, Placeholder::start)) {
        fail(pages["address"].Mark(), "{start} needs a \"start\" template");
        return false;
    }
    // The first page number is 0 or 1, and 1 when absent.
    const std::optional<int> first = number(pages, "first", 0, 1, 1);
    const std::optional<int> perPage = number(pages, "per_page", 0, 100000, 0);
    const std::optional<bool> perSite = flag(pages, "per_site", false);
    const std::optional<bool> once = flag(pages, "once", false);
    if (!first || !perPage || !perSite || !once) return false;
    source.firstPage = *first;
    source.perPage = *perPage;
    source.pagePerSite = *perSite;
    source.onePage = *once;
    // Without per_site or once, later pages are reached by per_page, which then must not be 0.
    if (!source.pagePerSite && !source.onePage && source.perPage == 0) {
        fail(pages.Mark(),
             "give \"per_page\" (records a page lists), \"per_site: true\" or "
             "\"once: true\"");
        return false;
    }
    return true;
}

// The fetch section is optional; when absent the defaults in SourceDefinition stand.
bool DefinitionReader::readFetch(const YAML::Node& root, SourceDefinition& source) {
    const YAML::Node fetch = root["fetch"];
    if (!fetch) return true;
    if (!isMap(fetch, "\"fetch\"") || !knownKeys(fetch, kFetchKeys)) return false;
    const std::optional<std::string> route = text(fetch, "route", false);
    if (!route) return false;
    if (*route == "request") {
        source.route = FetchRoute::pageTextRequest;
    } else if (!route->empty() && *route != "page") {
        fail(fetch["route"].Mark(), "unknown route " + quoted(*route) + "; use page or request");
        return false;
    }
    const std::optional<bool> firstPageFirst = flag(fetch, "first_page_first", false);
    const std::optional<int> delay = number(fetch, "delay_ms", 0, 60000, 0);
    if (!firstPageFirst || !delay) return false;
    source.firstPageFirst = *firstPageFirst;
    source.delayMs = *delay;
    return true;
}

// A json, xml or xpath key makes the records structured. Otherwise the records are cut by a left
// and right marker, each in the page's encoding.
bool DefinitionReader::readRecords(const YAML::Node& root, SourceDefinition& source) {
    const YAML::Node records = root["records"];
    if (!records) {
        fail(root.Mark(), "missing key \"records\"");
        return false;
    }
    if (records.IsMap() && (records["json"] || records["xml"] || records["xpath"]))
        return readStructuredRecords(records, source);
    if (!isMap(records, "\"records\"") || !knownKeys(records, kRecordKeys)) return false;
    for (const char* key : {"left", "right"}) {
        const std::optional<std::string> marker = text(records, key, true);
        if (!marker) return false;
        if (marker->empty()) {
            fail(records[key].Mark(), std::string("empty marker \"") + key + "\"");
            return false;
        }
        const auto bytes = inEncoding(records[key], *marker, source.pageIsUtf8, "the marker");
        if (!bytes) return false;
        (std::string_view(key) == "left" ? source.recordLeft : source.recordRight) = *bytes;
    }
    return readMaxRecords(records, source);
}

// When max is omitted, a shipped definition defaults to 0 and a user's to kDefaultMaxRecords. The
// loader's header says a shipped definition lists all records. maxIsDefault is set only for an
// omitted max in a user's definition, and only then does MarkerReader add the cut note.
bool DefinitionReader::readMaxRecords(const YAML::Node& records, SourceDefinition& source) {
    const bool written = static_cast<bool>(records["max"]);
    const std::optional<int> max =
        number(records, "max", 0, 100000, shipped_ ? 0 : kDefaultMaxRecords);
    if (!max) return false;
    source.maxRecords = *max;
    source.maxIsDefault = !written && !shipped_;
    return true;
}

}  // namespace orvanix
