#pragma once

#include <libxml/tree.h>

#include <optional>
#include <string>
#include <string_view>

// Fields of an XML record that can be read without XPath.
namespace orvanix {

inline const xmlChar* xmlText(const std::string& text) {
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

// A field that names a child element ("title"), or an attribute of one
// ("enclosure/@url"), perhaps with a prefix the answer declares and one attribute
// test ("torznab:attr[@name='size']/@value"): read by walking the record's
// children, which gives what the XPath gives at a fraction of its cost (most fields
// are such).
struct DirectField {
    std::string prefix;  // empty: no namespace
    std::string element;
    std::string attribute;  // empty: the element's text
    std::string testName;   // empty: no attribute test
    std::string testValue;
    std::optional<std::string> valueStart;  // "[starts-with(., 'magnet:')]" on the value
    std::string nsHref;                     // the prefix's namespace, looked up when compiled
};

// The field a path names when it is of that simple kind, else nothing (the path
// is then read by XPath). A prefix's namespace is left for the caller to look up.
std::optional<DirectField> directField(std::string_view text);

// The field's value in `record`, as the XPath's string value gives it ("" when
// no child matches).
std::string directValue(const xmlNode* record, const DirectField& field);

}  // namespace orvanix
