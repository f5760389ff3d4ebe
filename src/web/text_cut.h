#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "web/text_steps.h"

// Cutting fields and records out of a page by fixed text markers.
//
// Text is a byte string, the program's own (UTF-8) unless an encoding is named (a
// page declared GBK is cut in its own bytes). Positions are 1-based byte positions and -1 means
// "not found". Every search steps over multibyte characters, so a match never starts inside one: in
// GB18030 a byte of 0x80 or above takes the byte after it along, or the three after it in a
// four-byte sequence; in UTF-8 a match never starts on a continuation byte.
namespace orvanix {

// Position of the first occurrence of needle that starts at or after start, or -1.
// A start below 1 counts as 1; an empty needle gives 1 when text has bytes from
// start on. With ignoreCase, ASCII letters match their other case.
int textSearch(std::string_view text, std::string_view needle, int start = 1,
               bool ignoreCase = false, TextEncoding encoding = TextEncoding::utf8);

// The bytes between the first left marker and the next right marker after it, or
// the empty text when either is missing. In both markers "#引号" stands for a
// double quote. Case counts; nothing is trimmed.
std::string textBetween(std::string_view text, std::string_view left, std::string_view right,
                        TextEncoding encoding = TextEncoding::utf8);

// Every stretch between a left and the next right marker, trimmed, in page order.
// ASCII case is ignored. The scan ends at a missing marker or at the first record
// that is empty after trimming; each next left marker is searched from the start
// of the right marker just found.
std::vector<std::string> allTextsBetween(std::string_view text, std::string_view left,
                                         std::string_view right,
                                         TextEncoding encoding = TextEncoding::utf8);

// Removes half-width spaces and full-width spaces (U+3000: A1 A1, in UTF-8 E3 80 80)
// from both ends. In GB18030 a lead byte with nothing after it at the very end is
// dropped, and then nothing else is trimmed at the end.
std::string blankTrimming(std::string_view text, TextEncoding encoding = TextEncoding::utf8);

}  // namespace orvanix
