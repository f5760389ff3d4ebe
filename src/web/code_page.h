#pragma once

#include <string>
#include <string_view>

#include "web/text_steps.h"

// Conversions between the program's own text, UTF-8 and UTF-16.
//
// The program's text ("GBK" in the names below) is GB18030 written with GBK's own
// bytes (code page 936, the euro sign as 0x80) for every character GBK has and the
// four-byte GB18030 sequence for every other character, so no character is lost on
// its way through the program and text GBK can hold keeps its bytes.
//
// All of them stop at the first zero byte or unit of their input, never fail and
// give the empty result for an empty input. Bytes that are not valid in the
// encoding read become U+FFFD; only a lone surrogate cannot be written and becomes
// "?".
namespace orvanix {

// The UTF-16 code units of a text, without a terminating zero unit.
std::u16string gbkToUtf16(std::string_view gbk);

// Text to UTF-8 bytes; the result holds no zero byte.
std::string gbkToUtf8(std::string_view gbk);

// UTF-8 bytes to text.
std::string utf8ToGbk(std::string_view utf8);

// UTF-16 to text.
std::string utf16ToGbk(std::u16string_view utf16);

// UTF-8 bytes to UTF-16 code units.
std::u16string utf8ToUtf16(std::string_view utf8);

// Whether bytes are well-formed UTF-8 (no overlong forms, surrogates or values
// beyond U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// Bytes of a page in its declared encoding to the program's text: UTF-8 is
// converted, GB18030 (GBK) is read as browsers read it (page_gb18030.h); what is
// not valid becomes U+FFFD.
std::string pageBytesToText(std::string_view bytes, TextEncoding encoding);

// The same bytes as UTF-8, for a parser that reads UTF-8 (zero bytes stay).
std::string pageBytesToUtf8(std::string_view bytes, TextEncoding encoding);

}  // namespace orvanix
