// A JSON answer with a broken character loses that character, not the answer:
// ill-formed UTF-8 and escapes of a surrogate without its partner read as U+FFFD,
// and every other record lists as it was.
#include <gtest/gtest.h>

#include "sources/answer_rows.h"
#include "sources/definition_loader.h"
#include "sources/json_text_repair.h"

namespace orvanix {
namespace {

StructuredSource listSource() {
    const LoadedDefinition loaded = loadDefinition(
        "id: t\ntab: magnet\nname: T\nhosts: {mirrors: [h]}\npages: {address: \"http://{host}/\", "
        "once: true}\nrecords: {json: list}\ncolumns: [{column: 1, field: name}]\n",
        "t.yaml");
    EXPECT_TRUE(loaded.definition) << (loaded.problem ? loaded.problem->text() : "");
    return loaded.definition ? *loaded.definition->structured : StructuredSource{};
}

// The names of an answer's records, UTF-8; its failure instead when it has one.
std::vector<std::string> names(const std::string& answer) {
    const AnswerRows read = readAnswer(listSource(), answer, "");
    if (!read.failure.empty()) return {"failure: " + read.failure};
    std::vector<std::string> out;
    for (const auto& row : read.rows) out.push_back(row.at(1));
    return out;
}

TEST(JsonRepair, ABrokenCharacterBecomesAReplacementAndTheRestLists) {
    struct Case {
        const char* what;
        std::string name;  // as the answer writes it, between the quotes
        const char* read;  // UTF-8
    };
    const Case cases[] = {
        {"0xFF",
         "a\xFF"
         "b",
         "a\uFFFDb"},
        {"a cut sequence",
         "a\xE4\xB8"
         "b",
         "a\uFFFDb"},
        {"a cut sequence at the quote", "\xE4\xB8", "\uFFFD"},
        {"an overlong form", "\xC0\x80", "\uFFFD\uFFFD"},
        {"a surrogate in UTF-8", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"GBK bytes", "\xD6\xD0\xCE\xC4", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a lone high surrogate", "a\\ud800b", "a\uFFFDb"},
        {"a high surrogate at the end", "a\\uD800", "a\uFFFD"},
        {"a high surrogate before another escape", "\\ud800\\u0041", "\uFFFDA"},
        {"two high surrogates, then a pair", "\\ud800\\ud83d\\ude00", "\uFFFD😀"},
        {"a lone low surrogate", "\\udc00x", "\uFFFDx"},
        {"a low surrogate before a high one", "\\ude00\\ud83d", "\uFFFD\uFFFD"},
        {"an escaped backslash before ud800", "\\\\ud800", "\\ud800"},
        // What is well formed stays as it is.
        {"a pair", "\\ud83d\\ude00 \\uDBFF\\uDFFF", "😀 \U0010FFFF"},
        {"every script", "中文 한국어 Ελληνικά العربية 😀 €", "中文 한국어 Ελληνικά العربية 😀 €"},
        {"escapes", "\\\"\\n\\t\\/\\u4e2d", "\"\n\t/中"},
    };
    for (const Case& c : cases) {
        const std::string answer = "{\"list\":[{\"name\":\"" + c.name + "\"},{\"name\":\"next\"}]}";
        EXPECT_EQ(names(answer), (std::vector<std::string>{c.read, "next"})) << c.what;
    }
}

// A zero is a character of the cell like any other: the text goes on after it.
TEST(JsonRepair, AZeroInACellEndsNothing) {
    EXPECT_EQ(names("{\"list\":[{\"name\":\"a\\u0000b\"}]}"),
              (std::vector<std::string>{std::string("a\0b", 3)}));
}

TEST(JsonRepair, AWellFormedAnswerIsNotCopiedAndBrokenSyntaxStillFails) {
    EXPECT_FALSE(repairedJsonText("{\"a\":\"中文 \\ud83d\\ude00 \\\\ud800\"}"));
    // Line breaks stay where they were: the failure names the answer's own line.
    EXPECT_EQ(names("{\"list\":[\n{\"name\":\"\xFF\"},\n{\"name\" \"x\"}]}"),
              (std::vector<std::string>{"failure: JSON 无效：第 3 行"}));
    EXPECT_EQ(names("\xFF"), (std::vector<std::string>{"failure: JSON 无效：第 1 行"}));
}

}  // namespace
}  // namespace orvanix
