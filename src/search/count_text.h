#pragma once

#include <string_view>

namespace orvanix {

// A count combo's text taken as a number: its leading decimal digits (after
// blanks, with an optional sign); 0 when it holds none or they do not fit an int.
int countFromText(std::string_view text);

}  // namespace orvanix
