#pragma once

#include <QObject>
#include <string>

class QLineEdit;
class QMenu;
class QStringListModel;

namespace orvanix {

struct SearchPages;
struct SearchTabInfo;

// The keyword history of one tab's keyword box: offered as completion, newest
// first, kept in history.ini; the box's context menu gains "清除搜索历史".
// Lives on the GUI thread as a child of the box.
class KeywordCompletion : public QObject {
    Q_OBJECT
public:
    KeywordCompletion(QLineEdit& box, const SearchTabInfo& tab);

    // A search of the box's text has started: it goes first in the history.
    void record(const QString& keyword);
    // Empties the tab's history.
    void clear();
    QStringList keywords() const;

    // The box's context menu: the usual edit items, then "清除搜索历史". The
    // caller owns it.
    QMenu* contextMenu();

private:
    void store(const std::vector<std::string>& history);

    QLineEdit& box_;
    std::string section_;
    QStringListModel* model_;
};

// Gives every search page's keyword box its history.
void attachKeywordCompletion(SearchPages& pages);

}  // namespace orvanix
