#pragma once

#include <memory>
#include <string_view>

#include "sources/record_rules.h"
#include "sources/structured_rules.h"
#include "web/stop_token.h"

// How the answers of a source become rows. Each kind of answer has its reader,
// chosen when the definition is read: records cut by markers, JSON, XML (as it
// streams, or as a tree when its paths need one) and HTML by XPath. Whoever
// fetches a page hands its body to the source's reader and never asks which kind
// it has.
namespace orvanix {

struct SourceDefinition;

class AnswerReader {
public:
    virtual ~AnswerReader() = default;
    // The rows of one answer, each carrying `label` where the definition puts it,
    // or the failure the answer states. No rows once `stop` is set.
    virtual AnswerRows read(std::string_view answer, std::string_view label,
                            const StopToken& stop) const = 0;
};

// Records cut out of the page by a pair of markers, each record's cells by the
// field rules. The rule must outlive the reader.
class MarkerReader : public AnswerReader {
public:
    explicit MarkerReader(const RecordRule& rule) : rule_(rule) {}
    AnswerRows read(std::string_view answer, std::string_view label,
                    const StopToken& stop) const override;

protected:
    // The cells of one record.
    virtual RowCells rowOf(std::string_view record, std::string_view label) const;

private:
    const RecordRule& rule_;
};

// The reader of a finished definition's answers; it refers to the definition,
// which must outlive it.
std::unique_ptr<AnswerReader> answerReaderFor(const SourceDefinition& source);

}  // namespace orvanix
