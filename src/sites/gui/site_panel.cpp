/*
 * Places the netdisk page's site list, its 全选 box and its 删除 and 添加 buttons at fixed positions,
 * and builds the list's popup menu. The handlers are bound separately, by attachSitePanel.
 */
#include "sites/gui/site_panel.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include "base/gui/design_controls.h"
#include "sites/gui/site_list_state.h"

namespace orvanix {

SitePanel buildSitePanel(QWidget& page) {
    SitePanel panel;
    panel.list =
        named(place<QListWidget>(&page, "选择列表框_网盘资源", 16, 75, 200, 445), "网盘列表");
    panel.list->setAccessibleDescription(
        QStringLiteral("勾选要搜索的网盘，空格键勾选或取消当前网盘"));
    // Tall enough for the tick box and a line of CJK text.
    panel.tickAll = place<QCheckBox>(&page, "选择框1", 18, 531, 56, 19);
    panel.tickAll->setText(QStringLiteral("全选"));
    panel.removeButton = button(&page, "按钮_删除网盘项目", "删除", 74, 526, 64, 24);
    panel.addButton = button(&page, "按钮_添加2", "添加", 152, 526, 64, 24);
    // The state is a child of the list, so it is deleted together with the list and never outlives
    // it.
    panel.state = new SiteListState(panel.list);
    panel.menu = popupMenu(&page, "选择框右键菜单");
    panel.addItem = panel.menu->addAction(QStringLiteral("添加项目"));
    panel.dataHelp = panel.menu->addAction(QStringLiteral("数据不对?"));
    // The separator sets 删除此项 apart from the two items above it.
    panel.menu->addSeparator();
    panel.deleteItem = panel.menu->addAction(QStringLiteral("删除此项"));
    return panel;
}

}  // namespace orvanix
