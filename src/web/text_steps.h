#pragma once

#include "base/gb18030_walk.h"

// The encodings a page is cut in. The program's own text is UTF-8; a page declared
// GBK is cut in its own bytes, walked as GB18030 (base/gb18030_walk.h), and each
// cut is read once as browsers read it (web/code_page.h).
namespace orvanix {

enum class TextEncoding {
    gb18030,  // a page declared GBK or GB18030
    utf8,     // a UTF-8 page, and the program's own text
};

// The bytes of the UTF-8 character that starts at `at`, by its lead byte (a stray
// continuation byte counts as one); the caller clamps at the end of the text.
inline std::size_t utf8CharacterLength(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0xC0) return 1;
    if (byte < 0xE0) return 2;
    return byte < 0xF0 ? 3 : 4;
}

}  // namespace orvanix
