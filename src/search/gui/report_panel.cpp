#include "search/gui/report_panel.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "search/gui/list_filter_bar.h"
#include "search/gui/report_list.h"

namespace orvanix {

ReportPanel::ReportPanel(const QString& listName, ListColumns columns, QWidget* parent)
    : QWidget(parent), list_(new ReportList(listName, std::move(columns), this)) {
    setObjectName(nameFor(listName));
    bar_ = new ListFilterBar(list_->view(), this);
    list_->setFilterBar(*bar_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    layout->addWidget(list_, 1);
    // Reading order: the strip, then the rows it shapes (the list was made first).
    setTabOrder(&bar_->mergeBox(), list_);
}

QString ReportPanel::nameFor(const QString& listName) {
    return listName + QStringLiteral("_面板");
}

}  // namespace orvanix
