#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Result rows written for other programs: CSV for spreadsheets, JSON Lines. All
// texts are UTF-8.
namespace orvanix {

// A JSON string literal of UTF-8 text: quotes, backslashes and control characters
// escaped, everything else as it is.
std::string jsonString(std::string_view text);

// One JSON Lines record: an object of the cells keyed by the captions, then LF.
void writeJsonRow(std::ostream& out, const std::vector<std::string>& captions,
                  const std::vector<std::string>& cells);

// A CSV field: quoted when it holds a comma, a quote, CR or LF (a quote doubled
// inside), else as it is.
std::string csvField(std::string_view text);

// One CSV record: the fields joined by commas, then CR LF.
void writeCsvRow(std::ostream& out, const std::vector<std::string>& cells);

// The byte order mark that lets spreadsheet programs read a CSV file as UTF-8.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The file formats of an export.
enum class ExportFormat { csv, jsonLines };

// The whole file: for CSV the byte order mark, a caption record and a record per
// row; for JSON Lines an object per row keyed by the captions.
std::string exportText(ExportFormat format, const std::vector<std::string>& captions,
                       const std::vector<std::vector<std::string>>& rows);

}  // namespace orvanix
