/*
 * Recognises the few XPath forms that can be followed while streaming and turns them into an
 * XmlSimplePath. A form is an optional leading "/", then "/"-separated element steps, each with an
 * optional prefix and one [@name='value'] test. It may end in "@attribute" or a closing
 * [starts-with(., '...')]. The bracket readers work on a copy of the offset and move it only on
 * success. Any text outside these forms gives nullopt, and the expression goes to XPath.
 */
#include "sources/xml_simple_path.h"

#include <array>

namespace orvanix {

namespace {

// Only ASCII letters and "_" can start a name, so other names fall to XPath.
bool isNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isNameByte(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Reads a name at `at`. The operator names are left to XPath, whose reading of
// them depends on what stands around them.
std::optional<std::string> nameAt(std::string_view text, std::size_t& at) {
    // A name equal to an operator is refused. A step "div" therefore sends the whole expression to
    // XPath.
    if (at >= text.size() || !isNameStart(text[at])) return std::nullopt;
    const std::size_t start = at;
    while (at < text.size() && isNameByte(text[at])) ++at;
    const std::string_view name = text.substr(start, at - start);
    constexpr std::array<std::string_view, 4> kOperators = {"and", "or", "div", "mod"};
    for (const std::string_view op : kOperators) {
        if (name == op) return std::nullopt;
    }
    return std::string(name);
}

// 'text' or "text" at `at`, without its quotes.
std::optional<std::string> literalAt(std::string_view text, std::size_t& at) {
    if (at >= text.size() || (text[at] != '\'' && text[at] != '"')) return std::nullopt;
    // XPath literals have no escapes, so a literal ends at the next quote of its own kind.
    const std::size_t close = text.find(text[at], at + 1);
    if (close == std::string_view::npos) return std::nullopt;
    std::string literal(text.substr(at + 1, close - at - 1));
    at = close + 1;
    return literal;
}

bool skip(std::string_view text, std::size_t& at, std::string_view expected) {
    // A remainder shorter than expected simply fails the comparison.
    if (text.substr(at).substr(0, expected.size()) != expected) return false;
    at += expected.size();
    return true;
}

// "[@name='value']" at `at`.
bool attributeTestAt(std::string_view text, std::size_t& at, XmlNameStep& step) {
    std::size_t i = at;
    if (!skip(text, i, "[@")) return false;
    auto name = nameAt(text, i);
    if (!name || !skip(text, i, "=")) return false;
    auto value = literalAt(text, i);
    if (!value || !skip(text, i, "]")) return false;
    step.testName = std::move(*name);
    step.testValue = std::move(*value);
    at = i;
    return true;
}

// "[starts-with(., 'text')]" closing the path at `at`.
bool valueStartAt(std::string_view text, std::size_t& at, XmlSimplePath& path) {
    std::size_t i = at;
    // Only this exact spelling, with one space after the comma, is recognised. It must also close
    // the whole text.
    if (!skip(text, i, "[starts-with(., ")) return false;
    auto start = literalAt(text, i);
    if (!start || !skip(text, i, ")]") || i != text.size()) return false;
    path.valueStart = std::move(*start);
    at = i;
    return true;
}

}  // namespace

std::optional<XmlSimplePath> simpleXmlPath(std::string_view text) {
    XmlSimplePath path;
    std::size_t at = 0;
    if (skip(text, at, "/")) path.absolute = true;
    while (true) {
        // An attribute ends the steps; only a starts-with test may follow it.
        if (skip(text, at, "@")) {
            auto name = nameAt(text, at);
            if (!name) return std::nullopt;
            path.attribute = std::move(*name);
            break;
        }
        XmlNameStep step;
        auto name = nameAt(text, at);
        if (!name) return std::nullopt;
        // "torznab:attr" gives prefix "torznab" and name "attr".
        if (skip(text, at, ":")) {
            auto local = nameAt(text, at);
            if (!local) return std::nullopt;
            step.prefix = std::move(*name);
            step.name = std::move(*local);
        } else {
            step.name = std::move(*name);
        }
        // A "[" that opens starts-with is left for valueStartAt after the loop.
        if (at < text.size() && text[at] == '[' && !text.substr(at).starts_with("[starts-with(")) {
            if (!attributeTestAt(text, at, step)) return std::nullopt;
        }
        path.steps.push_back(std::move(step));
        if (!skip(text, at, "/")) break;
    }
    // "link[starts-with(., 'magnet:')]" ends the loop without a "/" after step link, and here its
    // valueStart becomes "magnet:".
    if (at < text.size() && !valueStartAt(text, at, path)) return std::nullopt;
    // "/" alone or "/@x" has no steps and is refused. A relative "@id" with no steps is kept.
    if (at != text.size() || (path.absolute && path.steps.empty())) return std::nullopt;
    return path;
}

}  // namespace orvanix
