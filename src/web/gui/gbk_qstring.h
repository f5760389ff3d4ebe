#pragma once

#include <QString>
#include <algorithm>
#include <string>
#include <string_view>

#include "base/gui/qstring_units.h"
#include "web/code_page.h"

namespace orvanix {

// The program's text to what a widget shows, and back; every character survives
// (GB18030 for what GBK lacks).
inline QString fromGbk(std::string_view gbk) {
    // Most cells of a list (sizes, dates, links, numbers) are ASCII, the same in
    // every encoding: those are widened at once. The text ends at a zero byte.
    const auto plain = std::find_if(gbk.begin(), gbk.end(), [](char c) {
        return c == '\0' || (static_cast<unsigned char>(c) & 0x80) != 0;
    });
    if (plain == gbk.end() || *plain == '\0') {
        return QString::fromLatin1(gbk.data(), plain - gbk.begin());
    }
    const std::u16string text = gbkToUtf16(gbk);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string toGbk(const QString& text) {
    return utf16ToGbk(units(text));
}

}  // namespace orvanix
