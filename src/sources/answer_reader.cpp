#include "sources/answer_reader.h"

#include "sources/answer_rows.h"
#include "sources/source_definition.h"
#include "web/page_fetch.h"

namespace orvanix {

namespace {

// JSON, XML or HTML read by paths; which parser reads it was settled with the
// definition (the XML a streaming plan can follow is not made into a tree).
class StructuredReader final : public AnswerReader {
public:
    explicit StructuredReader(const StructuredSource& source) : source_(source) {}
    AnswerRows read(std::string_view answer, std::string_view label,
                    const StopToken& stop) const override {
        AnswerRows rows = readAnswer(source_, answer, label);
        if (stop.stopRequested()) rows.rows.clear();
        return rows;
    }

private:
    const StructuredSource& source_;
};

}  // namespace

AnswerRows MarkerReader::read(std::string_view answer, std::string_view label,
                              const StopToken& stop) const {
    AnswerRows rows;
    bool cut = false;
    const std::vector<std::string> records = markerRecords(textFromBuffer(answer), rule_, &cut);
    if (cut && rule_.maxIsDefault) rows.note = recordsCutNote(records.size());
    rows.rows.reserve(records.size());
    for (const std::string& record : records) {
        if (stop.stopRequested()) return {};
        rows.rows.push_back(rowOf(record, label));
    }
    return rows;
}

RowCells MarkerReader::rowOf(std::string_view record, std::string_view label) const {
    return markerRow(record, rule_, label);
}

std::unique_ptr<AnswerReader> answerReaderFor(const SourceDefinition& source) {
    if (source.structured) return std::make_unique<StructuredReader>(*source.structured);
    return std::make_unique<MarkerReader>(source.records);
}

}  // namespace orvanix
