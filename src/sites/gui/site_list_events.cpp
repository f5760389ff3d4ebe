#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include "base/gui/message_port.h"
#include "base/gui/window_port.h"
#include "sites/gui/add_site_dialog.h"
#include "sites/gui/site_list.h"
#include "sites/gui/site_list_state.h"
#include "sites/gui/site_panel.h"
#include "sites/site_table.h"

namespace orvanix {

namespace {

// Pops up the list's menu when the right button goes down on it. The press is
// taken here, so it does not move the selection: the menu's items act on the
// entry selected before.
class RightPressMenu : public QObject {
public:
    RightPressMenu(WindowPort& window, QMenu& menu, QObject* parent)
        : QObject(parent), window_(window), menu_(menu) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            window_.popUp(menu_);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    WindowPort& window_;
    QMenu& menu_;
};

QListWidgetItem* selectedEntry(QListWidget& list) {
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void tickAll(const SitePanel& panel, bool ticked) {
    QListWidget& list = *panel.list;
    {
        const QSignalBlocker quiet(list);
        for (int row = 0; row < list.count(); ++row) {
            list.item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        }
    }
    writeTickedSites(panel);
}

// "删除": hides the selected entry until the next load; the files stay as they are.
void removeSelectedFromList(const SitePanel& panel) {
    const bool ok = panel.state->messages().confirm(
        QStringLiteral("危险操作"),
        QStringLiteral("此操作不可返回,请确认删除;我这里可没有后悔药!"));
    if (ok) delete selectedEntry(*panel.list);
}

// "删除此项": deletes the first record with the selected entry's name from the
// table, then shows the page again.
void deleteSelectedFromTable(const SitePanel& panel, const WindowPort& window) {
    QListWidgetItem* entry = selectedEntry(*panel.list);
    deleteFirstSiteNamed(siteTablePath(), entry ? siteEntryText(*entry) : std::string());
    panel.state->showPage(window.currentPage());
}

}  // namespace

void attachSitePanel(SitePanel& panel, WindowPort& window, std::function<void(int page)> showPage) {
    panel.state->setShowPage(std::move(showPage));
    QWidget* owner = &window.widget();
    const SitePanel* sites = &panel;

    QObject::connect(panel.list, &QListWidget::itemChanged, owner,
                     [sites](QListWidgetItem*) { writeTickedSites(*sites); });
    panel.list->viewport()->installEventFilter(new RightPressMenu(window, *panel.menu, panel.list));

    QObject::connect(panel.tickAll, &QCheckBox::clicked, owner,
                     [sites](bool checked) { tickAll(*sites, checked); });

    QObject::connect(panel.removeButton, &QPushButton::clicked, owner,
                     [sites] { removeSelectedFromList(*sites); });
    QObject::connect(panel.addButton, &QPushButton::clicked, owner,
                     [sites] { openAddSiteDialog(*sites); });

    QObject::connect(panel.addItem, &QAction::triggered, owner,
                     [sites] { openAddSiteDialog(*sites); });
    QObject::connect(panel.dataHelp, &QAction::triggered, owner, [sites] {
        sites->state->messages().inform(
            kInfoTitle, QStringLiteral("找回老版本手动添加的项目数据.需要复制老版本目录下db目录"
                                       "下的wp.edb文件到新版本同目录下覆盖即可 !"));
    });
    QObject::connect(panel.deleteItem, &QAction::triggered, owner,
                     [sites, &window] { deleteSelectedFromTable(*sites, window); });
}

}  // namespace orvanix
