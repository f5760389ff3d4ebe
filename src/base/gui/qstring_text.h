#pragma once

#include <QString>
#include <algorithm>
#include <string>
#include <string_view>

// The program's text (UTF-8) to what a widget shows, and back.
namespace orvanix {

// A zero byte, which no widget shows, becomes U+FFFD; invalid UTF-8 does too.
inline QString fromText(std::string_view text) {
    // Most cells of a list (sizes, dates, links, numbers) are ASCII: those are
    // widened at once.
    const auto plain = std::find_if(text.begin(), text.end(), [](char c) {
        return c == '\0' || (static_cast<unsigned char>(c) & 0x80) != 0;
    });
    if (plain == text.end()) {
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    }
    QString result = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (text.find('\0') != std::string_view::npos) result.replace(QChar(0), QChar(0xFFFD));
    return result;
}

inline std::string toText(const QString& text) {
    return text.toStdString();
}

}  // namespace orvanix
