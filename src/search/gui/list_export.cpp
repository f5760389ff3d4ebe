/*
 * Copies a list's selected links as text, and writes the list's shown rows and visible columns to
 * a CSV or JSON Lines file, with secrets masked.
 */
#include "search/gui/list_export.h"

#include <QFile>
#include <cstring>

#include "base/gui/message_port.h"
#include "base/gui/shell_port.h"
#include "base/gui/window_port.h"
#include "base/whole_file.h"
#include "search/gui/report_list.h"
#include "search/row_export.h"
#include "web/setting_values.h"

namespace orvanix {

// Only selected rows count, with no fallback to the current row; empty cells stay in the text as
// blank lines.
QString selectedLinks(ReportList& list, int linkColumn) {
    QStringList links;
    for (const int row : list.selectedRows()) links.append(list.rows().cell(row, linkColumn));
    return links.join(QLatin1Char('\n'));
}

int exportShownRows(ReportList& list, const QString& path) {
    const RowModel& rows = list.rows();
    // The columns the list shows: those that no source of its search fills are hidden.
    std::vector<int> columns;
    std::vector<std::string> captions;
    // Hidden columns are skipped, and each kept column's caption goes into the header in the same
    // order.
    for (int column = 0; column < rows.columns().captions.size(); ++column) {
        if (list.isColumnHidden(column)) continue;
        columns.push_back(column);
        captions.push_back(rows.columns().captions[column].toStdString());
    }
    std::vector<std::vector<std::string>> shown;
    // Rows are taken in shownRows order, so the file follows the list's current order and
    // filtering.
    for (const int row : list.shownRows()) {
        std::vector<std::string>& cells = shown.emplace_back();
        // As the list shows them: an indexer's key in a link as "***".
        const QStringList& all = rows.cells(row);
        // A row with fewer cells than a kept column's index gets an empty string there.
        for (const int column : columns)
            cells.push_back(column < all.size() ? hideSecrets(all[column].toStdString())
                                                : std::string());
    }
    // ".json" or ".jsonl" in any case selects JSON Lines; any other name gives CSV. So "a.JSONL"
    // is JSON Lines and "a.txt" is CSV.
    const bool json = path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive) ||
                      path.endsWith(QStringLiteral(".jsonl"), Qt::CaseInsensitive);
    const std::string text =
        exportText(json ? ExportFormat::jsonLines : ExportFormat::csv, captions, shown);
    // The result is an errno-style code, where 0 means the file was written.
    return replaceWholeFile(replacedFile(QFile::encodeName(path).toStdString()), text);
}

void exportListAsked(WindowPort& window, ReportList& list) {
    const QString path = window.shell().saveFileName(
        QStringLiteral("导出列表"),
        QStringLiteral("CSV 表格 (*.csv);;JSON Lines (*.json *.jsonl)"));
    // An empty path means the dialog was cancelled, so nothing is written.
    if (path.isEmpty()) return;
    // Only a failed write produces a message; a successful export stays silent.
    if (const int error = exportShownRows(list, path); error != 0) {
        window.messages().inform(QStringLiteral("导出列表"),
                                 QStringLiteral("无法写入文件：%1\n%2")
                                     .arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
}

}  // namespace orvanix
