#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The few XPath forms that records and fields are nearly always written in, read
// so that an XML answer can be followed as it streams instead of through a tree.
namespace orvanix {

// A child element by name, perhaps in a namespace by prefix, perhaps with one
// attribute equality test: "torznab:attr[@name='size']".
struct XmlNameStep {
    std::string prefix;    // empty: no namespace
    std::string name;      // empty: any element (the root, before a relative path)
    std::string testName;  // empty: no test
    std::string testValue;
};

// "title", "enclosure/@url", "a/b", "@id", "/error/@description",
// "torznab:attr[@name='magneturl']/@value", "link[starts-with(., 'magnet:')]".
struct XmlSimplePath {
    bool absolute = false;  // from the document, else from the context element
    std::vector<XmlNameStep> steps;
    std::string attribute;                  // empty: the last element's text
    std::optional<std::string> valueStart;  // the value must start with this
};

// The path when `text` is one of those forms (names in ASCII, no blanks), else
// nothing: the expression is then left to XPath.
std::optional<XmlSimplePath> simpleXmlPath(std::string_view text);

}  // namespace orvanix
