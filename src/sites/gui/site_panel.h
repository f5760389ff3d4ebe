#pragma once

#include <functional>

class QCheckBox;
class QListWidget;
class QPushButton;
class QWidget;

namespace orvanix {

class SiteListState;
class WindowPort;

// The site list of the netdisk page and its controls, as buildSitePanel made
// them: the check list 选择列表框_网盘资源, 全选, 删除 and 添加.
struct SitePanel {
    QListWidget* list = nullptr;
    QCheckBox* tickAll = nullptr;
    QPushButton* removeButton = nullptr;
    QPushButton* addButton = nullptr;
    // What the list keeps beside its controls; made with them.
    SiteListState* state = nullptr;
};

// Places the site list's controls on `page` (a design page), in tab order.
SitePanel buildSitePanel(QWidget& page);

// Binds the panel's controls and the menu 选择框右键菜单 of `window` to their
// handlers. `showPage` shows a page afresh as a page switch does; the list calls
// it for page 0 or the page shown when the site table has changed.
void attachSitePanel(SitePanel& panel, WindowPort& window, std::function<void(int page)> showPage);

}  // namespace orvanix
