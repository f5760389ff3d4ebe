/*
 * Checks loadDefinition on YAML source definitions. A good sample loads and can be read back, and
 * a column named by its caption resolves to that column's number. Each broken variant yields no
 * definition and a problem whose text starts with file:line:column. The broken texts come from
 * replaced(), which changes one spot in one of three loading templates: markers, XML by XPath, and
 * JSON with a request. A last test checks that markers are stored in the bytes of the text they
 * are matched against.
 */
#include <gtest/gtest.h>

#include <string>

#include "sources/definition_loader.h"
#include "web/code_page.h"

namespace orvanix {
namespace {

// A definition that loads; the cases below break one thing in it.
constexpr const char* kGood = R"(id: demo
tab: magnet
name: Demo
hosts:
  endpoint: magnet_bt
pages:
  address: "http://{host}/s?q={keyword}&p={page}"
  per_page: 10
records:
  left: "<li>"
  right: "</li>"
columns:
  - column: 1
    left: "<b>"
    right: "</b>"
    steps: [html_to_text]
)";

// The same for answers that are data: XML by XPath, and JSON with a request.
constexpr const char* kXml = R"(id: demo
tab: magnet
name: Demo
hosts:
  setting: demo_url
pages:
  address: "{host}/api?q={keyword}&key={setting:demo_key}"
  per_page: 10
records:
  xml: channel/item
  failure:
    message: /error/@description
columns:
  - column: 1
    field: title
    steps: [date, html_to_text]
)";

// Covers the JSON side: "once: true" in place of per_page, a failure read from code and message
// fields, a template step, and a POST request whose header uses a setting; positions in the broken
// cases count lines of this text.
constexpr const char* kJson = R"(id: demo
tab: share
name: Demo
hosts:
  mirrors: [h]
pages:
  address: "http://{host}/s?kw={keyword}"
  once: true
records:
  json: data.list
  failure: {code: code, message: message}
columns:
  - column: 1
    field: note
    steps: [template: "{url}?pwd={password}"]
request:
  method: post
  headers: {X-Api-Key: "{setting:k}"}
  body: "kw={keyword}"
)";

// Only the first match is replaced; if from is absent the text comes back unchanged, so that case
// would test the unbroken template. Nested calls apply inner first.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(DefinitionLoader, TheSampleLoads) {
    const LoadedDefinition loaded = loadDefinition(kGood, "demo.yaml");
    // The streamed message is built only when the assertion fails, so problem is read only when
    // there is no definition.
    ASSERT_TRUE(loaded.definition) << loaded.problem->text();
    EXPECT_EQ(loaded.definition->id, "demo");
    EXPECT_EQ(loaded.definition->records.left, "<li>");
    // records.fields holds the marker columns: one column here, with its single html_to_text step.
    ASSERT_EQ(loaded.definition->records.fields.size(), 1u);
    EXPECT_EQ(loaded.definition->records.fields[0].steps.size(), 1u);
}

// The tab's added columns are named by their captions, so a definition keeps its
// meaning when columns are added; a number still names any column.
TEST(DefinitionLoader, AddedColumnsByCaptionAndTheColumnsASourceFills) {
    // Three more columns are appended to kXml's list: 做种 resolves to 6, the quoted "7" still reads
    // as the number 7, and 下载数 also resolves to 7.
    const std::string xml = std::string(kXml) +
                            "  - {column: 做种, field: seeders}\n"
                            "  - {column: \"7\", field: leechers}\n"
                            "  - {column: 下载数, field: peers}\n";
    const LoadedDefinition structured = loadDefinition(xml, "x.yaml");
    ASSERT_TRUE(structured.definition) << structured.problem->text();
    const std::vector<StructuredColumn>& columns = structured.definition->structured->columns;
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[1].column, 6);
    EXPECT_EQ(columns[3].column, 7);
    // filledColumns lists each column once in ascending order: 1, 6, and 7 once although two
    // entries fill it.
    EXPECT_EQ(structured.definition->filledColumns(), (std::vector<int>{1, 6, 7}));

    // The share tab's column 1 becomes 来源 read from the label, and a new column 4 takes the
    // original markers and steps. The expected {4, 5} shows 来源 is column 5 on this tab.
    const std::string share = replaced(replaced(kGood, "tab: magnet", "tab: share"), "column: 1",
                                       "column: 来源\n    from: label\n  - column: 4");
    const LoadedDefinition marked = loadDefinition(share, "m.yaml");
    ASSERT_TRUE(marked.definition) << marked.problem->text();
    EXPECT_EQ(marked.definition->filledColumns(), (std::vector<int>{4, 5}));
}

