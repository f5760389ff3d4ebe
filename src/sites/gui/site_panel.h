#pragma once

#include <functional>

class QAction;
class QCheckBox;
class QListWidget;
class QMenu;
class QPushButton;
class QWidget;

namespace orvanix {

class SiteListState;
class WindowPort;

// The site list of the netdisk page and its controls, as buildSitePanel made
// them: the check list 选择列表框_网盘资源, 全选, 删除 and 添加, and the list's
// popup menu 选择框右键菜单 with its items.
struct SitePanel {
    QListWidget* list = nullptr;
    QCheckBox* tickAll = nullptr;
    QPushButton* removeButton = nullptr;
    QPushButton* addButton = nullptr;
    QMenu* menu = nullptr;
    QAction* addItem = nullptr;     // 添加项目
    QAction* dataHelp = nullptr;    // 数据不对?
    QAction* deleteItem = nullptr;  // 删除此项
    // What the list keeps beside its controls; made with them.
    SiteListState* state = nullptr;
};

// Places the site list's controls on `page` (a design page), in tab order, and
// builds the list's menu.
SitePanel buildSitePanel(QWidget& page);

// Binds the panel's controls and its menu to their handlers; the menu opens
// through `window`. `showPage` shows a page afresh as a page switch does; the list calls
// it for page 0 or the page shown when the site table has changed.
void attachSitePanel(SitePanel& panel, WindowPort& window, std::function<void(int page)> showPage);

}  // namespace orvanix
