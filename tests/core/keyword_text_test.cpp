/*
 * Checks how a typed UTF-8 keyword becomes the bytes sent to sources. keywordFromUtf8 gives GBK
 * bytes for characters GBK has and GB18030 bytes for the rest, and keywordToUtf8 turns them back.
 * Each catalogued source then percent-encodes either the typed UTF-8 or those converted bytes.
 */
#include <gtest/gtest.h>

#include "sources/source_catalog.h"
#include "web/code_page.h"
#include "web/keyword_text.h"
#include "web/url_coding.h"

namespace orvanix {
namespace {

// Characters GBK lacks travel as GB18030 and come back exactly as typed.
TEST(KeywordText, EveryCharacterSurvivesTheRoundTrip) {
    for (const char* typed :
         {"한국 電影", "a\xF0\x9F\x98\x80z", "\xEF\xBD\xB1\xEF\xBD\xB2", "中文 €", "plain"}) {
        const std::string keyword = keywordFromUtf8(typed);
        // No '?' means no character was replaced by a placeholder during the conversion.
        EXPECT_EQ(keyword.find('?'), std::string::npos) << typed;
        EXPECT_EQ(keywordToUtf8(keyword), typed);
    }
}

TEST(KeywordText, GbkCharactersKeepTheirGbkBytes) {
    EXPECT_EQ(keywordFromUtf8("中文 €"), utf8ToGbk("中文 €"));
    // 한 is GB18030 0x8336 0xC932 ... four bytes, lead then digit.
    const std::string korean = keywordFromUtf8("한");
    ASSERT_EQ(korean.size(), 4u);
    EXPECT_GE(static_cast<unsigned char>(korean[1]), 0x30);
    EXPECT_LE(static_cast<unsigned char>(korean[1]), 0x39);
    EXPECT_EQ(keywordToUtf8(utf8ToGbk("中文")), "中文");
}

TEST(KeywordText, SourcesGetUtf8ExactlyOrGb18030) {
    // An empty list reads only the built-in sources, which include "dht" and "goods".
    const auto catalog = SourceCatalog::read({});
    const SourcePointer dht = catalog.find("dht");
    const SourcePointer goods = catalog.find("goods");
    ASSERT_TRUE(dht && goods);
    const std::string keyword = keywordFromUtf8("한국 電影");
    // Passing false encodes the bytes as given. dht's result matches the original UTF-8 text,
    // while goods sends the GBK/GB18030 bytes unchanged.
    EXPECT_EQ(dht->encodedKeyword(keyword), urlEncoding("한국 電影", false));
    EXPECT_EQ(goods->encodedKeyword(keyword), urlEncoding(keyword, false));
}

}  // namespace
}  // namespace orvanix
