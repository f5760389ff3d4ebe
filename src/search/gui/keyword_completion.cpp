/*
 * Gives a tab's keyword box a completer fed from that tab's section of the history file, plus a
 * context menu item that empties it. The model is loaded once, at construction. record reads the
 * section back from disk, adds the keyword with withKeyword, and store writes the result and
 * refreshes the model. clear stores an empty list the same way. attachKeywordCompletion creates
 * one instance per page that has a keyword box, parented to that box.
 */
#include "search/gui/keyword_completion.h"

#include <QCompleter>
#include <QLineEdit>
#include <QMenu>
#include <QStringListModel>

#include "base/file_locations.h"
#include "base/gui/qstring_text.h"
#include "search/gui/search_pages.h"
#include "search/keyword_history.h"
#include "search/search_tabs.h"

namespace orvanix {

namespace {

const QString kName = QStringLiteral("关键字历史");
const QString kClearItem = QStringLiteral("清除搜索历史");

// Each stored keyword is converted to a QString with fromText, and its order is kept.
QStringList shown(const std::vector<std::string>& history) {
    QStringList keywords;
    for (const std::string& keyword : history) keywords.append(fromText(keyword));
    return keywords;
}

}  // namespace

KeywordCompletion::KeywordCompletion(QLineEdit& box, const SearchTabInfo& tab)
    : QObject(&box), box_(box), section_(tab.settingsSection), model_(new QStringListModel(this)) {
    setObjectName(kName);
    model_->setStringList(shown(readKeywordHistory(fileLocations().historyFile(), section_)));
    auto* completer = new QCompleter(model_, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // An unsorted model keeps the history's own order in the popup.
    completer->setModelSorting(QCompleter::UnsortedModel);
    // The popup shows as many rows as the history may hold.
    completer->setMaxVisibleItems(static_cast<int>(kKeywordHistoryLimit));
    box.setCompleter(completer);
    box.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&box, &QLineEdit::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = contextMenu();
        // The menu deletes itself once closed, so each request builds a fresh one.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(box_.mapToGlobal(at));
    });
}

void KeywordCompletion::record(const QString& keyword) {
    const std::string path = fileLocations().historyFile();
    // Read again: the other tabs' sections, and this one as it is on the disk.
    store(withKeyword(readKeywordHistory(path, section_), toText(keyword)));
}

void KeywordCompletion::clear() {
    store({});
}

void KeywordCompletion::store(const std::vector<std::string>& history) {
    // What the box offers follows the search even when the file cannot be written;
    // the failed write is told to the user.
    writeKeywordHistory(fileLocations().historyFile(), section_, history);
    // The model is updated after the write, whether or not the write succeeded.
    model_->setStringList(shown(history));
}

QStringList KeywordCompletion::keywords() const {
    return model_->stringList();
}

QMenu* KeywordCompletion::contextMenu() {
    QMenu* menu = box_.createStandardContextMenu();
    menu->addSeparator();
    QAction* clearItem = menu->addAction(kClearItem);
    // The clear item is greyed while the history is empty.
    clearItem->setEnabled(model_->rowCount() > 0);
    connect(clearItem, &QAction::triggered, this, &KeywordCompletion::clear);
    return menu;
}

void attachKeywordCompletion(SearchPages& pages) {
    for (SearchPage& page : pages.tabs) {
        // Pages without a keyword box get no history object.
        if (page.keywordBox)
            page.history = new KeywordCompletion(*page.keywordBox, searchTab(page.tab));
    }
}

}  // namespace orvanix
