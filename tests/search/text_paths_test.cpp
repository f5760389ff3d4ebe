// One table of texts through every way text enters the program: a UTF-8 page, a
// GBK page, a JSON answer, an XML answer, config.ini and the site table. Each
// arrives as the same UTF-8 text inside; what a page or answer got wrong becomes
// U+FFFD and nothing else is lost; a zero byte is a character like any other.
#include <gtest/gtest.h>

#include "base/process_state.h"
#include "base/settings.h"
#include "base/text_encoding.h"
#include "sites/site_table.h"
#include "sources/answer_rows.h"
#include "sources/definition_loader.h"
#include "sources/record_rules.h"
#include "support/temp_dir.h"
#include "web/code_page.h"

namespace orvanix {
namespace {

struct Text {
    const char* what;
    std::string text;  // UTF-8, as the program holds it
};

const Text kTexts[] = {
    {"Chinese", "中文资料"},
    {"every script", "한국어 カナ Ελληνικά Русский العربية ½ «»"},
    {"four-byte characters", "𠀀 😀 👨‍👩‍👧 🇨🇳"},
    {"euro sign", "价格 € 10"},
    {"full-width forms and blanks", "ＡＢＣ　１２３"},
    {"a zero byte", std::string("a\0b", 3)},
};

StructuredSource structured(const std::string& records) {
    const LoadedDefinition loaded = loadDefinition(
        "id: t\ntab: magnet\nname: T\nhosts: {mirrors: [h]}\npages: {address: \"http://{host}/\", "
        "once: true}\nrecords: " +
            records + "\ncolumns: [{column: 1, field: name}]\n",
        "t.yaml");
    EXPECT_TRUE(loaded.definition) << (loaded.problem ? loaded.problem->text() : "");
    return loaded.definition ? *loaded.definition->structured : StructuredSource{};
}

std::string firstCell(const AnswerRows& read) {
    if (!read.failure.empty()) return "failure: " + read.failure;
    return read.rows.empty() ? "no rows" : read.rows.front().at(1);
}

// A page's record cut by markers and decoded once, in the page's encoding.
std::string pageCell(const std::string& bytes, TextEncoding encoding) {
    const std::string marker = encoding == TextEncoding::utf8 ? "名：" : utf8ToGb18030("名：");
    const FieldRule fields[] = {{1, marker, "|"}};
    RecordRule rule;
    rule.left = "<li>";
    rule.right = "</li>";
    rule.encoding = encoding;
    rule.fields = fields;
    const std::vector<std::string> records =
        markerRecords("<ul><li>" + marker + bytes + "|</li></ul>", rule);
    if (records.empty()) return "no record";
    return markerRow(records.front(), rule, "").at(1);
}

TEST(TextPaths, EveryTextArrivesAsTheSameUtf8) {
    test::TempDir dir;
    processState().settingsPath = dir.file("config.ini");
    const std::string table = dir.file("wp.edb");
    ASSERT_TRUE(createSiteTable(table, {}));
    const StructuredSource json = structured("{json: list}");
    const StructuredSource xml = structured("{xml: item}");

    for (const Text& t : kTexts) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(pageCell(t.text, TextEncoding::utf8), t.text);
        EXPECT_EQ(pageCell(utf8ToGb18030(t.text), TextEncoding::gb18030), t.text);

        std::string escaped;
        for (const char c : t.text)
            escaped += c == '\0' ? std::string("\\u0000") : std::string(1, c);
        EXPECT_EQ(firstCell(readAnswer(json, "{\"list\":[{\"name\":\"" + escaped + "\"}]}", "")),
                  t.text);
        // XML cannot hold a zero at all; every other text it carries as it is.
        if (t.text.find('\0') == std::string::npos) {
            EXPECT_EQ(
                firstCell(readAnswer(xml, "<r><item><name>" + t.text + "</name></item></r>", "")),
                t.text);
            // The stored files hold no zero byte either: a value ends at the line.
            ASSERT_TRUE(writeSetting({"全局", "键"}, t.text));
            EXPECT_EQ(readSetting({"全局", "键"}), t.text);
            ASSERT_TRUE(appendSite(table, t.text, "pan.example"));
            EXPECT_EQ(readSiteTable(table).back().name, t.text);
        }
    }
    processState().settingsPath.clear();
}

// Bytes a page gets wrong: each malformed sequence is one U+FFFD, the rest stays.
// (A cut walks a GBK page two bytes at a time from any byte of 0x80 or above, so
// a lone 0x80 or 0xFF just before a marker takes the marker's first byte along:
// those are read, not cut.)
TEST(TextPaths, WhatAPageGetsWrongBecomesReplacementCharacters) {
    const struct {
        const char* what;
        std::string bytes;
        TextEncoding encoding;
        std::string text;
        bool cut;
    } cases[] = {
        {"a stray UTF-8 byte",
         "a\xFF"
         "b",
         TextEncoding::utf8, "a\uFFFDb", true},
        {"a cut UTF-8 sequence", "中\xE6\x96", TextEncoding::utf8, "中\uFFFD", true},
        {"GBK's euro byte", "\x80", TextEncoding::gb18030, "€", false},
        {"GB18030's euro", "\xA2\xE3", TextEncoding::gb18030, "€", true},
        {"a lead byte before a blank", "\x81 a", TextEncoding::gb18030, "\uFFFD a", true},
        {"0xFF", "\xD6\xD0\xFF", TextEncoding::gb18030, "中\uFFFD", false},
    };
    for (const auto& c : cases) {
        if (c.cut) {
            EXPECT_EQ(pageCell(c.bytes, c.encoding), c.text) << c.what;
        }
        EXPECT_EQ(pageBytesToText(c.bytes, c.encoding), c.text) << c.what;
    }
}

}  // namespace
}  // namespace orvanix
