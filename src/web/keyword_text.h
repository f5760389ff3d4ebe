#pragma once

#include <string>
#include <string_view>

// A keyword as the searches carry it: GBK text where GBK has the character, and
// the four-byte GB18030 sequence where it does not (Korean, emoji, half-width
// katakana...). So a keyword never turns into question marks on its way from the
// box to a source: a UTF-8 source gets it back exactly as typed, a GBK source gets
// GB18030 bytes, which are the GBK bytes for every character GBK has.
namespace orvanix {

std::string keywordFromUtf8(std::string_view utf8);
std::string keywordFromUtf16(std::u16string_view utf16);

// The keyword's UTF-8 form: exact for a keyword made by the two functions above,
// and the same as gbkToUtf8 for plain GBK text.
std::string keywordToUtf8(std::string_view keyword);

}  // namespace orvanix
