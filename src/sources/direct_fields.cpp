#include "sources/direct_fields.h"

#include <algorithm>

namespace orvanix {

namespace {

bool isNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

bool isPlainName(std::string_view name) {
    return !name.empty() && !(name[0] >= '0' && name[0] <= '9') && name[0] != '-' &&
           name[0] != '.' && std::all_of(name.begin(), name.end(), isNameByte);
}

// "[@name='value']" (or with double quotes) into its name and value.
bool readAttributeTest(std::string_view test, DirectField& field) {
    if (!test.starts_with("[@") || !test.ends_with("]")) return false;
    test = test.substr(2, test.size() - 3);
    const std::size_t equals = test.find('=');
    if (equals == std::string_view::npos || equals + 2 >= test.size()) return false;
    const std::string_view name = test.substr(0, equals);
    std::string_view value = test.substr(equals + 1);
    const char quote = value.front();
    if ((quote != '\'' && quote != '"') || value.back() != quote || value.size() < 2) return false;
    value = value.substr(1, value.size() - 2);
    if (!isPlainName(name) || value.find(quote) != std::string_view::npos) return false;
    field.testName = name;
    field.testValue = value;
    return true;
}

// A quoted text ('x' or "x") with no quote of its kind inside, without its quotes.
std::optional<std::string_view> quotedText(std::string_view text) {
    if (text.size() < 2 || (text.front() != '\'' && text.front() != '"') ||
        text.back() != text.front())
        return std::nullopt;
    const std::string_view inner = text.substr(1, text.size() - 2);
    if (inner.find(text.front()) != std::string_view::npos) return std::nullopt;
    return inner;
}

std::string textOf(xmlChar* text) {
    if (text == nullptr) return {};
    std::string result(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return result;
}

bool inNamespace(const xmlNode* node, const DirectField& field) {
    if (field.prefix.empty()) return node->ns == nullptr;
    return node->ns != nullptr && node->ns->href != nullptr &&
           field.nsHref == reinterpret_cast<const char*>(node->ns->href);
}

// The text of a node's children when it is one text node (as nearly every
// element's text and attribute value is), read in place; else nothing.
std::optional<std::string_view> singleText(const xmlNode* children) {
    if (children == nullptr) return std::string_view();
    if (children->next != nullptr || children->type != XML_TEXT_NODE ||
        children->content == nullptr)
        return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(children->content));
}

// The element's attribute `name` in no namespace, as written: not a default the
// DTD declares (xmlHasNsProp would give its declaration, which XPath does not see).
const xmlAttr* writtenAttribute(const xmlNode* node, const std::string& name) {
    for (const xmlAttr* attribute = node->properties; attribute != nullptr;
         attribute = attribute->next) {
        if (attribute->ns == nullptr && name == reinterpret_cast<const char*>(attribute->name))
            return attribute;
    }
    return nullptr;
}

std::string attributeText(const xmlNode* node, const xmlAttr* attribute) {
    if (const auto text = singleText(attribute->children)) return std::string(*text);
    return textOf(xmlNodeListGetString(node->doc, attribute->children, 1));
}

// An element's text, or the value of its attribute `name` (nothing when it has
// none), as the XPath's string value gives them.
std::optional<std::string> valueOf(xmlNode* node, const std::string& attribute) {
    if (attribute.empty()) {
        if (const auto text = singleText(node->children)) return std::string(*text);
        return textOf(xmlNodeGetContent(node));
    }
    const xmlAttr* found = writtenAttribute(node, attribute);
    if (found == nullptr) return std::nullopt;
    return attributeText(node, found);
}

// Whether an element passes the field's attribute test (no test: every element).
bool passesTest(xmlNode* node, const DirectField& field) {
    if (field.testName.empty()) return true;
    const xmlAttr* found = writtenAttribute(node, field.testName);
    return found != nullptr && attributeText(node, found) == field.testValue;
}

}  // namespace

std::optional<DirectField> directField(std::string_view text) {
    DirectField field;
    static constexpr std::string_view kStartsWith = "[starts-with(., ";
    if (const std::size_t test = text.rfind(kStartsWith);
        test != std::string_view::npos && text.ends_with(")]")) {
        const auto start = quotedText(
            text.substr(test + kStartsWith.size(), text.size() - test - kStartsWith.size() - 2));
        if (!start) return std::nullopt;
        field.valueStart = std::string(*start);
        text = text.substr(0, test);
    }
    const std::size_t slash = text.find("/@");
    std::string_view element = text.substr(0, slash);
    const std::string_view attribute =
        slash == std::string_view::npos ? std::string_view() : text.substr(slash + 2);
    if (slash != std::string_view::npos && !isPlainName(attribute)) return std::nullopt;
    if (const std::size_t bracket = element.find('['); bracket != std::string_view::npos) {
        if (!readAttributeTest(element.substr(bracket), field)) return std::nullopt;
        element = element.substr(0, bracket);
    }
    if (const std::size_t colon = element.find(':'); colon != std::string_view::npos) {
        field.prefix = element.substr(0, colon);
        element = element.substr(colon + 1);
        if (!isPlainName(field.prefix)) return std::nullopt;
    }
    if (!isPlainName(element)) return std::nullopt;
    field.element = element;
    field.attribute = attribute;
    return field;
}

std::string directValue(const xmlNode* record, const DirectField& field) {
    for (xmlNode* child = record->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || !inNamespace(child, field) ||
            field.element != reinterpret_cast<const char*>(child->name) ||
            !passesTest(child, field)) {
            continue;
        }
        // The first such element with the attribute, as the XPath's node set gives it.
        std::optional<std::string> value = valueOf(child, field.attribute);
        if (!value || (field.valueStart && !value->starts_with(*field.valueStart))) continue;
        return std::move(*value);
    }
    return {};
}

}  // namespace orvanix
