#pragma once

#include <string>
#include <string_view>

struct UConverter;

namespace orvanix {

// Appends the UTF-16 form of bytes read whole by one ICU converter (reset first).
void appendToUtf16(UConverter* converter, std::string_view bytes, std::u16string& result);

}  // namespace orvanix
