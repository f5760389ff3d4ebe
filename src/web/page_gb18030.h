#pragma once

#include <string>
#include <string_view>

namespace orvanix {

// Bytes of a page declared GBK or GB18030, read as browsers read them (the WHATWG
// Encoding Standard's gb18030 decoder): 0x80 and A2 E3 are both the euro sign,
// four-byte sequences are read, and each malformed sequence becomes one U+FFFD with
// the ASCII byte that ended it read again. A zero byte is a zero unit.
std::u16string gb18030PageToUtf16(std::string_view bytes);

}  // namespace orvanix
