#pragma once

#include <string>
#include <string_view>

namespace orvanix {

// Standard base64 with padding (RFC 4648), as Basic authentication and the RPCs'
// "metainfo" want it.
std::string base64(std::string_view bytes);

}  // namespace orvanix
