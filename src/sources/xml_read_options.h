#pragma once

#include <libxml/parser.h>

#include <string>

// What the tree and the streaming reader of XML answers share, so that both
// accept and refuse the same answers in the same words.
namespace orvanix {

// Nothing fetched from the network, no entity expanded, no DTD loaded, no report
// printed; CDATA read as text.
inline constexpr int kXmlReadOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                                       XML_PARSE_NOCDATA | XML_PARSE_COMPACT;

// The failure of an answer that is not well-formed XML, at the line the parser
// stopped on.
inline std::string invalidXmlText(int line) {
    return "XML 无效：第 " + std::to_string(line > 0 ? line : 1) + " 行";
}

}  // namespace orvanix
