/*
 * Registers the window-wide shortcuts on the main window: one to focus the filter box, the others
 * to turn pages in a cycle. Each key sequence gets its own QShortcut, parented to the window, so
 * the shortcuts live and die with it.
 */
#include "app/gui/window_keys.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QTabWidget>

#include "app/gui/main_window.h"
#include "search/gui/list_filter_bar.h"
#include "search/gui/report_list.h"
#include "search/search_tabs.h"

namespace orvanix {

namespace {

void onKeys(MainWindow& window, std::initializer_list<QKeySequence> keys,
            const std::function<void()>& act) {
    for (const QKeySequence& key : keys) {
        auto* shortcut = new QShortcut(key, &window);
        // Also while a page's own control has the focus (a list, a text box).
        shortcut->setContext(Qt::WindowShortcut);
        // The window is the connection's context, so the connection ends with the window.
        QObject::connect(shortcut, &QShortcut::activated, &window, act);
    }
}

void turnPage(QTabWidget& tabs, int by) {
    const int count = tabs.count();
    // With zero or one page there is no other page to turn to.
    if (count < 2) return;
    // Adding count before the modulo keeps the index non-negative. With 4 pages on page 0, a turn
    // of -1 gives (0 - 1 + 4) % 4 = 3, the last page.
    tabs.setCurrentIndex((tabs.currentIndex() + by + count) % count);
}

}  // namespace

ReportList* currentReportList(MainWindow& window) {
    const int page = window.currentPage();
    // An index of -1 or any page at or past kSearchTabs yields nullptr, so callers must test the
    // result.
    return page >= 0 && page < kSearchTabs ? window.searchPages()[page].list : nullptr;
}

void attachWindowKeys(MainWindow& window) {
    QTabWidget& tabs = window.tabs();
    // Does nothing on a page without a result list; selectAll lets typing replace the old filter.
    onKeys(window, {QKeySequence(Qt::CTRL | Qt::Key_F)}, [&window] {
        if (ReportList* list = currentReportList(window)) {
            QLineEdit& box = list->filterBar().filterBox();
            box.setFocus(Qt::ShortcutFocusReason);
            box.selectAll();
        }
    });
    onKeys(window,
           {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
           [&tabs] { turnPage(tabs, 1); });
    // Shift+Tab arrives as Backtab.
    onKeys(
        window,
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
        [&tabs] { turnPage(tabs, -1); });
}

}  // namespace orvanix
