#pragma once

#include <QStringList>

#include "search/gui/report_list.h"
#include "search/gui/row_view.h"

namespace orvanix::test {

// One column of a report list, top to bottom.
inline QStringList columnCells(const RowModel& rows, int column) {
    QStringList cells;
    for (int row = 0; row < rows.rowCount(); ++row) cells << rows.cell(row, column);
    return cells;
}

// Where the list shows a cell of its model row `row` (filtered and ordered rows
// are shown through the list's view of them).
inline QModelIndex shownIndex(ReportList& list, int row, int column) {
    return list.view().mapFromSource(list.rows().index(row, column));
}

}  // namespace orvanix::test
