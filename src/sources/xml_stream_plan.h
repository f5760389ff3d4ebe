#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sources/structured_rules.h"
#include "sources/xml_simple_path.h"

// How an XML definition is read as the answer streams: decided once, when the
// definition is read.
namespace orvanix {

struct XmlStreamPlan {
    XmlSimplePath records;                 // from the document
    std::optional<XmlSimplePath> refusal;  // from the document
    std::vector<std::string> fieldTexts;   // each field the columns read, once
    std::vector<XmlSimplePath> fields;     // from the record, as fieldTexts
};

// At most this many fields are followed at once; a definition naming more is read
// through the tree.
inline constexpr std::size_t kMaxStreamFields = 64;

// The plan for an XML definition whose one record path and every field are of the
// simple forms; nothing for any other (it is then read through a tree and XPath).
std::shared_ptr<const XmlStreamPlan> planXmlStream(const StructuredSource& source);

// The rows of an answer read by the plan; what the tree and XPath would give.
AnswerRows readXmlStream(const StructuredSource& source, const XmlStreamPlan& plan,
                         std::string_view answer, std::string_view label);

}  // namespace orvanix
