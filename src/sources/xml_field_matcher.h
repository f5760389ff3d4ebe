#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sources/xml_start_tag.h"

namespace orvanix {

// The values of up to 64 simple paths below one context element, followed through
// the element's start and end tags and text as they stream past: for each path,
// the string value of the first node it finds in document order, as XPath gives
// it ("" when none).
class XmlFieldMatcher {
public:
    void bind(std::vector<XmlBoundPath> paths);
    bool bound() const { return bound_; }

    // The context element starts (its attributes are read here).
    void begin(const XmlStartTag& context);
    // An element at `depth` below the context starts or ends (its children are at 1).
    void start(int depth, const XmlStartTag& tag);
    void end(int depth);
    void text(const char* bytes, std::size_t size) {
        if (open_ != 0) text_.append(bytes, size);
    }
    const std::string& value(std::size_t path) const { return values_[path]; }

private:
    // The paths whose step at one depth names an element.
    struct NamedPaths {
        const xmlChar* name;
        std::uint64_t paths;
    };

    void found(std::size_t path, std::string_view value);
    // The paths that may take this element at `level`, by its name alone.
    std::uint64_t namedAt(std::size_t level, const xmlChar* name) const;

    std::vector<XmlBoundPath> paths_;
    bool bound_ = false;
    std::size_t deepest_ = 0;
    // Per depth below the context (index 0: its children): the paths by the name
    // their step there takes, and those whose step there takes any element.
    std::vector<std::vector<NamedPaths>> named_;
    std::vector<std::uint64_t> anyName_;
    std::uint64_t live_ = 0;            // paths that can still find something
    std::vector<std::uint64_t> along_;  // per depth: paths matched down to it
    std::uint64_t done_ = 0;
    std::uint64_t open_ = 0;  // paths whose element is open, its text being taken
    std::vector<std::size_t> openedAt_;
    std::vector<std::string> values_;
    std::string text_;
    std::string scratch_;
    std::string testScratch_;
};

}  // namespace orvanix