// message is the exact expected problem text; every case loads under the name "d.yaml", so it
// begins "d.yaml:line:column:".
struct BrokenCase {
    const char* what;
    std::string text;
    const char* message;
};

class BrokenDefinition : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenDefinition, IsReportedWithItsPlace) {
    const LoadedDefinition loaded = loadDefinition(GetParam().text, "d.yaml");
    // A broken definition must give no definition and exactly this problem, not merely some
    // problem.
    EXPECT_FALSE(loaded.definition);
    ASSERT_TRUE(loaded.problem);
    EXPECT_EQ(loaded.problem->text(), GetParam().message);
}

const BrokenCase kBroken[] = {
    {"syntax", "id: [demo\n", "d.yaml:2:1: end of sequence flow not found"},
    {"not a map", "- a\n- b\n", "d.yaml:1:1: a definition must be a map of keys"},
    {"typo at the top", replaced(kGood, "records:", "recrods:"),
     "d.yaml:9:1: unknown key \"recrods\" (did you mean \"records\"?)"},
    {"typo in pages", replaced(kGood, "per_page:", "perpage:"),
     "d.yaml:8:3: unknown key \"perpage\" (did you mean \"per_page\"?)"},
    {"typo in a column", replaced(kGood, "    steps:", "    step:"),
     "d.yaml:16:5: unknown key \"step\" (did you mean \"steps\"?)"},
    {"missing id", replaced(kGood, "id: demo\n", ""), "d.yaml:1:1: missing key \"id\""},
    {"bad id", replaced(kGood, "id: demo", "id: Demo One"),
     "d.yaml:1:5: an id is 1 to 64 of a-z, 0-9, \"-\" and \"_\""},
    {"unknown tab", replaced(kGood, "tab: magnet", "tab: films"),
     "d.yaml:2:6: unknown tab \"films\"; use netdisk, magnet, share or goods"},
    {"unknown endpoint", replaced(kGood, "endpoint: magnet_bt", "endpoint: magnet_xx"),
     "d.yaml:5:13: unknown endpoint key \"magnet_xx\""},
    {"no host", replaced(kGood, "  endpoint: magnet_bt\n", "  mirrors: []\n"),
     "d.yaml:5:3: no host: name an \"endpoint\", a \"setting\" or list \"mirrors\""},
    {"unknown placeholder", replaced(kGood, "{page}", "{pgae}"),
     "d.yaml:7:43: unknown placeholder \"{pgae}\"; known: {host} {keyword} {page} {offset} "
     "{count} {site_address} {site_name} {sort} {start} {setting:NAME}"},
    {"unclosed placeholder", replaced(kGood, "{page}\"", "{page\""),
     "d.yaml:7:43: a \"{\" without its \"}\"; known: {host} {keyword} {page} {offset} "
     "{count} {site_address} {site_name} {sort} {start} {setting:NAME}"},
    {"no pages per count", replaced(kGood, "  per_page: 10\n", ""),
     "d.yaml:7:3: give \"per_page\" (records a page lists), \"per_site: true\" or \"once: "
     "true\""},
    {"count not a number", replaced(kGood, "per_page: 10", "per_page: ten"),
     "d.yaml:8:13: \"per_page\" must be a whole number from 0 to 100000"},
    {"empty record marker", replaced(kGood, "left: \"<li>\"", "left: \"\""),
     "d.yaml:10:9: empty marker \"left\""},
    {"empty column marker", replaced(kGood, "right: \"</b>\"", "right: \"\""),
     "d.yaml:15:12: empty marker \"right\""},
    {"one marker only", replaced(kGood, "    right: \"</b>\"\n", ""),
     "d.yaml:13:5: a column with markers needs both \"left\" and \"right\""},
    {"unknown step", replaced(kGood, "[html_to_text]", "[html_to_txt]"),
     "d.yaml:16:13: unknown step \"html_to_txt\" (did you mean \"html_to_text\"?)"},
    {"step without its text", replaced(kGood, "[html_to_text]", "[prefix]"),
     "d.yaml:16:13: step \"prefix\" needs an argument"},
    {"unknown from", replaced(kGood, "  - column: 1\n", "  - column: 1\n    from: page\n"),
     "d.yaml:14:11: unknown \"from\" \"page\"; use record, percent_decoded, escape_decoded or "
     "label"},
    {"column out of range", replaced(kGood, "column: 1", "column: 99"),
     "d.yaml:13:13: \"column\" must be a whole number from 1 to 63"},
    {"unknown column caption", replaced(kGood, "column: 1", "column: 种子"),
     "d.yaml:13:13: unknown column \"种子\"; known: \"来源\", \"做种\", \"下载数\", or a "
     "number"},
    {"caption on a tab without added columns",
     replaced(replaced(kGood, "tab: magnet", "tab: netdisk"), "column: 1", "column: 来源"),
     "d.yaml:13:13: unknown column \"来源\"; the netdisk tab's columns are given by number"},
    {"structured caption", replaced(kXml, "column: 1", "column: 做 种"),
     "d.yaml:14:13: unknown column \"做 种\"; known: \"来源\", \"做种\", \"下载数\", or a "
     "number"},
    {"magnet name without its field",
     replaced(kXml, "[date,", "[magnet_from_infohash: {title: x},"),
     "d.yaml:16:36: unknown key \"title\" (did you mean \"name\"?)"},
    {"too large", std::string(kMaxDefinitionBytes + 1, '#'), "d.yaml:1:1: larger than 1 MiB"},
    {"bad records XPath", replaced(kXml, "channel/item", "channel/item["),
     "d.yaml:10:21: bad XPath \"channel/item[\": the expression cannot be read"},
    {"bad field XPath", replaced(kXml, "field: title", "field: \"title[@name=]\""),
     "d.yaml:15:25: bad XPath \"title[@name=]\": the expression cannot be read"},
    {"bad failure XPath", replaced(kXml, "/error/@description", "/error/@"),
     "d.yaml:12:22: bad XPath \"/error/@\": the expression cannot be read"},
    {"code for XML", replaced(kXml, "    message:", "    code: /error/@code\n    message:"),
     "d.yaml:12:11: \"code\" is for JSON answers; an XPath \"message\" that finds text is the "
     "failure"},
    {"failure without message", replaced(kXml, "    message: /error/@description", "    x: y"),
     "d.yaml:12:5: unknown key \"x\" (did you mean \"code\"?)"},
    {"field step after text step", replaced(kXml, "[date, html_to_text]", "[html_to_text, date]"),
     "d.yaml:16:27: steps on fields (size_from_bytes, size_from_text, whole_number, date, "
     "template, first_of, magnet_from_infohash) come before the others"},
    {"date without a format", replaced(kXml, "[date,", "[date: Y,"),
     "d.yaml:16:19: step \"date\" takes a format such as \"%Y-%m-%d %H:%M\""},
    {"from record", replaced(kXml, "    field: title", "    from: record"),
     "d.yaml:15:11: a column of a markup answer takes \"field\", or \"from: label\""},
    {"empty setting name", replaced(kXml, "{setting:demo_key}", "{setting:}"),
     "d.yaml:7:40: a setting needs a name, as in \"{setting:api_key}\"; known: {host} {keyword} "
     "{page} {offset} {count} {site_address} {site_name} {sort} {start} {setting:NAME}"},
    {"two kinds of records", replaced(kJson, "  json: data.list", "  json: data.list\n  xml: x"),
     "d.yaml:10:3: records come from one of \"json\", \"xml\" or \"xpath\""},
    {"empty JSON name", replaced(kJson, "data.list", "data..list"),
     "d.yaml:10:14: bad JSON path \"data..list\": an empty name in the path"},
    {"bad JSON index", replaced(kJson, "field: note", "field: \"links[x].url\""),
     "d.yaml:14:18: bad JSON path \"links[x].url\": an index is a number in brackets, as in "
     "\"links[0]\""},
    {"unclosed template field", replaced(kJson, "{password}", "{password"),
     "d.yaml:15:34: a \"{\" needs a field name and its \"}\""},
    {"bad template path", replaced(kJson, "{password}", "{pass..word}"),
     "d.yaml:15:40: bad JSON path \"pass..word\": an empty name in the path"},
    {"first_of without fields",
     replaced(kJson, "[template: \"{url}?pwd={password}\"]", "[first_of: []]"),
     "d.yaml:15:23: step \"first_of\" takes a list of fields, as in [magneturl, link]"},
    {"unknown method", replaced(kJson, "method: post", "method: put"),
     "d.yaml:17:11: unknown method \"put\"; use get or post"},
    {"body without post", replaced(kJson, "method: post", "method: get"),
     "d.yaml:19:9: a \"body\" is sent with \"method: post\" only"},
    {"bad header name", replaced(kJson, "X-Api-Key", "\"X Api\""),
     "d.yaml:18:13: a header name is letters, digits, \"-\" and \"_\""},
    {"typo in request", replaced(kJson, "  headers:", "  header:"),
     "d.yaml:18:3: unknown key \"header\" (did you mean \"headers\"?)"},
};

