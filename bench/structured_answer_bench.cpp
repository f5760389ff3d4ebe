// Torznab answers becoming rows through the shipped definition (XML read as it
// streams, size and date steps, info hashes made links), at 100 items and at
// 10,000 (about 10 MB); the same through the tree and XPath, as definitions with
// other than simple paths are read; and a PanSou JSON answer of 10,000 records.
// Beside them, libxml2's SAX2 parser alone over the same Torznab bytes, with
// callbacks that do nothing: what reading the answer cannot cost less than.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <cstdio>
#include <string>

#include "base/heap_tuning.h"
#include "sources/answer_rows.h"
#include "sources/json_text_repair.h"
#include "sources/source_catalog.h"
#include "sources/xml_read_options.h"

namespace {

using namespace orvanix;

// An item as indexer proxies write them: title, links, dates, enclosure and the
// torznab attributes, padded to about 1 KB with a description as they often are.
std::string torznabAnswer(int items) {
    std::string answer =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\" "
        "xmlns:atom=\"http://www.w3.org/2005/Atom\" "
        "xmlns:torznab=\"http://torznab.com/schemas/2015/feed\">\n<channel>\n"
        "<title>indexer</title>\n";
    const std::string description(420, 'd');
    for (int i = 0; i < items; ++i) {
        const std::string n = std::to_string(i);
        char hash[41];
        std::snprintf(hash, sizeof hash, "%040x", i);
        answer += "<item>\n<title>Some.Release.Name.S01E" + n +
                  ".2160p.WEB-DL.DDP5.1.H.265-GROUP 中文字幕</title>\n"
                  "<guid>https://indexer.example/details/" +
                  n + "</guid>\n<link>https://indexer.example/dl/" + n +
                  "?jackett_apikey=abc&amp;path=xyz&amp;file=Some.Release</link>\n"
                  "<comments>https://indexer.example/details/" +
                  n +
                  "</comments>\n"
                  "<pubDate>Sat, 13 Jun 2020 18:26:55 +0000</pubDate>\n<size>1610612736</size>\n"
                  "<description>" +
                  description +
                  "</description>\n"
                  "<category>5000</category>\n"
                  "<enclosure url=\"https://indexer.example/dl/" +
                  n +
                  "\" length=\"1610612736\" type=\"application/x-bittorrent\"/>\n"
                  "<torznab:attr name=\"category\" value=\"5000\"/>\n"
                  "<torznab:attr name=\"seeders\" value=\"12\"/>\n"
                  "<torznab:attr name=\"peers\" value=\"30\"/>\n"
                  "<torznab:attr name=\"infohash\" value=\"" +
                  hash +
                  "\"/>\n"
                  "<torznab:attr name=\"downloadvolumefactor\" value=\"0\"/>\n"
                  "</item>\n";
    }
    return answer + "</channel>\n</rss>\n";
}

std::string pansouAnswer(int records) {
    std::string answer =
        "{\"code\":0,\"message\":\"success\",\"data\":{\"total\":" + std::to_string(records) +
        ",\"merged_by_type\":{\"baidu\":[";
    for (int i = 0; i < records; ++i) {
        if (i > 0) answer += ",";
        answer += "{\"url\":\"https://pan.baidu.com/s/1abc" + std::to_string(i) +
                  "\",\"password\":\"1234\",\"note\":\"速度与激情全集 " + std::to_string(i) +
                  "\",\"datetime\":\"2023-06-10T14:23:45Z\",\"source\":\"tg:频道名称\"}";
    }
    return answer + "]}}}";
}

enum class Reader { asDefined, tree };

void readShipped(benchmark::State& state, const char* id, const std::string& answer,
                 Reader reader = Reader::asDefined) {
    const SourcePointer source = sourceCatalog()->find(id);
    if (!source || !source->structured) {
        state.SkipWithError("no such source");
        return;
    }
    StructuredSource structured = *source->structured;
    if (reader == Reader::tree) structured.xmlStream.reset();
    std::size_t rows = 0;
    for (auto _ : state) {
        const AnswerRows read = readAnswer(structured, answer, "");
        rows = read.rows.size();
        benchmark::DoNotOptimize(read.rows.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["MB"] = static_cast<double>(answer.size()) / 1e6;
}

void torznab100(benchmark::State& state) {
    static const std::string answer = torznabAnswer(100);
    readShipped(state, "torznab", answer);
}
BENCHMARK(torznab100)->Unit(benchmark::kMillisecond);

void torznab10000(benchmark::State& state) {
    static const std::string answer = torznabAnswer(10000);
    readShipped(state, "torznab", answer);
}
BENCHMARK(torznab10000)->Unit(benchmark::kMillisecond);

void noElement(void*, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int,
               int, const xmlChar**) {}
void noEnd(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}
void noText(void*, const xmlChar*, int) {}

void torznab10000SaxAlone(benchmark::State& state) {
    static const std::string answer = torznabAnswer(10000);
    for (auto _ : state) {
        xmlParserCtxtPtr parser = xmlNewParserCtxt();
        xmlSAXVersion(parser->sax, 2);
        parser->sax->startElementNs = &noElement;
        parser->sax->endElementNs = &noEnd;
        parser->sax->characters = &noText;
        parser->sax->cdataBlock = &noText;
        xmlFreeDoc(xmlCtxtReadMemory(parser, answer.data(), static_cast<int>(answer.size()),
                                     nullptr, nullptr, kXmlReadOptions));
        benchmark::DoNotOptimize(parser->wellFormed);
        xmlFreeParserCtxt(parser);
    }
    state.counters["MB"] = static_cast<double>(answer.size()) / 1e6;
}
BENCHMARK(torznab10000SaxAlone)->Unit(benchmark::kMillisecond);

void torznab100Tree(benchmark::State& state) {
    static const std::string answer = torznabAnswer(100);
    readShipped(state, "torznab", answer, Reader::tree);
}
BENCHMARK(torznab100Tree)->Unit(benchmark::kMillisecond);

void torznab10000Tree(benchmark::State& state) {
    static const std::string answer = torznabAnswer(10000);
    readShipped(state, "torznab", answer, Reader::tree);
}
BENCHMARK(torznab10000Tree)->Unit(benchmark::kMillisecond);

void pansou10000(benchmark::State& state) {
    static const std::string answer = pansouAnswer(10000);
    readShipped(state, "pansou", answer);
}
BENCHMARK(pansou10000)->Unit(benchmark::kMillisecond);

// What reading a well-formed answer pays for the repair of broken characters: the
// scan that finds there is nothing to repair.
void pansou10000RepairScan(benchmark::State& state) {
    static const std::string answer = pansouAnswer(10000);
    for (auto _ : state) benchmark::DoNotOptimize(repairedJsonText(answer));
    state.counters["MB"] = static_cast<double>(answer.size()) / 1e6;
}
BENCHMARK(pansou10000RepairScan)->Unit(benchmark::kMillisecond);

}  // namespace

// As the programs run: freed page memory kept for the next answer (keepPageMemory
// at start), so each answer does not pay the page faults of getting it again.
int main(int argc, char** argv) {
    orvanix::keepPageMemory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
