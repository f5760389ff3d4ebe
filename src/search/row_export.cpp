/*
 * Turns result rows into export text. exportText picks the format and writes each record through
 * writeCsvRow or writeJsonRow, which escape every cell with csvField or jsonString. CSV starts
 * with the UTF-8 byte order mark and a caption record; JSON Lines has no header and keys each row
 * by the captions instead. Texts go through byte by byte, so UTF-8 sequences pass unchanged.
 */
#include "search/row_export.h"

#include <sstream>

namespace orvanix {

std::string jsonString(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string literal = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                literal += "\\\"";
                break;
            case '\\':
                literal += "\\\\";
                break;
            case '\n':
                literal += "\\n";
                break;
            case '\r':
                literal += "\\r";
                break;
            case '\t':
                literal += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    literal += "\\u00";
                    literal += hex[(c >> 4) & 0x0F];
                    literal += hex[c & 0x0F];
                } else {
                    literal += c;
                }
        }
    }
    return literal + "\"";
}

void writeJsonRow(std::ostream& out, const std::vector<std::string>& captions,
                  const std::vector<std::string>& cells) {
    out << '{';
    // Only as many pairs as the shorter of captions and cells; an empty row gives "{}".
    for (std::size_t i = 0; i < captions.size() && i < cells.size(); ++i) {
        out << (i == 0 ? "" : ",") << jsonString(captions[i]) << ':' << jsonString(cells[i]);
    }
    out << "}\n";
}

std::string csvField(std::string_view text) {
    // Text needing no quotes comes back unchanged; a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string field = "\"";
    for (const char c : text) {
        if (c == '"') field += '"';
        field += c;
    }
    return field + "\"";
}

void writeCsvRow(std::ostream& out, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out << ',';
        out << csvField(cells[i]);
    }
    out << "\r\n";
}

std::string exportText(ExportFormat format, const std::vector<std::string>& captions,
                       const std::vector<std::vector<std::string>>& rows) {
    std::ostringstream out;
    if (format == ExportFormat::csv) {
        out << kUtf8Bom;
        writeCsvRow(out, captions);
        for (const auto& row : rows) writeCsvRow(out, row);
    } else {
        for (const auto& row : rows) writeJsonRow(out, captions, row);
    }
    return out.str();
}

}  // namespace orvanix
