#include "sources/answer_rows.h"

#include <algorithm>

#include "sources/field_steps.h"
#include "web/setting_values.h"

namespace orvanix {

namespace {

std::string filledTemplate(const FieldTemplate& text, const RecordFields& fields, bool& allGiven) {
    std::string filled;
    allGiven = true;
    for (const FieldTemplate::Part& part : text.parts) {
        filled += part.literal;
        if (!part.field) continue;
        const std::string value = fields.field(*part.field);
        if (value.empty()) allGiven = false;
        filled += value;
    }
    return filled;
}

std::string afterStep(std::string value, const FieldStep& step, const RecordFields& fields) {
    switch (step.kind) {
        case FieldStep::Kind::sizeFromBytes:
            return sizeFromBytes(value);
        case FieldStep::Kind::sizeFromText:
            return sizeFromText(value);
        case FieldStep::Kind::wholeNumber:
            return wholeNumber(value);
        case FieldStep::Kind::date:
            return dateText(value, step.format);
        case FieldStep::Kind::magnetFromInfohash:
            return magnetFromInfohash(value, step.name ? fields.field(*step.name) : std::string());
        case FieldStep::Kind::firstOf:
            for (const FieldPath& path : step.fields) {
                std::string candidate = fields.field(path);
                if (!candidate.empty()) return candidate;
            }
            return {};
        case FieldStep::Kind::fillTemplate: {
            bool allGiven = true;
            std::string filled = filledTemplate(step.text, fields, allGiven);
            const bool unless =
                step.unlessField &&
                fields.field(*step.unlessField).find(step.unlessText) != std::string::npos;
            if ((allGiven && !unless) || !step.whenEmpty) return filled;
            return filledTemplate(*step.whenEmpty, fields, allGiven);
        }
    }
    return value;
}

}  // namespace

std::vector<std::string> rowFromRecord(const StructuredSource& source, const RecordFields& fields,
                                       std::string_view label) {
    int columns = 1;
    for (const StructuredColumn& column : source.columns)
        columns = std::max(columns, column.column + 1);
    std::vector<std::string> cells(static_cast<std::size_t>(columns));
    for (const StructuredColumn& column : source.columns) {
        std::string& cell = cells[static_cast<std::size_t>(column.column)];
        if (column.label) {
            cell = label;
        } else {
            std::string value = column.field ? fields.field(*column.field) : std::string();
            for (const FieldStep& step : column.fieldSteps)
                value = afterStep(std::move(value), step, fields);
            // A link an indexer gives may carry the key it was asked with. The row
            // keeps it whole, so that the link still works when it is copied or
            // sent to a downloader; what shows or writes rows (the list, its
            // export, the companion) hides the key there.
            cell = std::move(value);
        }
        if (!column.textSteps.empty()) cell = applySteps(std::move(cell), column.textSteps, cells);
    }
    return cells;
}

std::string recordsCutNote(std::size_t listed) {
    return "只列出前 " + std::to_string(listed) + " 条";
}

AnswerRows readAnswer(const StructuredSource& source, std::string_view answer,
                      std::string_view label) {
    // A fetch keeps the first kMaxAnswerBytes of a longer body, so a body of that
    // size is one that was cut: read, it would only fail as broken text.
    if (answer.size() >= kMaxAnswerBytes) {
        AnswerRows refused;
        refused.failure = "回答超过 64 MiB";
        return refused;
    }
    return source.kind == AnswerKind::json ? readJsonAnswer(source, answer, label)
                                           : readMarkupAnswer(source, answer, label);
}

}  // namespace orvanix
