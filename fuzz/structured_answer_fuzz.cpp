// Reads arbitrary bytes as the answer of a JSON, an XML and an HTML source: nothing
// may crash, hang or grow without bound; every row has the cells its columns name,
// and an answer gives rows or a failure, never both. XML sources are read as they
// stream and through the tree, and both must give the same to the byte.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sources/answer_rows.h"
#include "sources/definition_loader.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

const std::string kHead =
    "id: f\ntab: magnet\nname: F\nhosts: {mirrors: [h]}\npages: {address: \"http://{host}/\", "
    "once: true}\n";

orvanix::StructuredSource sourceOf(const std::string& records, const std::string& columns) {
    const orvanix::LoadedDefinition loaded =
        orvanix::loadDefinition(kHead + records + "columns:\n" + columns, "f.yaml");
    check(loaded.definition && loaded.definition->structured);
    return *loaded.definition->structured;
}

const orvanix::StructuredSource& jsonSource() {
    static const orvanix::StructuredSource source = sourceOf(
        "records: {json: [data.list, items], failure: {code: code, message: message}}\n",
        "  - {column: 1, field: \"links[0].url\"}\n"
        "  - {column: 2, field: size, steps: [size_from_bytes]}\n"
        "  - {column: 3, field: when, steps: [date]}\n"
        "  - {column: 4, steps: [template: {text: \"{url}?pwd={pwd}\", when_empty: \"{url}\"}]}\n");
    return source;
}

const orvanix::StructuredSource& xmlSource() {
    static const orvanix::StructuredSource source =
        sourceOf("records: {xml: channel/item, failure: {message: /error/@description}}\n",
                 "  - {column: 1, field: title}\n"
                 "  - {column: 2, steps: [first_of: [size, \"torznab:attr[@name='size']/@value\"], "
                 "size_from_bytes]}\n"
                 "  - {column: 3, field: pubDate, steps: [date]}\n"
                 "  - {column: 4, steps: [first_of: [\"torznab:attr[@name='infohash']/@value\"], "
                 "magnet_from_infohash]}\n");
    return source;
}

// Records deeper down, attributes of the record, child paths and attribute tests on
// the way, a refusal read from the root.
const orvanix::StructuredSource& deepXmlSource() {
    static const orvanix::StructuredSource source = sourceOf(
        "records: {xml: \"a/b[@k='v']/item\", failure: {message: \"@error\"}, max: 3}\n",
        "  - {column: 1, field: \"@id\"}\n"
        "  - {column: 2, field: \"x/y\"}\n"
        "  - {column: 3, field: \"p:x[@n='1']/q:y/@z[starts-with(., 'm')]\"}\n"
        "  - {column: 4, steps: [template: {text: \"{item/title}#{x/@y}\", when_empty: \"-\"}]}\n");
    return source;
}

const orvanix::StructuredSource& htmlSource() {
    static const orvanix::StructuredSource source = sourceOf(
        "records: {xpath: \"//li\"}\n",
        "  - {column: 1, field: \"normalize-space(a)\"}\n  - {column: 4, field: a/@href}\n");
    return source;
}

orvanix::AnswerRows readAs(const orvanix::StructuredSource& source, std::string_view answer) {
    orvanix::AnswerRows read = orvanix::readAnswer(source, answer, "label");
    check(read.failure.empty() || read.rows.empty());
    for (const std::vector<std::string>& row : read.rows) check(row.size() == 5);
    return read;
}

void readBothWays(const orvanix::StructuredSource& source, std::string_view answer) {
    check(source.xmlStream != nullptr);
    orvanix::StructuredSource tree = source;
    tree.xmlStream.reset();
    const orvanix::AnswerRows streamed = readAs(source, answer);
    const orvanix::AnswerRows built = readAs(tree, answer);
    check(streamed.rows == built.rows);
    check(streamed.failure == built.failure);
    check(streamed.emptyPath == built.emptyPath);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    readAs(jsonSource(), answer);
    readBothWays(xmlSource(), answer);
    readBothWays(deepXmlSource(), answer);
    readAs(htmlSource(), answer);
    return 0;
}
