#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "web/text_steps.h"

namespace orvanix {

// The closed list of what may be done to a cut on its way into a cell. Every text
// here is the program's own.
enum class StepKind {
    percentDecode,   // percent escapes decoded (UTF-8, else the page's encoding)
    escapeDecode,    // escape decoding ("%uXXXX", "\uXXXX" and the like)
    htmlToText,      // tags and entities out
    decodeEntities,  // named and numeric character references into their characters
    collapseBlanks,  // runs of blanks and line breaks into one blank, ends trimmed
    prefix,          // `text` in front
    suffix,          // `text` after
    dropSuffix,      // `text` taken off the end where the cell ends with it
    remove,          // every `text` taken out, ASCII letters matching in either case
    orNotGiven,      // an empty cell becomes "未提供" and the steps after it are skipped
    constant,        // the cell becomes `text`
    ifCellContains,  // `then` when cell `column` holds `text`, else `otherwise`
};

// What `orNotGiven` makes of an empty cell: 未提供.
inline constexpr std::string_view kNotGiven = "未提供";

struct CellStep {
    StepKind kind;
    std::string text = {};
    int column = -1;
    std::string then = {};
    std::string otherwise = {};
};

// The cell after the steps, in order; `cells` is the row as filled so far, `page`
// what the page was written in.
std::string applySteps(std::string cell, std::span<const CellStep> steps,
                       const std::vector<std::string>& cells,
                       TextEncoding page = TextEncoding::gb18030);

}  // namespace orvanix
