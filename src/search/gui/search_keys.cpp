/*
 * Registers F5 as a window-wide shortcut that repeats the shown search page's newest keyword
 * search. The lambda captures the window and the pages by reference, so both must outlive the
 * shortcut, which is parented to the window's widget.
 */
#include "search/gui/search_keys.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "base/gui/window_port.h"
#include "search/gui/keyword_completion.h"
#include "search/gui/search_pages.h"

namespace orvanix {

void attachSearchKeys(WindowPort& window, const SearchPages& pages) {
    auto* again = new QShortcut(QKeySequence(Qt::Key_F5), &window.widget());
    again->setContext(Qt::WindowShortcut);
    QObject::connect(again, &QShortcut::activated, &window.widget(), [&window, &pages] {
        const int page = window.currentPage();
        // currentPage() can point at a page that is not a search tab. pages[] uses at(), which
        // would throw for such an index, so out-of-range pages return first.
        if (page < 0 || page >= kSearchTabs) return;
        QLineEdit* box = pages[page].keywordBox;
        QPushButton* start = pages[page].startButton;
        // The history is read only when the keyword box exists, so a non-null history below also
        // means a non-null box.
        const KeywordCompletion* history = box ? pages[page].history : nullptr;
        if (!start || !start->isEnabled() || !history || history->keywords().isEmpty()) return;
        box->setText(history->keywords().front());
        start->click();
    });
}

}  // namespace orvanix
