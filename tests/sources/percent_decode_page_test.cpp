// The percent_decode step on a page declared GBK: the escapes become bytes and what
// they give is read together with the raw bytes around them, as UTF-8 where an
// address wrote UTF-8 and in GBK where the page did.
#include <gtest/gtest.h>

#include "sources/definition_loader.h"
#include "sources/record_rules.h"
#include "web/code_page.h"

namespace orvanix {
namespace {

std::string gbk(const char* utf8) {
    return utf8ToGb18030(utf8);
}

TEST(PercentDecodeOnAGbkPage, EscapesAreReadWithTheRawBytesAroundThem) {
    const LoadedDefinition loaded = loadDefinition(
        "id: t\ntab: magnet\nname: T\nhosts: {mirrors: [h]}\nencoding: gbk\n"
        "pages: {address: \"http://{host}/\", once: true}\n"
        "records: {left: \"<li \", right: \"</li>\"}\n"
        "columns:\n"
        "  - {column: 1, left: 'data-name=\"', right: '\"', steps: [percent_decode]}\n"
        "  - {column: 2, left: 'data-name=\"', right: '>', steps: [drop_suffix: '\"', "
        "percent_decode, prefix: '名:']}\n",
        "t.yaml");
    ASSERT_TRUE(loaded.definition) << loaded.problem->text();
    const RecordRule& rule = loaded.definition->records;
    struct Case {
        const char* what;
        std::string attribute;  // the page's bytes
        const char* title;      // UTF-8
    };
    const Case cases[] = {
        {"escapes of UTF-8", "%E4%B8%AD%E6%96%87.txt", "中文.txt"},
        {"raw UTF-8 before escapes", "\xE4\xB8\xAD%E6%96%87.txt", "中文.txt"},
        {"raw UTF-8 after escapes", "%E4%B8%AD\xE6\x96\x87 %E7%89%87.mp4", "中文 片.mp4"},
        {"an escaped four-byte character", "%F0%9F%98%80%E2%82%AC", "😀€"},
        {"escapes of GBK bytes", "%D6%D0%CE%C4", "中文"},
        {"raw GBK around escapes of GBK", gbk("中") + "%CE%C4" + gbk("字"), "中文字"},
        {"raw GBK beside escapes of UTF-8", gbk("中文") + "-%E7%89%87", "中文-片"},
        // One GBK character that is also a UTF-8 sequence stays GBK: an escape of
        // ASCII tells nothing about how the page wrote it.
        {"raw GBK with an escape of ASCII", gbk("中") + "%20" + gbk("文"), "中 文"},
        {"raw GB18030 four-byte character", gbk("𠀀") + "%21", "𠀀!"},
    };
    for (const Case& c : cases) {
        const std::string page = "<ul><li data-name=\"" + c.attribute + "\">x</li></ul>";
        const std::vector<std::string> records = markerRecords(page, rule);
        ASSERT_EQ(records.size(), 1u) << c.what;
        const RowCells cells = markerRow(records[0], rule, "");
        ASSERT_GE(cells.size(), 3u) << c.what;
        EXPECT_EQ(cells[1], c.title) << c.what;
        EXPECT_EQ(cells[2], std::string("名:") + c.title) << c.what;
    }
}

}  // namespace
}  // namespace orvanix
