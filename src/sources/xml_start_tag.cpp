/*
 * Helpers over libxml2's SAX2 start-tag data. attributeValue finds an attribute's value in the
 * five-pointers-per-attribute array, decoding references when the parser handed back a rewritten
 * copy. bindPath turns a parsed XmlSimplePath into an XmlBoundPath whose names are interned in the
 * given xmlDict, so later matching compares pointers. stepMatches checks one bound step against a
 * tag.
 */
#include "sources/xml_start_tag.h"

#include <cstdlib>

namespace orvanix {

namespace {

// Writes a code point as 1 to 4 UTF-8 bytes. For example, 0xE9 gives 0xC3 0xA9.
void appendUtf8(std::string& text, unsigned long code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A value the parser rewrote (it had references, line breaks or other than ASCII)
// keeps each "&" it stands for as "&#38;", which the tree reads back as a
// reference; other references left in it stand for nothing here.
void decodeReferences(std::string_view raw, std::string& text) {
    // text is overwritten, not appended to.
    text.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            text += raw[i];
            continue;
        }
        const std::size_t end = raw.find(';', i);
        // With no ";" the rest is copied as it stands.
        if (end == std::string_view::npos) {
            text.append(raw.substr(i));
            return;
        }
        const std::string_view reference = raw.substr(i + 1, end - i - 1);
        // "&#38;" and "&#x26;" both give "&". strtoul stops at the first non-digit, and a code of
        // 0 or past 0x10FFFF appends nothing.
        if (reference.starts_with('#')) {
            const bool hex = reference.size() > 1 && (reference[1] == 'x');
            const std::string digits(reference.substr(hex ? 2 : 1));
            const unsigned long code = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
            if (code != 0 && code <= 0x10FFFF) appendUtf8(text, code);
        } else if (reference == "lt") {
            text += '<';
        } else if (reference == "gt") {
            text += '>';
        } else if (reference == "amp") {
            text += '&';
        } else if (reference == "apos") {
            text += '\'';
        } else if (reference == "quot") {
            text += '"';
        }
        // Named references other than these five append nothing. i jumps to the ";" and the loop's
        // ++i steps past it.
        i = end;
    }
}

// A length of -1 tells the dictionary the text ends at its NUL. An equal name always yields the
// same pointer.
const xmlChar* interned(xmlDict* dict, const std::string& text) {
    return xmlDictLookup(dict, reinterpret_cast<const xmlChar*>(text.c_str()), -1);
}

}  // namespace

// The name is compared by pointer, so it must come from the same dictionary. value may view
// scratch, and holds only until scratch is next written.
bool attributeValue(const XmlStartTag& tag, const xmlChar* name, std::string& scratch,
                    std::string_view& value) {
    for (int i = 0; i < tag.attributeCount; ++i) {
        // Each attribute is five pointers: local name, prefix, URI, value start and value end.
        const xmlChar* const* attribute = tag.attributes + 5 * i;
        // A prefixed attribute is in a namespace, or is named with its prefix.
        if (attribute[0] != name || attribute[1] != nullptr) continue;
        const char* begin = reinterpret_cast<const char*>(attribute[3]);
        const std::string_view raw(begin, static_cast<std::size_t>(attribute[4] - attribute[3]));
        // The parser ends a value it copied with a zero; one read in place ends at
        // its quote.
        if (*attribute[4] != 0) {
            value = raw;
        } else {
            decodeReferences(raw, scratch);
            value = scratch;
        }
        return true;
    }
    return false;
}

// A prefix with no known URI marks the whole path unbound. The URI is also looked up in dict, so
// it is a dictionary pointer like the names. An empty step name stays nullptr, meaning any
// element.
XmlBoundPath bindPath(const XmlSimplePath& path, xmlDict* dict, const XmlPrefixes& prefixes) {
    XmlBoundPath bound;
    for (const XmlNameStep& step : path.steps) {
        XmlBoundStep boundStep;
        if (!step.name.empty()) boundStep.name = interned(dict, step.name);
        if (!step.prefix.empty()) {
            const xmlChar* uri = prefixes.uriOf(step.prefix);
            if (uri == nullptr) bound.unbound = true;
            boundStep.uri = uri == nullptr ? nullptr : xmlDictLookup(dict, uri, -1);
        }
        if (!step.testName.empty()) {
            boundStep.testName = interned(dict, step.testName);
            boundStep.testValue = step.testValue;
        }
        bound.steps.push_back(std::move(boundStep));
    }
    if (!path.attribute.empty()) bound.attribute = interned(dict, path.attribute);
    bound.valueStart = path.valueStart;
    return bound;
}

// The same test TagTests makes in the matcher, without its cache.
bool stepMatches(const XmlBoundStep& step, const XmlStartTag& tag, std::string& scratch) {
    if (!nameMatches(step, tag)) return false;
    if (step.testName == nullptr) return true;
    std::string_view value;
    return attributeValue(tag, step.testName, scratch, value) && value == step.testValue;
}

}  // namespace orvanix
