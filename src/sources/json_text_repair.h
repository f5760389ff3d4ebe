#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvanix {

// A JSON answer made fit for a parser that refuses the whole text over one bad
// character: every ill-formed UTF-8 sequence (each maximal part of one) becomes
// U+FFFD's bytes EF BF BD, and every `\uXXXX` escape of a surrogate without its
// partner becomes `\ufffd`, so that one broken title costs that title's character,
// not every record of the answer. Nothing (no copy) when the text needs none of it,
// which a well-formed answer finds out in one quick pass. Line breaks stay where
// they were, so a line the parser names is a line of the answer.
std::optional<std::string> repairedJsonText(std::string_view text);

}  // namespace orvanix
