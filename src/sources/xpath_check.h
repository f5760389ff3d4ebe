#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvanix {

// Why an XPath 1.0 expression cannot be compiled, and the byte offset it reached;
// nothing when it compiles. (Namespace prefixes are resolved against each answer.)
struct XPathProblem {
    std::string reason;
    std::size_t at = 0;
};
std::optional<XPathProblem> xpathProblem(std::string_view expression);

// libxml2 set up once for the whole process, before any thread uses it.
void initMarkupLibrary();

}  // namespace orvanix
