#pragma once

// The steps that turn a structured answer's values into the texts the lists show.
// All of them work on UTF-8 and leave a value they cannot read as it is.

#include <string>
#include <string_view>

namespace orvanix {

// A count of bytes as the size the lists show and order by: "1610612736" -> "1.5 GB".
std::string sizeFromBytes(std::string_view bytes);

// A size written with its unit ("1.5 GiB", "700 MiB", "12 KiB", "1.2 GB", "512 B",
// "3G") shown as sizeFromBytes shows sizes, so that sizes from every source look
// and order alike. Units count in 1024s whether written KB or KiB, as the lists do.
std::string sizeFromText(std::string_view text);

// A whole number of at least 0 as written ("12", " 0 "); anything else (a
// negative count a service uses for "unknown", text, fractions) is empty.
std::string wholeNumber(std::string_view text);

// A point in time (RFC 822 "Sat, 13 Jun 2020 18:26:55 +0000", ISO 8601 with or
// without a zone, a date alone, Unix seconds) in local time, in strftime's
// `format`. A time without a zone is taken as local time already.
std::string dateText(std::string_view when, const std::string& format);

// A bare info hash (40 hex digits or 32 base-32 letters) as its magnet link, with
// `name` (UTF-8, percent-encoded) as its display name when there is one. A link
// given whole ("magnet:?...", "https://...") stays as it is; any other value is no
// hash and gives no link at all (empty), rather than a magnet link that cannot work.
std::string magnetFromInfohash(std::string_view hash, std::string_view name = {});

}  // namespace orvanix
