#pragma once

// The steps that turn a structured answer's values into the texts the lists show.
// All of them work on UTF-8 and leave a value they cannot read as it is.

#include <string>
#include <string_view>

namespace orvanix {

// A count of bytes as the size the lists show and order by: "1610612736" -> "1.5 GB".
std::string sizeFromBytes(std::string_view bytes);

// A point in time (RFC 822 "Sat, 13 Jun 2020 18:26:55 +0000", ISO 8601 with or
// without a zone, a date alone, Unix seconds) in local time, in strftime's
// `format`. A time without a zone is taken as local time already.
std::string dateText(std::string_view when, const std::string& format);

// A bare info hash (40 hex digits or 32 base-32 letters) as its magnet link.
std::string magnetFromInfohash(std::string_view hash);

}  // namespace orvanix
