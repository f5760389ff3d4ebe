#pragma once

#include <QStringList>

#include "app/gui/report_list.h"

namespace orvanix::test {

// One column of a report list, top to bottom.
inline QStringList columnCells(const RowModel& rows, int column) {
    QStringList cells;
    for (int row = 0; row < rows.rowCount(); ++row) cells << rows.cell(row, column);
    return cells;
}

}  // namespace orvanix::test
