// XML answers read as they stream must give what the tree and XPath give: the same
// rows to the byte, the same failure, the same empty record path. Each answer is
// read both ways (the streaming plan taken off a copy of the definition).
#include <gtest/gtest.h>
#include <libxml/xpath.h>

#include <filesystem>

#include "sources/answer_rows.h"
#include "sources/definition_loader.h"
#include "sources/source_catalog.h"
#include "sources/xml_simple_path.h"
#include "sources/xml_stream_plan.h"
#include "support/fixture_server.h"
#include "support/paths.h"

namespace orvanix {
namespace {

// This shared YAML head starts every definition in this file; each appends records and columns to
// it.
const std::string kHead =
    "id: t\ntab: magnet\nname: T\nhosts: {mirrors: [h]}\npages: {address: \"http://{host}/\", "
    "once: true}\n";

// Single-quotes text for YAML, doubling any inner quote, so XPath quotes and brackets pass through
// as written.
std::string yamlQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

// Loads the YAML. A load failure becomes a non-fatal check carrying the problem text, and a
// default StructuredSource is returned so later checks fail on their own.
StructuredSource sourceOf(const std::string& yaml) {
    const LoadedDefinition loaded = loadDefinition(yaml, "t.yaml");
    EXPECT_TRUE(loaded.definition) << (loaded.problem ? loaded.problem->text() : "");
    return loaded.definition && loaded.definition->structured ? *loaded.definition->structured
                                                              : StructuredSource{};
}

// One column per field, then a first_of and a template over some of them.
StructuredSource sourceReading(const std::string& records, const std::vector<std::string>& fields,
                               const std::string& more = "") {
    // "more" is spliced inside the records braces, so callers add records keys such as max or
    // failure by passing text that starts with a comma.
    std::string yaml = kHead + "records: {xml: " + yamlQuoted(records) + more + "}\ncolumns:\n";
    for (std::size_t i = 0; i < fields.size(); ++i)
        yaml +=
            "  - {column: " + std::to_string(i + 1) + ", field: " + yamlQuoted(fields[i]) + "}\n";
    // Column n+1 takes the last field and falls back to the first. Column n+2 joins the first and
    // second fields with "|", with when_empty set to "-". fields needs at least two entries, since
    // front, back and [1] are all read.
    yaml += "  - {column: " + std::to_string(fields.size() + 1) + ", steps: [first_of: [" +
            yamlQuoted(fields.back()) + ", " + yamlQuoted(fields.front()) + "]]}\n";
    yaml += "  - {column: " + std::to_string(fields.size() + 2) + ", steps: [template: {text: " +
            yamlQuoted("{" + fields.front() + "}|{" + fields[1] + "}") + ", when_empty: \"-\"}]}\n";
    return sourceOf(yaml);
}

// The answer read both ways; the streamed result.
AnswerRows readBothWays(const StructuredSource& source, const std::string& answer,
                        const std::string& what) {
    // Every source passed here is expected to carry a streaming plan. The copy with the plan reset
    // is read through the tree and XPath instead.
    EXPECT_TRUE(source.xmlStream) << what << ": not streamed";
    StructuredSource tree = source;
    tree.xmlStream.reset();
    // Both reads get the same third argument, so any difference comes from the reader alone.
    const AnswerRows streamed = readAnswer(source, answer, "L");
    const AnswerRows built = readAnswer(tree, answer, "L");
    EXPECT_EQ(streamed.rows, built.rows) << what;
    EXPECT_EQ(streamed.failure, built.failure) << what;
    EXPECT_EQ(streamed.emptyPath, built.emptyPath) << what;
    // The streamed result is returned so that callers can check counts or values once both readers
    // agree.
    return streamed;
}

// There are seventeen fields, so field k lands at index k+1 of each row: title at 1, @id at 12,
// the a/b test at 16 and the @name read at 17. The first_of and template columns follow at 18 and
// 19.
const std::vector<std::string> kFields = {
    "title",
    "link",
    "enclosure/@url",
    "enclosure/@url[starts-with(., 'magnet:')]",
    "link[starts-with(., 'magnet:')]",
    "t:attr[@name='size']/@value",
    "t:attr[@name=\"seeders\"]/@value",
    "t:attr",
    "x/y",
    "x/y/@z",
    "x[@k='v']/y",
    "@id",
    "missing",
    "t:missing/@v",
    "u:attr[@name='size']/@value",
    "t:attr[@name='a/b']/@value",
    "t:attr[@name='size']/@name",
};

TEST(XmlStream, FieldFormsGiveWhatXPathGivesOverEveryKindOfText) {
    // Every case must read alike both ways and give its stated number of rows.
    const StructuredSource source = sourceReading("channel/item", kFields);
    struct Case {
        const char* what;
        std::string answer;
        std::size_t rows;
    };
    // Declared on the root, this binds t to the torznab namespace for every item in the cases that
    // use it.
    const std::string t = " xmlns:t=\"http://torznab.com/schemas/2015/feed\"";
    // Later cases move or rebind namespace declarations and put a default namespace on an item,
    // which is then not counted as a record. Others add DTDs whose default attributes must not
    // appear. The list ends with answers that hold no records, are broken, are not XML, or are
    // empty.
    const Case cases[] = {
        {"plain",
         "<rss" + t +
             "><channel><item id=\"7\"><title>A title</title><link>http://x/1</link>"
             "<enclosure url=\"http://x/e\"/><enclosure url=\"magnet:?xt=1\"/>"
             "<link>magnet:?xt=2</link><t:attr name=\"seeders\" value=\"12\"/>"
             "<t:attr name=\"size\" value=\"1024\"/><t:attr name=\"a/b\" value=\"slash\"/></item>"
             "<item><title>Second</title></item></channel></rss>",
         2},
        {"cdata, references and entities",
         "<rss" + t +
             "><channel><item><title>A <![CDATA[b & <c>]]> d &amp; &lt;e&gt; &#38; "
             "&#x4E2D;&#25991; \xF0\x9F\x98\x80</title>"
             "<enclosure url=\"http://x/?a=1&amp;b=2&#38;c=&lt;3&gt;\"/>"
             "<t:attr name=\"size\" value=\"10&amp;20 \xE4\xB8\xAD\"/>"
             "<t:attr name=\"seeders\" value=\"&amp;#38;\"/></item></channel></rss>",
         1},
        {"line breaks and tabs in values and text",
         "<rss" + t +
             ">\n<channel>\n<item>\n<title>\n  two\r\n  lines\t</title>\n"
             "<enclosure url=\"a\n\tb\r\nc\"/>\n<t:attr name=\"size\" value=\" 1 \"/>\n</item>\n"
             "</channel>\n</rss>\n",
         1},
        {"text around comments, instructions and elements",
         "<rss" + t +
             "><channel><item><title>a<!--c-->b<?pi x?>c<i>d</i>e</title>"
             "<x><y z=\"1\">y <b>bold</b> text</y><y z=\"2\">second</y></x>"
             "<x k=\"v\"><y>keyed</y></x></item></channel></rss>",
         1},
        {"namespaces declared on the item, and another prefix for the same one",
         "<rss><channel><item xmlns:t=\"http://torznab.com/schemas/2015/feed\">"
         "<t:attr name=\"size\" value=\"1\"/></item><item xmlns:w=\"http://torznab.com/schemas/"
         "2015/feed\"><w:attr name=\"size\" value=\"2\"/></item></channel></rss>",
         2},
        {"a prefix the first item binds to another namespace",
         "<rss" + t +
             "><channel><item xmlns:t=\"urn:other\"><t:attr name=\"size\" value=\"o\"/>"
             "</item><item><t:attr name=\"size\" value=\"torznab\"/><t:attr>inner</t:attr></item>"
             "</channel></rss>",
         2},
        {"the default namespace and a prefix not declared",
         "<rss" + t +
             "><channel><item><title xmlns=\"urn:d\">in d</title><q:title>q</q:title>"
             "<title>plain</title><link q:x=\"1\" xmlns:q=\"urn:q\">l</link></item>"
             "<item xmlns=\"urn:d\"><title>not a record</title></item></channel></rss>",
         1},
        {"empty elements and missing fields",
         "<rss" + t +
             "><channel><item><title/><link></link><enclosure/>"
             "<t:attr name=\"size\"/><t:attr name=\"size\" value=\"\"/></item><item/>"
             "</channel></rss>",
         2},
        {"DTD defaults are not taken, a defaulted namespace is",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE rss [\n<!ATTLIST item id CDATA \"dflt\">\n"
         "<!ATTLIST rss xmlns:t CDATA \"http://torznab.com/schemas/2015/feed\">\n"
         "<!ATTLIST enclosure url NMTOKEN #IMPLIED>\n]>\n"
         "<rss><channel><item><title>t</title><t:attr name=\"size\" value=\"5\"/>"
         "<enclosure url=\"  spaced   out  \"/></item></channel></rss>",
         1},
        {"attributes the DTD gives by default are not there for fields",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE rss [\n<!ATTLIST enclosure url CDATA \"dflt\">\n"
         "<!ATTLIST t:attr name CDATA \"size\">\n]>\n"
         "<rss" +
             t +
             "><channel><item><enclosure/><enclosure url=\"written\"/>"
             "<t:attr value=\"unnamed\"/><t:attr name=\"size\" value=\"named\"/></item>"
             "</channel></rss>",
         1},
        {"an entity the document does not declare, beside an external DTD",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE rss SYSTEM \"rss.dtd\">\n"
         "<rss" +
             t + "><channel><item><title>a&foo;b</title></item></channel></rss>",
         1},
        {"a tested attribute rewritten by the parser, as is the value beside it",
         "<rss" + t +
             "><channel><item><t:attr name=\"s&#105;ze\" value=\"1&amp;2\"/>"
             "<t:attr name=\"se&#101;ders\" value=\"&#51;\"/></item></channel></rss>",
         1},
        {"no records", "<rss" + t + "><channel><title>only</title></channel></rss>", 0},
        {"malformed", "<rss" + t + ">\n<channel>\n<item><title>x</title></item>\n<item>\n</rss>",
         0},
        {"not XML", "{\"json\": true}", 0},
        {"empty", "", 0},
    };
    // This loop checks row counts only; readBothWays already compares the values between readers.
    for (const Case& c : cases) {
        const AnswerRows read = readBothWays(source, c.answer, c.what);
        EXPECT_EQ(read.rows.size(), c.rows) << c.what << ": " << read.failure;
    }
    // A few values spelled out, so that both readers agreeing is not both being wrong.
    const AnswerRows plain = readAnswer(source, cases[0].answer, "");
    ASSERT_EQ(plain.rows.size(), 2u);
    // With nothing filtering it, the first enclosure is taken; starts-with picks the magnet
    // enclosure at [4] and the magnet link at [5].
    EXPECT_EQ(plain.rows[0][3], "http://x/e");
    EXPECT_EQ(plain.rows[0][4], "magnet:?xt=1");
    EXPECT_EQ(plain.rows[0][5], "magnet:?xt=2");
    EXPECT_EQ(plain.rows[0][6], "1024");
    // An attribute on the record itself is read with @id, and [16] shows that a slash inside a
    // quoted test is not a step separator.
    EXPECT_EQ(plain.rows[0][12], "7");
    EXPECT_EQ(plain.rows[0][16], "slash");
    const AnswerRows escaped = readAnswer(source, cases[1].answer, "");
    ASSERT_EQ(escaped.rows.size(), 1u);
    // CDATA stays literal ("b & <c>"), while entity and character references are decoded, the
    // numeric ones into UTF-8.
    EXPECT_EQ(std::string(escaped.rows[0][1]),
              "A b & <c> d & <e> & \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80");
    EXPECT_EQ(escaped.rows[0][3], "http://x/?a=1&b=2&c=<3>");
    // References in an attribute are decoded once, so "&amp;#38;" gives the text "&#38;", not "&".
    EXPECT_EQ(escaped.rows[0][7], "&#38;");
    const AnswerRows defaults = readAnswer(source, cases[9].answer, "");
    ASSERT_EQ(defaults.rows.size(), 1u);
    // Had the DTD defaults applied, the bare enclosure and the unnamed attr would have matched
    // first, giving "dflt" and "unnamed".
    EXPECT_EQ(defaults.rows[0][3], "written");
    EXPECT_EQ(defaults.rows[0][6], "named");
    const AnswerRows mixed = readAnswer(source, cases[3].answer, "");
    ASSERT_EQ(mixed.rows.size(), 1u);
    // Comments and processing instructions vanish and child element text joins in, giving "abcde".
    // x/y and x/y/@z take the first y, and x[@k='v']/y finds the keyed x.
    EXPECT_EQ(mixed.rows[0][1], "abcde");
    EXPECT_EQ(mixed.rows[0][9], "y bold text");
    EXPECT_EQ(mixed.rows[0][10], "1");
    EXPECT_EQ(mixed.rows[0][11], "keyed");
    const AnswerRows rewritten = readAnswer(source, cases[11].answer, "");
    ASSERT_EQ(rewritten.rows.size(), 1u);
    // The predicate compares the name after character references are resolved, and [17] returns
    // that resolved name, "size".
    EXPECT_EQ(rewritten.rows[0][6], "1&2");
    EXPECT_EQ(rewritten.rows[0][7], "3");
    EXPECT_EQ(rewritten.rows[0][17], "size");
    // The malformed case is caught on its fifth line, where </rss> closes while item and channel
    // are still open.
    EXPECT_EQ(readAnswer(source, cases[13].answer, "").failure, "XML 无效：第 5 行");
}

TEST(XmlStream, RecordPathsOfMoreStepsFindOnlyWhatTheyName) {
    // Each path is given three fields: the record's title, its n attribute, and the title of an
    // item nested inside it.
    const StructuredSource relative = sourceReading("a/b/item", {"title", "@n", "item/title"});
    const StructuredSource absolute =
        sourceReading("/r/a/b/item", {"title", "@n", "item/title"}, ", max: 2");
    const StructuredSource keyed = sourceReading("a[@k='1']/b/item", {"title", "@n", "item/title"});
    // Items sit at several depths: one directly under r, one nested inside the first record, and
    // one under c rather than b. Of the two a elements, only the second has k='1'.
    const std::string answer =
        "<r><item n=\"0\"><title>too high</title></item>"
        "<a><b><item n=\"1\"><title>one</title><item n=\"1.1\"><title>inner</title></item>"
        "</item><c><item n=\"x\"/></c><item n=\"2\"/></b></a>"
        "<a k=\"1\"><b><item n=\"3\"><title>three</title></item></b><b><item n=\"4\"/></b></a>"
        "</r>";
    // The relative path finds n=1, 2, 3 and 4; it skips the nested 1.1, the x under c and the item
    // under r. The absolute path is cut to two rows by max: 2, and the keyed path finds only 3 and
    // 4.
    const std::pair<const StructuredSource*, std::size_t> sources[] = {
        {&relative, 4}, {&absolute, 2}, {&keyed, 2}};
    for (const auto& [source, rows] : sources) {
        const AnswerRows read = readBothWays(*source, answer, source->records.front().text);
        ASSERT_EQ(read.rows.size(), rows) << source->records.front().text;
    }
    const AnswerRows read = readAnswer(relative, answer, "");
    // [3] shows that item/title reaches the nested item's title from its parent record, though the
    // nested item is no record itself.
    EXPECT_EQ(read.rows[0][1], "one");
    EXPECT_EQ(read.rows[0][3], "inner");
    EXPECT_EQ(read.rows[1][2], "2");
    // The keyed path's second row is n=4, from the second b under the keyed a.
    EXPECT_EQ(readAnswer(keyed, answer, "").rows[1][2], "4");
}

// The failure setting points at a message in the answer. Every path form must agree both ways,
// whether or not the answer holds that message.
TEST(XmlStream, TheRefusalAnAnswerStatesIsItsFailure) {
    const std::string torznab = "<rss><channel><item><title>x</title></item></channel></rss>";
    const std::string refused =
        "<?xml version=\"1.0\"?>\n<error code=\"100\" "
        "description=\"Incorrect &amp; wrong\"/>\n";
    // These are an absolute attribute, a relative attribute, a relative element, and an absolute
    // path that never matches.
    const std::string refusals[] = {"/error/@description", "@description", "channel/error",
                                    "/rss/channel/item/@gone"};
    for (const std::string& refusal : refusals) {
        const StructuredSource source = sourceReading(
            "channel/item", {"title", "link"}, ", failure: {message: " + yamlQuoted(refusal) + "}");
        // The answers are a normal one, an error element at the root, an error element inside
        // channel, and a prefixed error that no unprefixed step names.
        for (const std::string& answer :
             {torznab, refused, std::string("<rss><channel><error>said no</error></channel></rss>"),
              std::string("<x:error xmlns:x=\"urn:x\" description=\"ns\"/>")}) {
            readBothWays(source, answer, refusal + " over " + answer);
        }
    }
    const StructuredSource source = sourceReading("channel/item", {"title", "link"},
                                                  ", failure: {message: /error/@description}");
    // The message is the description attribute with &amp; decoded; an answer without an error
    // reads its records as usual.
    EXPECT_EQ(readAnswer(source, refused, "").failure, "Incorrect & wrong");
    EXPECT_EQ(readAnswer(source, torznab, "").rows.size(), 1u);
}

// The shipped Torznab definition over the test answers, and an answer of the size
// and shape the bench reads.
TEST(XmlStream, TorznabAnswersReadTheSameBothWays) {
    // The catalog's torznab definition must carry a streaming plan, since readBothWays checks for
    // it.
    const SourcePointer torznab = sourceCatalog()->find("torznab");
    ASSERT_TRUE(torznab && torznab->structured);
    const StructuredSource& source = *torznab->structured;
    std::size_t answers = 0;
    // Every .xml answer in the structured fixtures is read both ways. At least four must be found,
    // so the loop cannot pass by reading nothing.
    for (const auto& entry :
         std::filesystem::directory_iterator(test::fixturesDir() + "/structured")) {
        if (entry.path().extension() != ".xml") continue;
        const std::string answer = test::readWholeFile(entry.path().string()).value_or("");
        readBothWays(source, answer, entry.path().filename().string());
        ++answers;
    }
    EXPECT_GE(answers, 4u);
    std::string big = "<rss xmlns:torznab=\"http://torznab.com/schemas/2015/feed\"><channel>";
    // There are 300 items. Each has a non-ASCII title, an escaped ampersand in the link, a date, a
    // size and an enclosure. Each also has a 40-character infohash made of one letter from a to f,
    // so every hash is valid hex.
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i);
        big += "<item><title>Release " + n + " 中文</title><link>https://x/dl/" + n +
               "?apikey=abc&amp;file=x</link><pubDate>Sat, 13 Jun 2020 18:26:55 +0000</pubDate>"
               "<size>" +
               n + "000</size><enclosure url=\"https://x/" + n +
               "\" length=\"1\"/><torznab:attr name=\"infohash\" value=\"" +
               std::string(40, static_cast<char>('a' + i % 6)) + "\"/></item>";
    }
    big += "</channel></rss>";
    EXPECT_EQ(readBothWays(source, big, "300 items").rows.size(), 300u);
}

// The shipped RSS services stream too: the field a magnet link's name comes from
// is followed with the others.
TEST(XmlStream, PublicRssServicesReadTheSameBothWays) {
    // Each service id is paired with a saved answer file; each must give at least three rows and
    // the same result both ways.
    const std::pair<const char*, const char*> services[] = {
        {"dmhy", "/dmhy/topics/rss/rss.xml"},
        {"nyaa", "/nyaa/index.html"},
    };
    for (const auto& [id, file] : services) {
        const SourcePointer service = sourceCatalog()->find(id);
        ASSERT_TRUE(service && service->structured) << id;
        const std::string answer = test::readWholeFile(test::fixturesDir() + file).value_or("");
        const AnswerRows read = readBothWays(*service->structured, answer, id);
        EXPECT_GE(read.rows.size(), 3u) << id;
    }
}

// A text node may not grow past libxml2's limit: the tree builder stops the parser
// there, which then finds the answer cut off; the streaming reader stops alike.
TEST(XmlStream, AHugeTextStopsBothReadersAlike) {
    const StructuredSource source = sourceReading("channel/item", {"title", "link"});
    std::string answer =
        "<rss><channel><item><title>first</title><link>l</link></item><item>"
        "<title>";
    // Text of other than ASCII reaches the tree in small pieces, each added to one node.
    for (int i = 0; i < 3500000; ++i) answer += "\xE4\xB8\xAD";
    answer +=
        "</title><link>never read</link></item><item><title>after</title></item>"
        "</channel></rss>";
    const AnswerRows read = readBothWays(source, answer, "huge text");
    // No rows come back, not even the complete first item, because stopping fails the whole answer
    // with an invalid-XML failure.
    EXPECT_TRUE(read.rows.empty());
    EXPECT_TRUE(read.failure.starts_with("XML 无效")) << read.failure;
}

TEST(XmlStream, OnlyTheSimpleFormsAreStreamedAndTheRestStillRead) {
    // Simple forms are names that may hold "-", "." and "_", with optional prefixes and an
    // optional attribute as the last step. They may carry one [@n='x'] test without spaces or a
    // starts-with(., '...') test, and may be absolute or relative. Axes, //, positions, functions,
    // unions, wildcards, text(), spaced or doubled tests, prefixed attributes, "and", a trailing
    // slash, "/@x" and non-ASCII names are not simple.
    const std::pair<std::string, bool> paths[] = {
        {"title", true},
        {"a/b/@c", true},
        {"p:a[@n='x']/@v", true},
        {"@id", true},
        {"/error/@description", true},
        {"a-b.c_d/e.", true},
        {"text", true},
        {"xml:lang", true},
        {"p:a[@n=\"it's\"]/q:b/@v[starts-with(., '[/]')]", true},
        {"link[starts-with(., 'magnet:')]", true},
        {"self::node()/title", false},
        {"//item", false},
        {"title[1]", false},
        {"normalize-space(title)", false},
        {"a | b", false},
        {"*", false},
        {"title/text()", false},
        {"a[@n = 'x']", false},
        {"a[@n='x'][@m='y']", false},
        {"@p:x", false},
        {"and", false},
        {"a/", false},
        {"/@x", false},
        {"标题", false},
    };
    for (const auto& [path, simple] : paths) {
        EXPECT_EQ(simpleXmlPath(path).has_value(), simple) << path;
        // Definitions are checked without XPath for the simple forms: each must compile.
        if (!simple) continue;
        // Compiling with libxml2 confirms that each simple form is also valid XPath; a null result
        // means it is not.
        xmlXPathCompExpr* compiled =
            xmlXPathCompile(reinterpret_cast<const xmlChar*>(path.c_str()));
        EXPECT_NE(compiled, nullptr) << path;
        xmlXPathFreeCompExpr(compiled);
    }
    // One field XPath alone reads: the whole definition is read through the tree.
    const StructuredSource tree = sourceReading("channel/item", {"title", "normalize-space(link)"});
    EXPECT_FALSE(tree.xmlStream);
    const AnswerRows read =
        readAnswer(tree,
                   "<rss><channel><item><title>t</title><link> a  b </link></item>"
                   "</channel></rss>",
                   "");
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.rows[0][2], "a b");
    // Two record paths, or a record path starting with "//", also leave the definition without a
    // plan.
    EXPECT_FALSE(sourceOf(kHead + "records: {xml: [a/item, b/item]}\ncolumns: [{column: 1, "
                                  "field: title}]\n")
                     .xmlStream);
    EXPECT_FALSE(sourceOf(kHead + "records: {xml: \"//item\"}\ncolumns: [{column: 1, "
                                  "field: title}]\n")
                     .xmlStream);
}

}  // namespace
}  // namespace orvanix
