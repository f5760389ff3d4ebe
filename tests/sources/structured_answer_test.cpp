// Reading structured answers without the network: the value steps, and answers
// that are hostile (nesting, entities, size) or not what the definition expects.
#include <gtest/gtest.h>

#include "sources/answer_rows.h"
#include "sources/definition_loader.h"
#include "sources/field_steps.h"
#include "support/scoped_time_zone.h"

namespace orvanix {
namespace {

// Sizes count in powers of 1024, and whole values show no decimals. For example, 1610612736 /
// 1024^3 = 1.5 GB and 734003200 / 1024^2 = 700 MB, while 1023 stays in bytes because it is under
// 1024. Spaces around the number are dropped, and a fraction of a byte is read, so 1536.5 / 1024
// shows as 1.5 KB. Empty text, text that already has a unit, and negative counts come back
// unchanged.
TEST(FieldSteps, SizesFromBytes) {
    const std::pair<const char*, const char*> cases[] = {
        {"1610612736", "1.5 GB"},
        {"0", "0 B"},
        {"1023", "1023 B"},
        {"1024", "1 KB"},
        {"734003200", "700 MB"},
        {" 52428800 ", "50 MB"},
        {"1099511627776", "1 TB"},
        {"1536.5", "1.5 KB"},
        {"", ""},
        {"12 GB", "12 GB"},
        {"-5", "-5"},
    };
    // The input is streamed after each check so that a failure names its case.
    for (const auto& [bytes, shown] : cases) EXPECT_EQ(sizeFromBytes(bytes), shown) << bytes;
}

// Every test of this fixture runs with the time zone that zone_ sets. zone_ is built before each
// test body and destroyed after it, so local time is eight hours ahead of UTC throughout.
class DateStep : public testing::Test {
private:
    // Eight hours east of UTC, with no daylight saving, so the day can change.
    test::ScopedTimeZone zone_{"CST-8"};
};

// An input that carries a zone is moved into local time. 18:26:55 +0000 plus eight hours crosses
// midnight to 02:26 on the 14th, and 10:00 -0500 is 15:00 UTC, so 23:00 local. Epoch seconds and
// milliseconds read alike: 1686407025 is 14:23:45 UTC on 2023-06-10, shown as 22:23. Times with no
// zone keep their figures, and a bare date reads as midnight. Words, an impossible month and empty
// text pass through as given.
TEST_F(DateStep, ZonesBecomeLocalTimeAndTimesWithoutOneStayAsGiven) {
    const std::pair<const char*, const char*> cases[] = {
        {"Sat, 13 Jun 2020 18:26:55 +0000", "2020-06-14 02:26"},
        {"Sat, 13 Jun 2020 18:26:55 GMT", "2020-06-14 02:26"},
        {"13 Jun 2020 10:00:00 -0500", "2020-06-13 23:00"},
        {"2023-06-10T14:23:45Z", "2023-06-10 22:23"},
        {"2023-06-10T14:23:45.123+08:00", "2023-06-10 14:23"},
        {"2023-06-10 14:23:45", "2023-06-10 14:23"},
        {"2023-06-10", "2023-06-10 00:00"},
        {"1686407025", "2023-06-10 22:23"},
        {"1686407025000", "2023-06-10 22:23"},
        {"yesterday", "yesterday"},
        {"2023-13-10", "2023-13-10"},
        {"", ""},
    };
    for (const auto& [when, shown] : cases) {
        EXPECT_EQ(dateText(when, "%Y-%m-%d %H:%M"), shown) << when;
    }
    // The format argument decides what is shown, so a date-only format drops the converted hour.
    EXPECT_EQ(dateText("2023-06-10T14:23:45Z", "%Y-%m-%d"), "2023-06-10");
}

// Sizes written with their unit show as sizes from bytes do, so that they order
// alike; what cannot be read stays as it was.
TEST(FieldSteps, SizesFromText) {
    // GiB, MiB and KiB come out as GB, MB and KB, the same 1024-based units sizeFromBytes uses,
    // while "1.2 GB" keeps its figure. A single letter "G" counts as GB, case and outer spaces do
    // not matter, and a bare number is bytes (1536 gives 1.5 KB). An unknown unit, a unit alone, a
    // negative or NaN count, and trailing words all leave the text untouched.
    const std::pair<const char*, const char*> cases[] = {
        {"1.5 GiB", "1.5 GB"},
        {"700 MiB", "700 MB"},
        {"12 KiB", "12 KB"},
        {"1.2 GB", "1.2 GB"},
        {"512 B", "512 B"},
        {"3G", "3 GB"},
        {" 2 tib ", "2 TB"},
        {"1536", "1.5 KB"},
        {"4.7GB", "4.7 GB"},
        {"", ""},
        {"1.5 XB", "1.5 XB"},
        {"GiB", "GiB"},
        {"-1 GiB", "-1 GiB"},
        {"nan GB", "nan GB"},
        {"1.5 GiB extra", "1.5 GiB extra"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(sizeFromText(text), shown) << text;
}

// Only an unsigned run of digits passes, with spaces trimmed and leading zeros dropped ("007"
// gives "7"). A sign (even "+"), a fraction, trailing words, non-digits, empty text and a value
// too large to hold, such as twenty nines, all give empty text.
TEST(FieldSteps, WholeNumbersOrNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"12", "12"}, {" 0 ", "0"}, {"007", "7"}, {"-1", ""},       {"n/a", ""},
        {"", ""},     {"1.5", ""},  {"+3", ""},   {"12 peers", ""}, {"99999999999999999999", ""},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(wholeNumber(text), shown) << text;
}

// A hash is 40 hex digits, with case kept, or 32 base32 characters (A to Z and 2 to 7); outer
// spaces are trimmed. The rejected list covers each rule: 16, 39 and 41 hex digits are wrong
// lengths, "g" is no hex digit, and a final "1" is no base32 digit.
TEST(FieldSteps, MagnetFromInfohashOnlyForAHash) {
    EXPECT_EQ(magnetFromInfohash("0123456789abcdef0123456789ABCDEF01234567"),
              "magnet:?xt=urn:btih:0123456789abcdef0123456789ABCDEF01234567");
    EXPECT_EQ(magnetFromInfohash("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567"),
              "magnet:?xt=urn:btih:ABCDEFGHIJKLMNOPQRSTUVWXYZ234567");
    // The name goes along as dn, every byte but the unreserved ones escaped.
    EXPECT_EQ(magnetFromInfohash(" abcdefghijklmnopqrstuvwxyz234567 ", "電影 A&B/1.0~_-"),
              "magnet:?xt=urn:btih:abcdefghijklmnopqrstuvwxyz234567"
              "&dn=%E9%9B%BB%E5%BD%B1%20A%26B%2F1.0~_-");
    // A link given whole stays as it is.
    for (const char* link : {"magnet:?xt=urn:btih:abc", "https://x/y"}) {
        // A string that already starts as a magnet or https link is returned unchanged, with no dn
        // added even when a name is given.
        EXPECT_EQ(magnetFromInfohash(link, "name"), link);
    }
    // Anything else is no hash, and makes no link.
    for (const char* other :
         {"", "0123456789abcdef", "0123456789abcdef0123456789abcdef0123456",
          "0123456789abcdef0123456789abcdef012345678", "0123456789abcdefg123456789abcdef01234567",
          "ABCDEFGHIJKLMNOPQRSTUVWXYZ234561", "n/a"}) {
        // Failure gives an empty string, never a partial link.
        EXPECT_EQ(magnetFromInfohash(other, "name"), "") << other;
    }
}

// Loads the YAML as a definition named t.yaml. If loading fails, the problem text goes into a
// non-fatal check and a default StructuredSource is returned, so the test goes on and fails on its
// own checks. A definition that loads but has no structured part also yields the default.
StructuredSource sourceOf(const std::string& yaml) {
    const LoadedDefinition loaded = loadDefinition(yaml, "t.yaml");
    EXPECT_TRUE(loaded.definition) << (loaded.problem ? loaded.problem->text() : "");
    return loaded.definition && loaded.definition->structured ? *loaded.definition->structured
                                                              : StructuredSource{};
}

// Every definition in this file starts with these keys; each test appends its own records and
// columns to make a whole YAML document.
const std::string kHead =
    "id: t\ntab: magnet\nname: T\nhosts: {mirrors: [h]}\npages: {address: \"http://{host}/\", "
    "once: true}\n";

// Absurdly nested JSON must be refused by depth, with a failure text and no rows. Nesting near
// kMaxJsonDepth but under it must still be read.
TEST(StructuredAnswer, JsonNestedTooDeepIsRefusedNotFollowed) {
    const StructuredSource source =
        sourceOf(kHead + "records: {json: list}\ncolumns: [{column: 1, field: name}]\n");
    // 100000 opening brackets followed by 100000 closing ones is well-formed, so only the depth
    // check can refuse it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const AnswerRows read = readAnswer(source, deep, "");
    EXPECT_TRUE(read.rows.empty());
    EXPECT_EQ(read.failure, "JSON 嵌套过深");
    // The outer object, the list array and the record object sit above the added arrays, so the
    // total stays just short of kMaxJsonDepth and the one record must still come back.
    std::string nested = "{\"list\":[{\"name\":\"x\",\"more\":";
    for (int i = 0; i < kMaxJsonDepth - 4; ++i) nested += "[";
    for (int i = 0; i < kMaxJsonDepth - 4; ++i) nested += "]";
    nested += "}]}";
    EXPECT_EQ(readAnswer(source, nested, "").rows.size(), 1u);
}

// An answer that declares entities is refused on sight, before any parser could expand them.
TEST(StructuredAnswer, XmlDeclaringEntitiesIsRefusedBeforeParsing) {
    const StructuredSource source =
        sourceOf(kHead + "records: {xml: item}\ncolumns: [{column: 1, field: title}]\n");
    std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ENTITY a \"aaaaaaaaaa\">\n";
    // Entities b through k each hold ten references to the one before. &k; would therefore stand
    // for 10^10 copies of a's ten characters, about 10^11 bytes.
    for (char c = 'b'; c <= 'k'; ++c) {
        const char before = static_cast<char>(c - 1);
        bomb += std::string("<!ENTITY ") + c + " \"";
        for (int i = 0; i < 10; ++i) bomb += std::string("&") + before + ";";
        bomb += "\">\n";
    }
    bomb += "]>\n<r><item><title>&k;</title></item></r>\n";
    const AnswerRows read = readAnswer(source, bomb, "");
    EXPECT_TRUE(read.rows.empty());
    EXPECT_EQ(read.failure, "XML 带实体声明，不予读取");
    // The declaration is found wherever it stands, however many "!" come first;
    // a broken one is not a declaration.
    const std::pair<std::string, bool> placed[] = {
        {"<!ENTITY a \"b\"><r/>", true},
        {"<r><item><title>Wow!!!</title></item></r><!ENTITY", true},
        {"<r><item><title>!<!ENTITY</title></item></r>", true},
        {"<r><item><title>! <!ENTIT</title></item></r>", false},
        {"<r><item><title>< !ENTITY</title></item></r>", false},
        {"<r><item><title>&lt;!ENTITY!</title></item></r>", false},
    };
    // Only the exact refusal text counts, so any other failure, or none, reads as not refused.
    for (const auto& [answer, refused] : placed) {
        EXPECT_EQ(readAnswer(source, answer, "").failure == "XML 带实体声明，不予读取", refused)
            << answer;
    }
}

// With several record paths, emptyPath names the first path that has no records. Here that is
// data.a, since data is empty.
TEST(StructuredAnswer, NoRecordsAtThePathIsToldApartFromNoAnswer) {
    const StructuredSource json =
        sourceOf(kHead + "records: {json: [data.a, data.b]}\ncolumns: [{column: 1, field: n}]\n");
    EXPECT_EQ(readAnswer(json, "{\"data\":{}}", "").emptyPath, "data.a");
    // Rows from each path are joined in path order: one from data.a, then two from data.b. A
    // number and a boolean become their JSON text, "1" and "true".
    const AnswerRows both =
        readAnswer(json, "{\"data\":{\"a\":[{\"n\":1}],\"b\":[{\"n\":\"two\"},{\"n\":true}]}}", "");
    ASSERT_EQ(both.rows.size(), 3u);
    // Row entries are indexed by column number, so column 1 sits at [1].
    EXPECT_EQ(both.rows[0][1], "1");
    EXPECT_EQ(both.rows[1][1], "two");
    EXPECT_EQ(both.rows[2][1], "true");
    // When every path found records, emptyPath stays empty.
    EXPECT_TRUE(both.emptyPath.empty());
    const StructuredSource xml =
        sourceOf(kHead + "records: {xml: channel/item}\ncolumns: [{column: 1, field: title}]\n");
    EXPECT_EQ(readAnswer(xml, "<rss><channel/></rss>", "").emptyPath, "channel/item");
    EXPECT_EQ(readAnswer(xml, "", "").failure, "XML 无效：第 1 行");
}

// An HTML page declared GBK and read by XPath reads as browsers read it, as its
// cuts do: the euro sign both ways, four-byte characters, U+FFFD for a broken one.
TEST(StructuredAnswer, AGbkPageReadByXPathReadsAsBrowsersReadIt) {
    // The definition's "encoding: gbk" stands against the page's own meta charset, which claims
    // UTF-8, and the expected text shows that the definition wins. normalize-space(.) is an XPath
    // expression, so these records are read through XPath.
    const StructuredSource source =
        sourceOf(kHead +
                 "encoding: gbk\nrecords: {xpath: //li}\n"
                 "columns: [{column: 1, field: \"normalize-space(.)\"}]\n");
    const AnswerRows read = readAnswer(
        source,
        "<html><head><meta charset=\"utf-8\"></head><body><ul>"
        "<li>\xA2\xE3 \x80 \xD6\xD0\xCE\xC4 \x95\x32\x82\x36 \x81\x20x</li></ul></body></html>",
        "");
    ASSERT_EQ(read.rows.size(), 1u) << read.failure;
    // normalize-space collapses the whole li into one line with single spaces.
    EXPECT_EQ(std::string(read.rows[0][1]), "€ € 中文 𠀀 \uFFFD x");
}

// Fields read by walking the record's children give what XPath gives: each field
// beside the same path written so that only XPath reads it ("self::node()/" in
// front), over elements in and out of a namespace, attribute tests, starts-with
// tests, text in several nodes and an emoji in a title.
TEST(StructuredAnswer, FieldsReadDirectlyAgreeWithXPath) {
    // The forms are: a plain child, an attribute, an attribute or child filtered by starts-with,
    // and prefixed attr elements tested by attribute in either quote style. Then come a test that
    // matches nothing, the unprefixed attr, a whole prefixed element, and an absent name.
    const std::vector<std::string> fields = {
        "title",
        "enclosure/@url",
        "enclosure/@url[starts-with(., 'magnet:')]",
        "link[starts-with(., 'magnet:')]",
        "t:attr[@name='size']/@value",
        "t:attr[@name=\"seeders\"]/@value",
        "t:attr[@name='missing']/@value",
        "attr/@value",
        "t:attr",
        "none",
    };
    // YAML single-quoted: a quote is written twice.
    const auto yamlQuoted = [](const std::string& text) {
        // Single-quoting each field keeps XPath brackets, colons and quotes from being read as
        // YAML syntax.
        std::string quoted = "'";
        for (const char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        return quoted + "'";
    };
    std::string columns = "columns:\n";
    // Field i goes to column i+1 and its XPath-only twin to column i+11, so each pair can be
    // compared by index.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        columns +=
            "  - {column: " + std::to_string(i + 1) + ", field: " + yamlQuoted(fields[i]) + "}\n";
        columns += "  - {column: " + std::to_string(i + 1 + fields.size()) +
                   ", field: " + yamlQuoted("self::node()/" + fields[i]) + "}\n";
    }
    const StructuredSource source = sourceOf(kHead + "records: {xml: channel/item}\n" + columns);
    // The answer holds two items. The first has title text split by CDATA, plus two enclosures and
    // two links so that starts-with must pick the second of each. It also has an unprefixed attr
    // and two prefixed ones. The second item has an empty title and a prefixed attr with text but
    // no value.
    const std::string answer =
        "<rss xmlns:t=\"http://torznab.com/schemas/2015/feed\"><channel>"
        "<item><title>A <![CDATA[b]]> c \xF0\x9F\x98\x80</title>"
        "<enclosure url=\"http://x/1\"/><enclosure url=\"magnet:?xt=1\"/>"
        "<link>http://x</link><link>magnet:?xt=2</link>"
        "<attr value=\"plain\"/><t:attr name=\"seeders\" value=\"12\"/>"
        "<t:attr name=\"size\" value=\"10&amp;20\"/></item>"
        "<item><title/><t:attr name=\"size\">inner</t:attr></item>"
        "</channel></rss>";
    const AnswerRows read = readAnswer(source, answer, "");
    ASSERT_EQ(read.rows.size(), 2u) << read.failure;
    for (const auto& row : read.rows) {
        // Each direct field must equal its twin in every row, including where both are empty.
        for (std::size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(row[i + 1], row[i + 1 + fields.size()]) << fields[i];
    }
    // CDATA joins the text around it, so the title reads as one run.
    EXPECT_EQ(std::string(read.rows[0][1]), "A b c \xF0\x9F\x98\x80");
    // Column 5 is the size value, with &amp; decoded to a plain ampersand.
    EXPECT_EQ(read.rows[0][5], "10&20");
}

// Column 1 indexes from zero, so links[1] is the second link, "b". Column 2 tries size, then
// info.size: the first record has only info.size, 2048, giving "2 KB"; the second has size "1024"
// as text, giving "1 KB". Column 4 fills the template, then appends "!". The first record gives
// "u#c!", while the second lacks code and takes when_empty, giving "-!". Index 0 and column 3 are
// not defined and hold empty text.
TEST(StructuredAnswer, NestedJsonFieldsTemplatesAndFirstOf) {
    const StructuredSource source =
        sourceOf(kHead +
                 "records: {json: data}\ncolumns:\n"
                 "  - {column: 1, field: \"links[1].url\"}\n"
                 "  - {column: 2, steps: [first_of: [size, info.size], size_from_bytes]}\n"
                 "  - {column: 4, steps: [template: {text: \"{url}#{code}\", when_empty: \"-\"}, "
                 "suffix: \"!\"]}\n");
    const AnswerRows read = readAnswer(
        source,
        "{\"data\":[{\"links\":[{\"url\":\"a\"},{\"url\":\"b\"}],\"info\":{\"size\":2048},"
        "\"url\":\"u\",\"code\":\"c\"},{\"size\":\"1024\",\"url\":\"u\"}]}",
        "");
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0], (std::vector<std::string>{"", "b", "2 KB", "", "u#c!"}));
    EXPECT_EQ(read.rows[1], (std::vector<std::string>{"", "", "1 KB", "", "-!"}));
}

}  // namespace
}  // namespace orvanix
