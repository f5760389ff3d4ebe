#pragma once

#include <string>
#include <string_view>

#include "base/text_encoding.h"
#include "web/text_steps.h"

// Pages' bytes to the program's text (UTF-8).
namespace orvanix {

// Bytes of a page in its declared encoding: UTF-8 stays as it is where it is
// valid, GB18030 (GBK) is read as browsers read it (page_gb18030.h); each
// malformed sequence becomes U+FFFD, and zero bytes stay.
std::string pageBytesToText(std::string_view bytes, TextEncoding encoding);

// A marker or keyword (the program's text) in a page's encoding, to search the
// page's own bytes or to send to it.
std::string textInPageEncoding(std::string_view text, TextEncoding encoding);

}  // namespace orvanix
