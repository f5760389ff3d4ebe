#pragma once

#include <libxml/xmlstring.h>

#include <libxml/dict.h>  // after xmlstring.h, which it needs

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sources/xml_simple_path.h"

// An element's start as the streaming parser reports it, and the steps of simple
// paths with their names looked up in the parser's dictionary, so that a name or
// a namespace is one pointer comparison.
namespace orvanix {

struct XmlStartTag {
    const xmlChar* name = nullptr;  // local name, in the parser's dictionary
    const xmlChar* prefix = nullptr;
    const xmlChar* uri = nullptr;          // the namespace the prefix stands for here
    int attributeCount = 0;                // as written (the DTD's defaults are not taken)
    const xmlChar** attributes = nullptr;  // five each: name, prefix, URI, value, end
};

// The value of the element's attribute `name` in no namespace, as the tree would
// hold it; false when it has none. `scratch` holds a value that had to be rewritten.
bool attributeValue(const XmlStartTag& tag, const xmlChar* name, std::string& scratch,
                    std::string_view& value);

struct XmlBoundStep {
    const xmlChar* name = nullptr;  // nullptr: any element
    const xmlChar* uri = nullptr;   // nullptr: no namespace
    const xmlChar* testName = nullptr;
    std::string testValue;
};

struct XmlBoundPath {
    std::vector<XmlBoundStep> steps;
    const xmlChar* attribute = nullptr;  // nullptr: the element's text
    std::optional<std::string> valueStart;
    bool unbound = false;  // a prefix the answer does not declare: never a value
};

// The namespace a prefix stands for; nullptr when none.
class XmlPrefixes {
public:
    virtual ~XmlPrefixes() = default;
    virtual const xmlChar* uriOf(const std::string& prefix) const = 0;
};

XmlBoundPath bindPath(const XmlSimplePath& path, xmlDict* dict, const XmlPrefixes& prefixes);

// Whether the element is the one the step names (in its namespace), its
// attribute test aside.
inline bool nameMatches(const XmlBoundStep& step, const XmlStartTag& tag) {
    if (step.name == nullptr) return true;
    if (tag.name != step.name) return false;
    // Without a prefix, a name is in no namespace; an element whose prefix is not
    // declared is named with its prefix and matches neither.
    return step.uri == nullptr ? (tag.uri == nullptr && tag.prefix == nullptr)
                               : tag.uri == step.uri;
}

bool stepMatches(const XmlBoundStep& step, const XmlStartTag& tag, std::string& scratch);

}  // namespace orvanix