// Names are built the same way as for the step cases, so each description must stay unique after
// the swap.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenDefinition, testing::ValuesIn(kBroken),
                         [](const testing::TestParamInfo<BrokenCase>& param) {
                             std::string name = param.param.what;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// Markers cut from the record or its percent decoding are matched in the page's
// encoding, markers cut from the escape decoding in the program's own text.
TEST(DefinitionLoader, MarkersTakeTheBytesOfWhatTheyAreMatchedAgainst) {
    // A UTF-8 page: the record's right marker is 磁力, and below a column cut from the percent
    // decoding gets the left marker 大小.
    const std::string utf8Page = replaced(replaced(kGood, "right: \"</li>\"", "right: \"磁力\""),
                                          "name: Demo", "name: Demo\nencoding: utf-8");
    const std::string withDecodedColumn =
        replaced(utf8Page, "    left: \"<b>\"", "    from: percent_decoded\n    left: \"大小\"");
    const LoadedDefinition utf8 = loadDefinition(withDecodedColumn, "u.yaml");
    ASSERT_TRUE(utf8.definition) << utf8.problem->text();
    // With encoding utf-8, both the record marker and the percent-decoded column's marker keep
    // their UTF-8 bytes.
    EXPECT_EQ(utf8.definition->records.right, "\xE7\xA3\x81\xE5\x8A\x9B");           // UTF-8
    EXPECT_EQ(utf8.definition->records.fields[0].left, "\xE5\xA4\xA7\xE5\xB0\x8F");  // UTF-8
    const LoadedDefinition escaped = loadDefinition(
        replaced(utf8Page, "    left: \"<b>\"", "    from: escape_decoded\n    left: \"大小\""),
        "e.yaml");
    ASSERT_TRUE(escaped.definition) << escaped.problem->text();
    EXPECT_EQ(escaped.definition->records.fields[0].left, "大小");  // the program's text

    // Without an encoding key, the marker is converted to the page encoding: two characters become
    // the four bytes expected below.
    const LoadedDefinition gbk =
        loadDefinition(replaced(kGood, "right: \"</li>\"", "right: \"磁力\""), "g.yaml");
    ASSERT_TRUE(gbk.definition) << gbk.problem->text();
    EXPECT_EQ(gbk.definition->records.right, "\xB4\xC5\xC1\xA6");

    // A marker may hold a character GBK lacks, in either encoding.
    const LoadedDefinition korean =
        loadDefinition(replaced(utf8Page, "right: \"磁力\"", "right: \"한\""), "k.yaml");
    EXPECT_TRUE(korean.definition);
    const LoadedDefinition koreanGbk =
        loadDefinition(replaced(kGood, "left: \"<b>\"", "left: \"한\""), "kg.yaml");
    ASSERT_TRUE(koreanGbk.definition) << koreanGbk.problem->text();
    // The character lacks a two-byte code, so it is stored as four bytes, and the definition still
    // loads.
    EXPECT_EQ(koreanGbk.definition->records.fields[0].left, "\x83\x36\x84\x33");
}

}  // namespace
}  // namespace orvanix
