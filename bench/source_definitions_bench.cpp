// Source definitions: reading and checking every shipped definition file, and
// cutting the rows of a page with a definition's tables against the same rules
// written as a C++ table with finish functions (the way the sources were written
// before they became files).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "sources/answer_reader.h"
#include "sources/source_catalog.h"
#include "web/html_to_text.h"
#include "web/url_coding.h"

namespace {

using namespace orvanix;

// Reads the whole catalog on each iteration; DoNotOptimize on its size keeps the read from being
// dropped.
void readShippedDefinitions(benchmark::State& state) {
    for (auto _ : state) {
        const SourceCatalog catalog = SourceCatalog::read({});
        benchmark::DoNotOptimize(catalog.sources().size());
    }
}
BENCHMARK(readShippedDefinitions)->Unit(benchmark::kMillisecond);

// A DHT-style result page of 2,000 records.
const std::string& page() {
    // Built once, on the first call, and shared by both cutting benchmarks; only the number in
    // each record's name and link changes.
    static const std::string text = [] {
        std::string built = "<html><body><table>";
        for (int i = 0; i < 2000; ++i) {
            built += "<tr><td class=\"x-item\"><ul><li>Movie%20" + std::to_string(i) +
                     " \xD6\xD0\xCE\xC4</li></ul><div>\xB4\xF3\xD0\xA1\xA3\xBA<b>1.5 GB</b> "
                     "\xC8\xC8\xB6\xC8\xA3\xBA"
                     "9</div><span class=\"ctime\">2020-01-02 <i>10:00</i>"
                     "</span><a class=\"title\" href=\"magnet:?xt=urn:btih:ABC" +
                     std::to_string(i) + "\">\xB4\xC5\xC1\xA6\xC1\xB4\xBD\xD3</a></td></tr>\n";
        }
        return built + "</table></body></html>";
    }();
    return text;
}

// Finish functions run on the cut text of a field, as the C++ table's way of shaping a cell.
std::string decodedCell(std::string cut) {
    return percentDecoding(cut);
}
std::string textCell(std::string cut) {
    return htmlToText(cut);
}
// The start marker of column 4 ends in "magnet", so the cut lacks it and this puts it back in
// front.
std::string linkCell(std::string cut) {
    return "magnet" + cut;
}

// Each entry gives the column, the start and end markers, a finish function (none for column 2)
// and, for columns 2 to 4, CutFrom::percentDecoded as where the cut is taken from.
constexpr FieldRule kTableFields[] = {
    {1, "<li>", "</li>", decodedCell},
    {2, "\xB4\xF3\xD0\xA1\xA3\xBA", "\xC8\xC8\xB6\xC8", nullptr, CutFrom::percentDecoded},
    {3, "<span class=\"ctime\">", "</span>", textCell, CutFrom::percentDecoded},
    {4, "<a class=\"title\" href=\"magnet", "\">\xB4\xC5\xC1\xA6\xC1\xB4\xBD\xD3", linkCell,
     CutFrom::percentDecoded},
};
// Matches each record page() builds, from its opening row and cell to their closing tags.
const RecordRule kTableRule{"<tr><td class=\"x-item\">", "</td></tr>", kTableFields};

// The reader is made once outside the loop and a default StopToken is never stopped; rows are
// summed over all iterations and reported as a rate.
void cutRows(benchmark::State& state, const RecordRule& rule) {
    const MarkerReader reader(rule);
    const StopToken never;
    std::size_t rows = 0;
    for (auto _ : state) {
        const AnswerRows read = reader.read(page(), "", never);
        benchmark::DoNotOptimize(read.rows.data());
        rows += read.rows.size();
    }
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}

void cutRowsWithTheCxxTable(benchmark::State& state) {
    cutRows(state, kTableRule);
}
BENCHMARK(cutRowsWithTheCxxTable)->Unit(benchmark::kMillisecond);

void cutRowsWithTheDefinition(benchmark::State& state) {
    // Read once, so each iteration times only the cutting, with the rules of the "dht" definition
    // on the same page.
    static const SourceCatalog catalog = SourceCatalog::read({});
    cutRows(state, catalog.find("dht")->records);
}
BENCHMARK(cutRowsWithTheDefinition)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();
