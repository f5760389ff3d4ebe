#include "cli/row_output.h"

namespace orvanix {

std::string escapeCell(std::string_view cell) {
    std::string escaped;
    escaped.reserve(cell.size());
    for (const char c : cell) {
        switch (c) {
            case '\t':
                escaped += "\\t";
                break;
            case '\r':
                escaped += "\\r";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\\':
                escaped += "\\\\";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

void writeRowLine(std::ostream& out, const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out << '\t';
        out << escapeCell(cells[i]);
    }
    out << '\n';
}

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
    for (std::size_t i = 0; i < captions.size() && i < cells.size(); ++i) {
        out << (i == 0 ? "" : ",") << jsonString(captions[i]) << ':' << jsonString(cells[i]);
    }
    out << "}\n";
}

}  // namespace orvanix
