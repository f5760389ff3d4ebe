#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "app/gui/qstring_units.h"
#include "web/code_page.h"

namespace orvanix {

// The program's text to what a widget shows, and back; every character survives
// (GB18030 for what GBK lacks).
inline QString fromGbk(std::string_view gbk) {
    const std::u16string text = gbkToUtf16(gbk);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string toGbk(const QString& text) {
    return utf16ToGbk(units(text));
}

}  // namespace orvanix
