#pragma once

namespace orvanix {

class MainWindow;
class ReportList;

// The window's own keys, wherever the focus is in it: Ctrl+F to the current
// page's filter box; Ctrl+Tab and Ctrl+PgDn to the next page, Ctrl+Shift+Tab and
// Ctrl+PgUp to the one before (round the end).
void attachWindowKeys(MainWindow& window);

// The result list of the page shown, or nullptr on a page without one.
ReportList* currentReportList(MainWindow& window);

}  // namespace orvanix
