#include "search/gui/list_filter_bar.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "search/gui/row_view.h"

namespace orvanix {

ListFilterBar::ListFilterBar(RowView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      filter_(new QLineEdit(this)),
      count_(new QLabel(this)),
      merge_(new QCheckBox(QStringLiteral("合并重复"), this)) {
    setObjectName(QStringLiteral("筛选栏"));
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    filter_->setObjectName(QStringLiteral("筛选"));
    setAccessibleName(QStringLiteral("筛选栏"));
    filter_->setAccessibleName(QStringLiteral("筛选"));
    filter_->setAccessibleDescription(
        QStringLiteral("只显示含有每个词的行，词间用空格隔开；Ctrl+F 来到这里，Esc 清空"));
    filter_->setPlaceholderText(QStringLiteral("筛选结果"));
    filter_->setClearButtonEnabled(true);
    count_->setObjectName(QStringLiteral("筛选计数"));
    count_->setFixedHeight(count_->fontMetrics().height() + 4);
    merge_->setObjectName(QStringLiteral("合并重复"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 8, 2);
    layout->addWidget(filter_, 1);
    layout->addWidget(count_);
    layout->addSpacing(8);
    layout->addWidget(merge_);

    filter_->installEventFilter(this);
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& typed) {
        view_.setFilterWords(typed);
        showCount();
    });
    connect(merge_, &QCheckBox::toggled, this, [this](bool on) {
        view_.setMergeRepeats(on);
        showCount();
    });
    // The count follows the rows themselves: a page of rows is one signal there,
    // while an ordered view takes it in as many steps as the page has rows. The
    // view has taken in the change before these run (it was connected first).
    const QAbstractItemModel* rows = view_.sourceModel();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(rows, signal, this, &ListFilterBar::showCount);
    }
    connect(rows, &QAbstractItemModel::modelReset, this, &ListFilterBar::showCount);
    // A changed cell can show or hide its row under a filter.
    connect(rows, &QAbstractItemModel::dataChanged, this, &ListFilterBar::showCount);
    // The filter and the merging work the shown rows out again as a new layout.
    connect(&view_, &QAbstractItemModel::layoutChanged, this, &ListFilterBar::showCount);
    connect(&view_, &QAbstractItemModel::modelReset, this, &ListFilterBar::showCount);
    showCount();
}

QString ListFilterBar::countText(int shown, int all, int merged) {
    QString text = QStringLiteral("显示 %1 / %2").arg(shown).arg(all);
    if (merged > 0) text += QStringLiteral("（已合并 %1 条重复）").arg(merged);
    return text;
}

void ListFilterBar::showCount() {
    // None while the list is being taken down.
    const auto* rows = qobject_cast<const RowModel*>(view_.sourceModel());
    if (!rows) return;
    const QString text = countText(view_.rowCount(), rows->rowCount(), view_.mergedRows());
    if (text == count_->text()) return;
    fitCount(text);
    count_->setText(text);
}

// The count keeps a fixed size, so that a new count (each page of a running
// search) only repaints it: a label that may change its size has the strip laid
// out again, and its text measured, at every change. The width is measured once
// for each shape of the text.
void ListFilterBar::fitCount(const QString& text) {
    QString shape = text;
    for (QChar& c : shape) {
        if (c.isDigit()) c = QLatin1Char('0');
    }
    auto width = countWidths_.constFind(shape);
    if (width == countWidths_.cend()) {
        const QFontMetrics metrics = count_->fontMetrics();
        width = countWidths_.insert(shape,
                                    metrics.horizontalAdvance(shape) + metrics.averageCharWidth());
    }
    if (count_->minimumWidth() != *width || count_->maximumWidth() != *width) {
        count_->setFixedWidth(*width);
    }
}

bool ListFilterBar::eventFilter(QObject* watched, QEvent* event) {
    // Esc empties the box (every row shows again); in an empty box it goes on to
    // the window as before.
    if (watched == filter_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !filter_->text().isEmpty()) {
        filter_->clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ListFilterBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // Measured again in the new typeface.
        countWidths_.clear();
        count_->setFixedHeight(count_->fontMetrics().height() + 4);
        fitCount(count_->text());
    }
}

}  // namespace orvanix
