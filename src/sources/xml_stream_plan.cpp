/*
 * Decides, once per definition, whether an XML answer can be read while it streams. The record
 * path, the optional refusal path and every distinct field the columns read must all parse as
 * simple paths. Document paths are made absolute, while field paths must stay relative to the
 * record. FieldCollector gathers the fields in first-seen order with no repeated texts. Any
 * failure, or more than kMaxStreamFields distinct fields, gives nullptr.
 */
#include "sources/xml_stream_plan.h"

#include <algorithm>

namespace orvanix {

namespace {

// A path read from the document: a relative one starts at the root element, that
// is, below a step that takes any element.
std::optional<XmlSimplePath> fromDocument(std::string_view text) {
    std::optional<XmlSimplePath> path = simpleXmlPath(text);
    if (!path || path->absolute) return path;
    // An empty name step goes first, so "item" is read as any root element followed by "item". A
    // path that is already absolute, or one that is not simple, comes back untouched.
    path->steps.insert(path->steps.begin(), XmlNameStep{});
    path->absolute = true;
    return path;
}

class FieldCollector {
public:
    // False when the field is not of the simple forms.
    bool add(const FieldPath& field) {
        // A text already collected counts as accepted without being parsed again, so fieldTexts
        // and fields stay index-aligned and unique.
        if (std::find(plan_.fieldTexts.begin(), plan_.fieldTexts.end(), field.text) !=
            plan_.fieldTexts.end())
            return true;
        std::optional<XmlSimplePath> path = simpleXmlPath(field.text);
        if (!path || path->absolute) return false;
        plan_.fieldTexts.push_back(field.text);
        plan_.fields.push_back(std::move(*path));
        // The path is kept even past the cap. The false then travels up through each add to
        // planXmlStream, which returns nullptr for the whole definition.
        return plan_.fields.size() <= kMaxStreamFields;
    }
    bool add(const FieldTemplate& text) {
        return std::all_of(
            text.parts.begin(), text.parts.end(),
            [this](const FieldTemplate::Part& part) { return !part.field || add(*part.field); });
    }
    bool add(const FieldStep& step) {
        if (!add(step.text)) return false;
        if (step.whenEmpty && !add(*step.whenEmpty)) return false;
        if (step.unlessField && !add(*step.unlessField)) return false;
        if (step.name && !add(*step.name)) return false;
        return std::all_of(step.fields.begin(), step.fields.end(),
                           [this](const FieldPath& field) { return add(field); });
    }
    XmlStreamPlan& plan() { return plan_; }

private:
    XmlStreamPlan plan_;
};

}  // namespace

std::shared_ptr<const XmlStreamPlan> planXmlStream(const StructuredSource& source) {
    if (source.kind != AnswerKind::xml || source.records.size() != 1) return nullptr;
    FieldCollector collector;
    XmlStreamPlan& plan = collector.plan();
    std::optional<XmlSimplePath> records = fromDocument(source.records.front().text);
    // Records are elements, each found whole.
    if (!records || !records->attribute.empty() || records->valueStart) return nullptr;
    plan.records = std::move(*records);
    if (source.refusal.message) {
        plan.refusal = fromDocument(source.refusal.message->text);
        if (!plan.refusal) return nullptr;
    }
    for (const StructuredColumn& column : source.columns) {
        if (column.field && !collector.add(*column.field)) return nullptr;
        for (const FieldStep& step : column.fieldSteps) {
            if (!collector.add(step)) return nullptr;
        }
    }
    return std::make_shared<const XmlStreamPlan>(std::move(plan));
}

}  // namespace orvanix
