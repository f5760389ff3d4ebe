#include "search/gui/search_keys.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

#include "app/gui/main_window.h"
#include "search/gui/keyword_completion.h"
#include "search/search_tabs.h"

namespace orvanix {

void attachSearchKeys(MainWindow& window) {
    auto* again = new QShortcut(QKeySequence(Qt::Key_F5), &window);
    again->setContext(Qt::WindowShortcut);
    QObject::connect(again, &QShortcut::activated, &window, [&window] {
        const int page = window.tabs().currentIndex();
        if (page < 0 || page >= kSearchTabs) return;
        const SearchTabInfo& tab = searchTab(page);
        auto* box = window.control<QLineEdit>(QString::fromUtf8(tab.controls.keywordBox));
        auto* start = window.control<QPushButton>(QString::fromUtf8(tab.controls.startButton));
        const KeywordCompletion* history = box ? KeywordCompletion::of(*box) : nullptr;
        if (!start || !start->isEnabled() || !history || history->keywords().isEmpty()) return;
        box->setText(history->keywords().front());
        start->click();
    });
}

}  // namespace orvanix
