#pragma once

#include <span>
#include <string>
#include <vector>

namespace orvanix {

// The closed list of what may be done to a cut on its way into a cell. Every text
// here is GBK.
enum class StepKind {
    percentDecode,   // percent decoding (escapes, then UTF-8 to GBK)
    escapeDecode,    // escape decoding ("%uXXXX", "\uXXXX" and the like)
    htmlToText,      // tags and entities out
    prefix,          // `text` in front
    suffix,          // `text` after
    dropSuffix,      // `text` taken off the end where the cell ends with it
    remove,          // every `text` taken out, ASCII letters matching in either case
    orNotGiven,      // an empty cell becomes "未提供" and the steps after it are skipped
    constant,        // the cell becomes `text`
    ifCellContains,  // `then` when cell `column` holds `text`, else `otherwise`
};

struct CellStep {
    StepKind kind;
    std::string text = {};
    int column = -1;
    std::string then = {};
    std::string otherwise = {};
};

// The cell after the steps, in order; `cells` is the row as filled so far.
std::string applySteps(std::string cell, std::span<const CellStep> steps,
                       const std::vector<std::string>& cells);

}  // namespace orvanix
