// Rows written as CSV (read back with an RFC 4180 reader) and as JSON Lines (read
// back with Qt's JSON parser), and the whole-file replacement they go through.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "base/whole_file.h"
#include "search/row_export.h"
#include "support/temp_dir.h"

namespace orvanix {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// An RFC 4180 reader: records end in CR LF, quoted fields may hold anything.
Rows readCsv(std::string_view text) {
    // Starts with one open record; each CR LF closes it and opens the next, so well-formed text
    // ends with an empty record that is popped before returning, e.g. "a\r\n" gives [[a], []] and
    // then [[a]].
    Rows rows(1);
    std::string field;
    bool quoted = false, fieldStarted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote inside quotes stands for one literal quote; it has to be tested
            // before the closing-quote branch, or the first quote would end the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                // The field stays started after its closing quote, so a stray quote after it is
                // reported as bare below.
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && !fieldStarted) {
            // A quote opens quoting only as a field's first character.
            quoted = fieldStarted = true;
        } else if (c == ',') {
            rows.back().push_back(std::move(field));
            field.clear();
            fieldStarted = false;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.back().push_back(std::move(field));
            field.clear();
            fieldStarted = false;
            rows.emplace_back();
            ++i;
        } else {
            // Outside quotes, a quote or line feed means the writer left unquoted a field that
            // needed quoting.
            EXPECT_NE(c, '"') << "a bare quote at " << i;
            EXPECT_NE(c, '\n') << "a bare line feed at " << i;
            field += c;
            fieldStarted = true;
        }
    }
    EXPECT_FALSE(quoted) << "an open quote at the end";
    // Text whose last record ends without CR LF leaves a pending field or a non-empty last record.
    EXPECT_TRUE(rows.back().empty() && field.empty()) << "the last record has no CR LF";
    rows.pop_back();
    return rows;
}

const std::vector<std::string> kCaptions{"序号", "文件名", "磁链"};
// Each row holds something that needs quoting or encoding: commas, quotes, LF and CR LF inside a
// field, Chinese text, and a field made of quotes.
const Rows kRows{
    {"1", "plain", "magnet:?xt=urn:btih:A"},
    {"2", "a, b and \"c\"", "magnet:?xt=urn:btih:B&dn=x,y"},
    {"3", "two\nlines\r\nand CR LF", ""},
    {"4", "中文 影片", "\"quoted\""},
};

TEST(RowExportTest, CsvReadsBackWithItsBomAndCaptions) {
    const std::string text = exportText(ExportFormat::csv, kCaptions, kRows);
    // The BOM prefixes the CSV and is cut off before reading it back.
    ASSERT_TRUE(text.starts_with(kUtf8Bom));
    Rows expected{kCaptions};
    expected.insert(expected.end(), kRows.begin(), kRows.end());
    EXPECT_EQ(readCsv(std::string_view(text).substr(kUtf8Bom.size())), expected);
    EXPECT_EQ(csvField("plain"), "plain");
    // In "say \"hi\"" each quote is doubled and the whole field is wrapped in quotes.
    EXPECT_EQ(csvField("say \"hi\""), "\"say \"\"hi\"\"\"");
}

TEST(RowExportTest, JsonLinesRoundTrip) {
    const std::string text = exportText(ExportFormat::jsonLines, kCaptions, kRows);
    std::size_t start = 0;
    for (const auto& row : kRows) {
        // Each row is one line, so line breaks inside fields must be escaped in the JSON.
        const std::size_t end = text.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        QJsonParseError error{};
        const QJsonDocument line = QJsonDocument::fromJson(
            QByteArray::fromStdString(text.substr(start, end - start)), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << text.substr(start, end - start);
        const QJsonObject object = line.object();
        ASSERT_EQ(object.size(), static_cast<qsizetype>(kCaptions.size()));
        for (std::size_t c = 0; c < kCaptions.size(); ++c) {
            EXPECT_EQ(object.value(QString::fromStdString(kCaptions[c])).toString().toStdString(),
                      row[c]);
        }
        start = end + 1;
    }
    // After the last row's line feed nothing is left over.
    EXPECT_EQ(start, text.size());
}

TEST(RowExportTest, AFailedReplacementLeavesNoFileBehind) {
    test::TempDir dir;
    const std::string target = dir.path() + "/rows.csv";
    // Zero means success, also when a file is already there to replace.
    ASSERT_EQ(replaceWholeFile(target, "first"), 0);
    ASSERT_EQ(replaceWholeFile(target, "second"), 0);
    EXPECT_EQ(readWholeFile(target), "second");

    // A folder in the file's place cannot be replaced, not even by root; a folder
    // that does not exist cannot take a file.
    const std::string taken = dir.path() + "/taken.csv";
    std::filesystem::create_directory(taken);
    std::ofstream(taken + "/inside") << "kept";
    EXPECT_NE(replaceWholeFile(taken, "rows"), 0);
    // A missing parent folder is reported as ENOENT.
    EXPECT_EQ(replaceWholeFile(dir.path() + "/missing/rows.csv", "rows"), ENOENT);
    // Only the two names listed, so neither failed replacement left a file of its own in the
    // folder.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"rows.csv", "taken.csv"}));
    EXPECT_EQ(readWholeFile(taken + "/inside"), "kept");
}

}  // namespace
}  // namespace orvanix
