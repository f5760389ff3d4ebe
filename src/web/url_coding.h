#pragma once

#include <string>
#include <string_view>

#include "web/text_steps.h"

// Percent coding of keywords for query strings and of fields cut out of pages.
namespace orvanix {

// Every byte of the text in the encoding `as` (UTF-8 as it is, or GB18030) becomes
// "%" and two upper-case hexadecimal digits, letters and digits included; a space
// becomes %20.
std::string urlEncoding(std::string_view text, TextEncoding as);

// Decodes "%XX" escapes byte by byte (either case of hex digit) and reads the
// resulting bytes as UTF-8 (each malformed sequence U+FFFD). A digit that is not hexadecimal counts
// as -2 and a digit missing at the end of the text as 0; a decoded zero byte is left out. "+" stays
// "+".
std::string percentDecoding(std::string_view text);

// The same decoding of the escapes, with no conversion: the bytes they stand for
// in place, every other byte as it was.
std::string percentDecodedBytes(std::string_view text);

// Decodes the escapes of text that is already the program's own: each run of
// escapes stands for UTF-8 bytes, as addresses write them, or, where its bytes are
// not UTF-8, for bytes in the page's encoding; the text around the escapes stays.
std::string percentDecodingInText(std::string_view text, TextEncoding page);

// Decodes the escapes of bytes still in the page's encoding (a cut of a GBK page,
// where raw UTF-8 may stand around the escapes, as in "中%E6%96%87.txt") into the
// program's text: the escapes become bytes, and when an escape gave a byte beyond
// ASCII the result is read as UTF-8 if it all is; otherwise each stretch of bytes
// beyond ASCII that holds an escaped one and is UTF-8 is read so, and the rest in
// the page's encoding.
std::string percentDecodingPageBytes(std::string_view bytes, TextEncoding page);

}  // namespace orvanix
