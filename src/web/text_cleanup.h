#pragma once

#include <string>
#include <string_view>

// Tidying steps for cells of sites that write their text with character references
// or with the layout's blanks and line breaks in it. The text is the program's own.
namespace orvanix {

// "&amp;", "&eacute;", "&#233;" and "&#xE9;" into their characters. A name HTML
// does not define, a reference without its ";" and a number that is no character
// stay as written (a zero or a surrogate becomes U+FFFD, as browsers show it).
std::string decodeEntities(std::string_view text);

// Every run of blanks and line breaks (space, tab, CR, LF, form feed, the
// ideographic space U+3000 and the no-break space U+00A0) becomes one space; none
// is left at either end.
std::string collapseBlanks(std::string_view text);

}  // namespace orvanix
