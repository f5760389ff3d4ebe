#pragma once

#include <QString>

namespace orvanix {

class ReportList;
class WindowPort;

// The links of the selected rows, in the order shown, one per line.
QString selectedLinks(ReportList& list, int linkColumn);

// Writes the rows the list shows (after filter and order) to `path`: JSON Lines
// when it ends in ".json" or ".jsonl", else CSV. The file appears whole or not at
// all. Returns 0, or the errno of the step that failed.
int exportShownRows(ReportList& list, const QString& path);

// "导出列表…": asks for a file, writes the shown rows, and says so in a message
// box (the file and the reason) when the write failed.
void exportListAsked(WindowPort& window, ReportList& list);

}  // namespace orvanix
