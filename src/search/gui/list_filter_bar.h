#pragma once

#include <QHash>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace orvanix {

class RowView;

// The strip above a report list: the filter box "筛选", the count "显示 N / M"
// and the check box "合并重复". It drives the list's RowView.
class ListFilterBar : public QWidget {
    Q_OBJECT
public:
    ListFilterBar(RowView& view, QWidget* parent);

    QLineEdit& filterBox() { return *filter_; }
    QCheckBox& mergeBox() { return *merge_; }
    QLabel& countLabel() { return *count_; }

    // "显示 N / M", and how many repeats are hidden while merging.
    static QString countText(int shown, int all, int merged);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCount();
    void fitCount(const QString& text);

    RowView& view_;
    QLineEdit* filter_;
    QLabel* count_;
    QCheckBox* merge_;
    // The count's width for each shape of count text (its digits as 0).
    QHash<QString, int> countWidths_;
};

}  // namespace orvanix
