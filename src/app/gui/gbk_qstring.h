#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "app/gui/qstring_units.h"
#include "web/code_page.h"
#include "web/keyword_text.h"

namespace orvanix {

// GBK text to what a widget shows, and back.
inline QString fromGbk(std::string_view gbk) {
    const std::u16string text = gbkToUtf16(gbk);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string toGbk(const QString& text) {
    return utf16ToGbk(units(text));
}

// A keyword box's text as the searches carry it: GBK, with GB18030 for what GBK
// lacks, so that no character becomes "?".
inline std::string keywordOf(const QString& text) {
    return keywordFromUtf16(units(text));
}

}  // namespace orvanix
