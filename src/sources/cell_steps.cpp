/*
 * Runs a column's cell steps over one cut, in the order the definition lists them, each step
 * taking the cell as the step before left it. Decoding and cleanup go to the web text helpers,
 * while prefix, suffix, removal and constants edit the string directly. ifCellContains reads
 * another cell of `cells`, so it sees only what the caller has filled into the row so far.
 */
#include "sources/cell_steps.h"

#include "web/escape_decoding.h"
#include "web/html_to_text.h"
#include "web/pair_replacement.h"
#include "web/text_cleanup.h"
#include "web/text_cut.h"
#include "web/url_coding.h"

namespace orvanix {

std::string applySteps(std::string cell, std::span<const CellStep> steps,
                       const std::vector<std::string>& cells, TextEncoding page) {
    for (const CellStep& step : steps) {
        switch (step.kind) {
            case StepKind::percentDecode:
                cell = percentDecodingInText(cell, page);
                break;
            case StepKind::escapeDecode:
                cell = escapeDecoding(cell);
                break;
            case StepKind::htmlToText:
                cell = htmlToText(cell);
                break;
            case StepKind::decodeEntities:
                cell = decodeEntities(cell);
                break;
            case StepKind::collapseBlanks:
                cell = collapseBlanks(cell);
                break;
            case StepKind::prefix:
                cell.insert(0, step.text);
                break;
            case StepKind::suffix:
                cell += step.text;
                break;
            case StepKind::dropSuffix:
                // Only one trailing copy of `text` is taken off: "abab" with drop_suffix "ab"
                // becomes "ab".
                if (cell.ends_with(step.text)) cell.resize(cell.size() - step.text.size());
                break;
            case StepKind::remove: {
                // A one-entry table that maps `text` to the empty string, so every match is
                // removed.
                const ReplacementPair pair[] = {{step.text, ""}};
                cell = pairReplacement(cell, 1, false, 0, false, pair);
                break;
            }
            case StepKind::orNotGiven:
                // Returns at once, so no later step ever runs on the "未提供" text; a cell that is
                // not empty passes on unchanged.
                if (cell.empty()) return std::string(kNotGiven);
                break;
            case StepKind::constant:
                cell = step.text;
                break;
            case StepKind::ifCellContains: {
                // The default of -1 becomes a huge size_t here and fails the bounds check below,
                // as does a column past the row's end; both give `otherwise`.
                const auto column = static_cast<std::size_t>(step.column);
                const bool holds =
                    column < cells.size() && textSearch(cells[column], step.text) > 0;
                cell = holds ? step.then : step.otherwise;
                break;
            }
        }
    }
    return cell;
}

}  // namespace orvanix
